/*
 * Converts paths between the ANSI code page and UTF-16.
 */
#include "platform/system_path.h"

#include <windows.h>

#include "platform/wide_text_win.h"

TSystemPath SystemPath(const std::string& ansi) {
  // This first call only measures. With an explicit length no terminating zero is counted, and an
  // empty text gives 0.
  const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (size <= 0) return TSystemPath();
  TWideBuffer name(static_cast<size_t>(size));
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), name.data(), size);
  return TSystemPath{std::wstring(name.data(), static_cast<size_t>(size))};
}

std::string AnsiPath(const TSystemPath& path) { return AnsiOf(path.name.data(), path.name.size()); }
