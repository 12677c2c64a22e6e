#include "tools/packcheck/installed.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/handles_win.h"
#include "tools/packcheck/pack_file.h"

namespace {

const char kPackKey[] = "SOFTWARE\\Zorvanel\\Pack";
const char kPackKeyShown[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zorvanel\\Pack";
constexpr UINT kCyrillicCodePage = 1251;
// Longer values are no names or paths the installers write.
constexpr DWORD kLongestValue = 32768;

// Text goes out as text: to a console in its own characters whatever the
// console's code page, elsewhere (a file, a pipe) as UTF-8.
class Output {
 public:
  Output() : handle_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    DWORD mode = 0;
    console_ = GetConsoleMode(handle_, &mode) != 0;
  }
  Output& Text(const std::string& bytes, UINT code_page = CP_ACP) {
    if (bytes.empty()) return *this;
    const int n = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], n);
    line_ += wide;
    return *this;
  }
  void End() {
    line_ += L"\r\n";
    DWORD written = 0;
    if (console_) {
      WriteConsoleW(handle_, line_.data(), static_cast<DWORD>(line_.size()), &written, nullptr);
    } else {
      const int n = WideCharToMultiByte(CP_UTF8, 0, line_.data(), static_cast<int>(line_.size()), nullptr, 0, nullptr,
                                        nullptr);
      std::string utf8(static_cast<size_t>(n), '\0');
      WideCharToMultiByte(CP_UTF8, 0, line_.data(), static_cast<int>(line_.size()), &utf8[0], n, nullptr, nullptr);
      WriteFile(handle_, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
    line_.clear();
  }

 private:
  HANDLE handle_;
  bool console_ = false;
  std::wstring line_;
};

// The slot of a value named Pack<N>, N written as the game writes it (plain
// decimal, 1 to 2147483647); 0 for any other name.
long SlotOf(const char* name) {
  if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name, 4, "Pack", 4) != CSTR_EQUAL) return 0;
  const char* digits = name + 4;
  if (*digits < '1' || *digits > '9') return 0;
  long long n = 0;
  for (const char* p = digits; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    n = n * 10 + (*p - '0');
    if (n > INT_MAX) return 0;
  }
  return static_cast<long>(n);
}

struct Value {
  bool exists = false;
  bool text = false;  // a string value, and not absurdly long
  std::string data;   // up to its first zero, as the game reads it
};

Value ReadValue(HKEY key, const std::string& name) {
  Value v;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return v;
  v.exists = true;
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > kLongestValue) return v;
  std::vector<char> data(size + 1, '\0');
  DWORD got = size;
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS ||
      got > size || (type != REG_SZ && type != REG_EXPAND_SZ))
    return v;
  v.text = true;
  v.data = data.data();
  return v;
}

std::vector<long> RegisteredSlots(HKEY key) {
  std::vector<long> slots;
  char name[16384];
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof name;
    const LONG result = RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;
    if (const long slot = SlotOf(name)) slots.push_back(slot);
  }
  std::sort(slots.begin(), slots.end());
  return slots;
}

void ShowName(Output& out, HKEY key, const std::string& name, UINT code_page) {
  const Value v = ReadValue(key, name);
  if (!v.exists) {
    out.Text("(no " + name + ")");
  } else if (!v.text) {
    out.Text("(" + name + " is not text)");
  } else {
    out.Text(v.data, code_page);
  }
}

}  // namespace

int ListInstalledPacks() {
  Output out;
  HKEY raw = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPackKey, 0, KEY_READ, &raw) != ERROR_SUCCESS) {
    out.Text(std::string("No packs are registered (") + kPackKeyShown + " is missing).").End();
    return 0;
  }
  const RegKeyHandle key(raw);
  const std::vector<long> slots = RegisteredSlots(key.Get());
  if (slots.empty()) {
    out.Text(std::string("No packs are registered (no Pack<N> value in ") + kPackKeyShown + ").").End();
    return 0;
  }

  int status = 0;
  for (long slot : slots) {
    const std::string n = std::to_string(slot);
    out.Text("Pack" + n + ": ");
    ShowName(out, key.Get(), "Comm" + n, CP_ACP);
    out.Text(" / ");
    ShowName(out, key.Get(), "Cir" + n, kCyrillicCodePage);
    out.End();

    const Value path = ReadValue(key.Get(), "Pack" + n);
    out.Text("  ");
    if (!path.text) {
      out.Text("(Pack" + n + " is not text)").End();
      status = 1;
      continue;
    }
    if (path.data.empty()) {
      out.Text("(Pack" + n + " is empty)").End();
      status = 1;
      continue;
    }
    bool missing = false;
    std::vector<std::string> warnings;
    const std::string fault = CheckPackFile(path.data, &missing, &warnings);
    out.Text(path.data).Text(": ").Text(missing ? "missing" : fault.empty() ? "ok" : fault).End();
    for (const std::string& w : warnings) out.Text("    warning: ").Text(w).End();
    if (!fault.empty()) status = 1;
  }
  return status;
}
