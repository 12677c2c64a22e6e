/*
 * Carries arguments and messages between the tools' byte strings and the system. On Windows,
 * conversions pass through UTF-16: WideOfCodePage decodes bytes, Utf8Of encodes them again, and
 * CommandArguments and WriteText build on these. Elsewhere the bytes go through unchanged. A
 * conversion that fails gives an empty string, not an error.
 */
#include "tools/kit/system_text.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <io.h>
#include <shellapi.h>
#endif

#ifdef _WIN32

namespace {

std::wstring WideOfCodePage(const std::string& bytes, UINT code_page) {
  if (bytes.empty()) return std::wstring();
  // The first call only measures and the second fills. An explicit length means no terminator is
  // counted; a length of zero would be an error, hence the early return.
  const int n = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], n);
  return wide;
}

}  // namespace

std::wstring WideOf(const std::string& utf8) { return WideOfCodePage(utf8, CP_UTF8); }

std::string Utf8Of(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], n, nullptr, nullptr);
  return utf8;
}

std::string Utf8OfCodePage(const std::string& bytes, unsigned code_page) {
  return Utf8Of(WideOfCodePage(bytes, code_page));
}

std::vector<std::string> CommandArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8Of(wide[i]));
  LocalFree(wide);
  return arguments;
}

void WriteText(std::FILE* stream, const std::string& text) {
  // Text still buffered in the stream must go out first, since WriteConsoleW bypasses that buffer.
  std::fflush(stream);
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, which sends those to fwrite below.
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    std::wstring wide;
    for (wchar_t c : WideOf(text)) {
      if (c == L'\n') wide += L'\r';
      wide += c;
    }
    // A console takes a limited amount at once; the rest follows.
    for (size_t at = 0; at < wide.size();) {
      DWORD written = 0;
      const DWORD n = static_cast<DWORD>(wide.size() - at < 8192 ? wide.size() - at : 8192);
      // Stopping on zero written keeps the loop from running forever.
      if (!WriteConsoleW(handle, wide.data() + at, n, &written, nullptr) || written == 0) break;
      at += written;
    }
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

#else

std::vector<std::string> CommandArguments(int argc, char** argv) {
  // With argc 0 both ends are argv itself, giving an empty list.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

void WriteText(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

#endif
