// A long double in the general format with 15 significant digits, as the C
// library's "%.15Lg" writes it (round half to even on the exact value).
// Our own, so the installer links no printf engine. Portable: no windows.h.
// Here beside the runtime's FloatToStr (strings.h), its one user, which the
// messages module calls as it would any runtime text function.
#pragma once

#include <string>

// Finite values only; the caller spells out infinities and NaN.
std::string GeneralFormat15(long double value);
