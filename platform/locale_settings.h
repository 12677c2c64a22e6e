// Number formats of the user's locale.
#pragma once

// The decimal separator of the user's locale ('.' where there is no locale).
char DecimalSeparator();
