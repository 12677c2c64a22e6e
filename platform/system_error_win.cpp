/*
 * Turns a Windows error code into a trimmed message, or its number when there is no text.
 */
#include "platform/system_error_win.h"

#include "platform/strings.h"

std::string SystemErrorText(DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string result = length ? std::string(text, length) : std::string();
  // FormatMessageA allocated this buffer; the copy above outlives it.
  if (text) LocalFree(text);
  while (!result.empty() && static_cast<unsigned char>(result.back()) <= ' ') result.pop_back();
  // Codes from 0x80000000 up print as negative numbers.
  if (result.empty()) result = "Error " + IntToStr(static_cast<int32_t>(error)) + ".";
  return result;
}
