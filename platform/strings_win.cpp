// Letter case and characters as the user's locale has them, Cyrillic and
// two-byte code pages included.
#include <windows.h>

#include <climits>
#include <cstring>

#include "platform/strings.h"

namespace {

constexpr DWORD kIgnoreCase = NORM_IGNORECASE;

int Count(size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

// Byte order, for texts the locale's comparison refuses.
int CompareBytes(const char* a, size_t a_size, const char* b, size_t b_size) {
  int r = std::memcmp(a, b, a_size < b_size ? a_size : b_size);
  if (r != 0 || a_size == b_size) return r;
  return a_size < b_size ? -1 : 1;
}

int Compare(const char* a, size_t a_size, const char* b, size_t b_size) {
  int r = CompareStringA(LOCALE_USER_DEFAULT, kIgnoreCase, a, Count(a_size), b, Count(b_size));
  if (r == 0) return CompareBytes(a, a_size, b, b_size);
  return r - CSTR_EQUAL;
}

}  // namespace

bool IsAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

int AnsiCompareText(const std::string& a, const std::string& b) {
  return Compare(a.data(), a.size(), b.data(), b.size());
}

bool AnsiSameText(const char* a, size_t a_size, const char* b, size_t b_size) {
  return Compare(a, a_size, b, b_size) == 0;
}

std::string AnsiCaseKey(const std::string& s) {
  // The sort key orders texts exactly as the comparison does, so equal texts
  // and only those have equal keys. A fixed last character keeps an empty
  // text from being refused.
  const std::string text = s + "0";
  auto map = [&](std::string& key) {
    return LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | kIgnoreCase, text.data(), Count(text.size()),
                        key.empty() ? nullptr : &key[0], Count(key.size()));
  };
  // Most keys fit a guess, which saves asking for the size first.
  std::string key(text.size() * 6 + 16, '\0');
  int n = map(key);
  if (n <= 0) {
    key.clear();
    n = map(key);
    if (n <= 0) return "\x01" + s;  // never equal to a sort key, which ends in a zero
    key.assign(static_cast<size_t>(n), '\0');
    n = map(key);
  }
  key.resize(static_cast<size_t>(n > 0 ? n : 0));
  return key;
}
