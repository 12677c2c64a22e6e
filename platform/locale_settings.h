// Number formats of the user's locale: the runtime's FloatToStr
// (strings.h) reads them, so they belong to the runtime as it does.
#pragma once

// The decimal separator of the user's locale ('.' where there is no locale).
char DecimalSeparator();
