// The system's own text for an error code, and raising the last error.
#pragma once

#include <windows.h>

#include <string>

// FormatMessage's text for the code, without its line break.
std::string SysErrorMessage(DWORD code);
// Raises EOSError for GetLastError().
[[noreturn]] void RaiseLastOSError();
