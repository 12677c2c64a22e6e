#include "platform/system_path.h"

#include <windows.h>

TSystemPath SystemPath(const std::string& ansi) {
  TSystemPath path;
  const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (size <= 0) return path;
  path.name.assign(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &path.name[0], size);
  return path;
}

std::string AnsiPath(const TSystemPath& path) {
  const std::wstring& name = path.name;
  const int size =
      WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), &result[0], size, nullptr, nullptr);
  return result;
}
