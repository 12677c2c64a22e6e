// A resource of the running executable, read as bytes.
#pragma once

#include <windows.h>

#include <cstddef>

// The bytes of the resource of that type and name, in the neutral language
// where there is one, mapped as long as the program runs; false when the
// executable has none.
bool ReadOwnResource(LPCSTR type, LPCSTR name, const char** data, size_t* size);
