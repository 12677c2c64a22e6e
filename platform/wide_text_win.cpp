/*
 * Converts in two passes, the first measuring the bytes needed and the second filling a string of
 * that size.
 */
#include "platform/wide_text_win.h"

#include <windows.h>

std::string AnsiOf(const wchar_t* text, size_t length) {
  const int wide = static_cast<int>(length);
  const int size = WideCharToMultiByte(CP_ACP, 0, text, wide, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, wide, &result[0], size, nullptr, nullptr);
  return result;
}
