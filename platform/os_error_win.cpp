/*
 * Turns Windows error codes into text and throws the last one as EOSError.
 */
#include "platform/os_error_win.h"

#include "platform/exceptions.h"

std::string SysErrorMessage(DWORD code) {
  char text[1024] = {};
  // Without IGNORE_INSERTS a %1 in the system's text would call for arguments that are not passed.
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      text, sizeof text, nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  if (message.empty()) message = "System error " + std::to_string(code);
  return message;
}

void RaiseLastOSError() {
  // Taken first, because the calls that build the message may overwrite it.
  const DWORD code = GetLastError();
  throw EOSError(SysErrorMessage(code), code, std::string());
}
