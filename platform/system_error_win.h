// Raising a stated message with the system's own reason below it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/exceptions.h"
#include "platform/os_error_win.h"

// Raises E with message, the system's text for error on the next line.
template <class E>
[[noreturn]] void RaiseSystemError(const std::string& message, DWORD error) {
  throw E(message, error, SysErrorMessage(error));
}
