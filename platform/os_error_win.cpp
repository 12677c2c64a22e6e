#include "platform/os_error_win.h"

#include "platform/exceptions.h"

std::string SysErrorMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : std::string();
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  if (message.empty()) message = "System error " + std::to_string(code);
  return message;
}

void RaiseLastOSError() {
  const DWORD code = GetLastError();
  throw EOSError(SysErrorMessage(code), code);
}
