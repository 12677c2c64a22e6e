#include "platform/strings.h"

#include <cmath>
#include <cstdio>

#include "platform/locale_settings.h"

namespace {

bool SameFolded(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (AnsiUpperChar(static_cast<unsigned char>(a[i])) !=
        AnsiUpperChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].object;
}

int TStringList::AddObject(const std::string& s, TObject* object) {
  items_.push_back(Item{s, object});
  return Count() - 1;
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(items_[static_cast<size_t>(i)].text, s)) return i;
  return -1;
}

int TStringList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = items_[static_cast<size_t>(i)].text;
    size_t eq = line.find('=');
    if (eq == name.size() && SameFolded(line.data(), name.data(), eq)) return i;
  }
  return -1;
}

std::string TStringList::Values(const std::string& name) const {
  int i = IndexOfName(name);
  if (i < 0) return "";
  return items_[static_cast<size_t>(i)].text.substr(name.size() + 1);
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(name + "=" + value);
  } else {
    items_[static_cast<size_t>(i)].text = name + "=" + value;
  }
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

unsigned char AnsiUpperChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - ('a' - 'A'));
  if (c >= 0xE0) return static_cast<unsigned char>(c - 0x20);  // а..я
  switch (c) {
    case 0x90: return 0x80;  // ђ
    case 0x83: return 0x81;  // ѓ
    case 0x9A: return 0x8A;  // љ
    case 0x9C: return 0x8C;  // њ
    case 0x9D: return 0x8D;  // ќ
    case 0x9E: return 0x8E;  // ћ
    case 0x9F: return 0x8F;  // џ
    case 0xA2: return 0xA1;  // ў
    case 0xBC: return 0xA3;  // ј
    case 0xB4: return 0xA5;  // ґ
    case 0xB8: return 0xA8;  // ё
    case 0xBA: return 0xAA;  // є
    case 0xBF: return 0xAF;  // ї
    case 0xB3: return 0xB2;  // і
    case 0xBE: return 0xBD;  // ѕ
    default: return c;
  }
}

int AnsiCompareText(const std::string& a, const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int ca = AnsiUpperChar(static_cast<unsigned char>(a[i]));
    int cb = AnsiUpperChar(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool AnsiSameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SameFolded(a.data(), b.data(), a.size());
}

std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return r;
}

std::string IntToStr(int32_t value) { return std::to_string(value); }

namespace {

// "1.5e-07" becomes "1.5E-7", "1e+20" becomes "1E20".
std::string TidyExponent(const std::string& s) {
  size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string r = s.substr(0, e) + "E";
  size_t i = e + 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') r += '-';
    ++i;
  }
  while (i + 1 < s.size() && s[i] == '0') ++i;
  return r + s.substr(i);
}

}  // namespace

std::string FloatToStr(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";  // also for -0
  char buf[64];
#ifdef __MINGW32__
  // The plain runtime printf of this target knows no 80-bit long double.
  int n = __mingw_snprintf(buf, sizeof buf, "%.15Lg", value);
#else
  int n = std::snprintf(buf, sizeof buf, "%.15Lg", value);
#endif
  if (n <= 0) return "";
  std::string s = TidyExponent(buf);
  char sep = DecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  // The extension's dot must lie in the file name, not in a directory name.
  size_t pos = path.find_last_of(".\\/:");
  if (pos != std::string::npos && path[pos] == '.') return path.substr(0, pos) + ext;
  return path + ext;
}

std::string ExtractFilePath(const std::string& path) {
  size_t pos = path.find_last_of("\\:");
  if (pos == std::string::npos) return "";
  return path.substr(0, pos + 1);
}
