#include "platform/module_path_win.h"

#include <windows.h>

namespace {

// Paths may be longer than MAX_PATH; the call cuts them and says so by
// filling the whole buffer.
template <class Char, class Call>
std::basic_string<Char> ModuleFileName(Call call) {
  std::basic_string<Char> buf;
  for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
    buf.assign(size, Char());
    const DWORD n = call(&buf[0], size);
    if (n == 0) return {};
    if (n < size) {
      buf.resize(n);
      return buf;
    }
  }
  return {};
}

}  // namespace

std::string ApplicationExeName() {
  return ModuleFileName<char>([](char* buf, DWORD size) { return GetModuleFileNameA(nullptr, buf, size); });
}

std::wstring ApplicationExeNameW() {
  return ModuleFileName<wchar_t>([](wchar_t* buf, DWORD size) { return GetModuleFileNameW(nullptr, buf, size); });
}

TSystemPath ApplicationExePathWithExt(const std::string& ext) {
  TSystemPath path{ApplicationExeNameW()};
  if (path.empty()) return path;
  // The extension's dot must lie in the file name, not in a folder's; the
  // system's full path of a module separates its folders with "\\".
  for (size_t i = path.name.size(); i-- > 0 && path.name[i] != L'\\';) {
    if (path.name[i] == L'.') {
      path.name.resize(i);
      break;
    }
  }
  // Extensions are ASCII.
  for (const char c : ext) path.name.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return path;
}
