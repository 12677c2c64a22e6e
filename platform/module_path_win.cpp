#include "platform/module_path_win.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/growing_buffer.h"
#include "platform/wide_text_win.h"

namespace {

// Paths may be longer than MAX_PATH; the call cuts them and says so by
// filling the whole buffer.
template <class Char, class Call>
std::basic_string<Char> ModuleFileName(Call call) {
  std::basic_string<Char> name;
  const bool read = ReadIntoGrowingBuffer(MAX_PATH, 65536, [&](size_t size) {
    std::vector<Char> buf(size, Char());
    const DWORD n = call(buf.data(), static_cast<DWORD>(size));
    if (n == 0) return TBufferRead{TBufferRead::Failed};
    if (n >= size) return TBufferRead{TBufferRead::TooSmall};
    name.assign(buf.data(), n);
    return TBufferRead{TBufferRead::Read};
  });
  return read ? name : std::basic_string<Char>();
}

// Where the extension of the module's path starts, its end when it has
// none. The dot must lie in the file name, not in a folder's; the system's
// full path of a module separates its folders with "\\".
size_t StemEnd(const std::wstring& exe) {
  for (size_t i = exe.size(); i-- > 0 && exe[i] != L'\\';)
    if (exe[i] == L'.') return i;
  return exe.size();
}

}  // namespace

std::string ApplicationExeName() {
  return ModuleFileName<char>([](char* buf, DWORD size) { return GetModuleFileNameA(nullptr, buf, size); });
}

std::wstring ApplicationExeNameW() {
  return ModuleFileName<wchar_t>([](wchar_t* buf, DWORD size) { return GetModuleFileNameW(nullptr, buf, size); });
}

TSystemPath ApplicationExePathWithExt(const std::string& ext) {
  const std::wstring exe = ApplicationExeNameW();
  if (exe.empty()) return TSystemPath();
  const size_t stem = StemEnd(exe);
  // Extensions are ASCII.
  TWideBuffer name(stem + ext.size());
  wchar_t* out = std::copy(exe.data(), exe.data() + stem, name.data());
  for (const char c : ext) *out++ = static_cast<wchar_t>(static_cast<unsigned char>(c));
  return TSystemPath{std::wstring(name.data(), stem + ext.size())};
}

std::string ProgramName() {
  const std::wstring exe = ApplicationExeNameW();
  const size_t name = exe.rfind(L'\\') + 1;  // 0 when there is no folder
  return AnsiOf(exe.data() + name, StemEnd(exe) - name);
}
