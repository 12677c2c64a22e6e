// The system's own words for an error code, for the second line of a box.
#pragma once

#include <windows.h>

#include <string>

#include "platform/exceptions.h"

// The system's message for error, in the user's language and the ANSI code
// page, without its line break; "Error <n>." when the system has none.
std::string SystemErrorText(DWORD error);

// Raises E with message, the system's reason for error on the next line.
template <class E>
[[noreturn]] void RaiseSystemError(const std::string& message, DWORD error) {
  throw E(message, error, SystemErrorText(error));
}
