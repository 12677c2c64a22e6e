/*
 * Builds and reads the short text record that carries a pack's number and two names, and holds the
 * rules for those values. The rules stand twice: as plain yes-or-no tests, which
 * ParseIdentityRecord uses, and as checks that answer with a sentence. Both forms must accept the
 * same values, or a record made from approved values would be refused on reading, so a rule
 * changes in both. Parsing first splits the lines in their fixed order, then tests the values, and
 * fills the caller's record only when all of them pass.
 */
#include "identity/identity_record.h"

#include <utility>

namespace {

// The newline is part of the comparison, so a first line "ZPKIDENTITY 12" does not match.
constexpr char kHeader[] = "ZPKIDENTITY 1\n";

// "U+" and four hex digits; no printf, whose code the setup program
// would carry.
std::string Hex(unsigned value) {
  std::string text = "U+0000";
  // Fills from the right, lowest four bits first: 0x1F puts F at index 5, 1 at index 4 and zeros
  // before them, giving "U+001F".
  for (int i = 5; i >= 2; --i, value >>= 4) text[i] = "0123456789ABCDEF"[value & 0xF];
  return text;
}

// The part of a file name before any extension, less trailing spaces, in
// upper case, is a device name. Plain loops: the setup program carries this.
bool IsDeviceName(const std::string& name) {
  char base[5] = {};
  size_t n = 0;
  while (n < name.size() && name[n] != '.') ++n;
  while (n > 0 && name[n - 1] == ' ') --n;
  // For "con .txt" n is 4 at the dot and 3 once the space is dropped. The bound also keeps the
  // copy below inside base.
  if (n < 3 || n > 4) return false;
  for (size_t i = 0; i < n; ++i) base[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
  if (n == 3) {
    // The names lie end to end, three letters each, so k steps by 3; another name here needs a
    // higher loop bound.
    static const char kNames[] = "CONNULAUXPRN";
    for (int k = 0; k < 12; k += 3)
      if (base[0] == kNames[k] && base[1] == kNames[k + 1] && base[2] == kNames[k + 2]) return true;
    return false;
  }
  const bool com = base[0] == 'C' && base[1] == 'O' && base[2] == 'M';
  const bool lpt = base[0] == 'L' && base[1] == 'P' && base[2] == 'T';
  // Four characters are certain here. "COM1" is a device name, "COM0" and "COMA" are not.
  return (com || lpt) && base[3] >= '1' && base[3] <= '9';
}

// One "<key>=<value>\n" line at *at; the value without its end.
bool TakeLine(const char* data, size_t size, size_t* at, const char* key, std::string* value) {
  size_t i = *at;
  for (; *key; ++key, ++i)
    if (i >= size || data[i] != *key) return false;
  // Requiring '=' right after the key keeps "Title" from matching a "TitleCyr=" line.
  if (i >= size || data[i] != '=') return false;
  const size_t start = ++i;
  while (i < size && data[i] != '\n') ++i;
  // The last line needs its newline too. *at moves only on success.
  if (i == size) return false;
  value->assign(data + start, i - start);
  *at = i + 1;
  return true;
}

}  // namespace

bool ReadPackNumber(const std::string& digits, int32_t* number) {
  // Ten digits at most keep the sum far inside 64 bits. A lone "0" gets past this line and is
  // refused by the range test.
  if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kLargestPackNumber) return false;
  *number = static_cast<int32_t>(value);
  return true;
}

bool IsPackTitle(const std::string& title) {
  if (title.empty() || title.size() > kLongestTitle) return false;
  // Bytes from 0x80 up are refused whether char is signed or not: as negative values they fall
  // below 0x20, otherwise they exceed 0x7E.
  for (char c : title)
    if (c < 0x20 || c > 0x7E || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      return false;
  const char first = title.front(), last = title.back();
  if (first == ' ' || first == '.' || last == ' ' || last == '.') return false;
  return !IsDeviceName(title);
}

bool IsPackTitleCyr(const std::string& title_cyr) {
  if (title_cyr.empty()) return false;
  // Unsigned, because Cyrillic letters such as 0xCA would be negative in a signed char and count
  // as control characters.
  for (unsigned char c : title_cyr)
    if (c < 0x20 || c == 0x7F || c == 0x98) return false;
  return true;
}

const char kTitleAllowed[] =
    "1 to 64 printable ASCII characters, none of \\ / : * ? \" < > |, no space or dot at either end, not a device "
    "name (CON, NUL, AUX, PRN, COM1-9, LPT1-9)";

std::string CheckPackNumber(const std::string& digits, int32_t* number) {
  const std::string allowed = "allowed: 1 to 2147483647";
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    return "'" + digits + "' is not a decimal number; " + allowed;
  if (digits.size() > 1 && digits[0] == '0')
    return "'" + digits + "' has a leading zero; write it in plain decimal (1 to 2147483647)";
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Stopping at the first value past the limit keeps digits of any length from overflowing.
    if (value > kLargestPackNumber) break;
  }
  if (value < 1 || value > kLargestPackNumber) return digits + " is out of range; " + allowed;
  *number = static_cast<int32_t>(value);
  return "";
}

std::string CheckPackTitle(const std::string& title) {
  const std::string allowed = std::string("; allowed: ") + kTitleAllowed;
  if (title.empty()) return "it is empty" + allowed;
  if (title.size() > kLongestTitle) return "it has " + std::to_string(title.size()) + " characters" + allowed;
  for (unsigned char c : title) {
    if (c < 0x20 || c == 0x7F) return "it holds the control character " + Hex(c) + allowed;
    // Without its "U+" the text keeps four digits: byte 0xE9 reads "00E9".
    if (c > 0x7E) return "the byte " + Hex(c).substr(2) + " is not printable ASCII" + allowed;
    if (std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
      return "'" + std::string(1, static_cast<char>(c)) + "' may not be in a file name" + allowed;
  }
  const char first = title.front(), last = title.back();
  if (first == ' ' || first == '.' || last == ' ' || last == '.')
    return "'" + title + "' starts or ends with a space or a dot" + allowed;
  // The system takes a device name before any extension and trailing spaces.
  if (IsDeviceName(title)) {
    // Repeats the reduction IsDeviceName makes, so that "con .txt" is reported as CON.
    std::string base = title.substr(0, title.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return "'" + title + "' is the device name " + base + allowed;
  }
  return "";
}

std::string CheckPackTitleCyr(const std::string& title_cyr) {
  if (title_cyr.empty())
    return "it is empty; allowed: text in Windows-1251 (Cyrillic and Latin letters, digits, punctuation)";
  for (unsigned char c : title_cyr) {
    if (c < 0x20 || c == 0x7F) return "it holds the control character " + Hex(c);
    if (c == 0x98) return "it holds the byte 98, which Windows-1251 leaves unassigned";
  }
  return "";
}

std::string FormatIdentityRecord(const IdentityRecord& record) {
  // Nothing is checked here: a newline inside a title would split its line and make the record
  // unreadable.
  return std::string(kHeader) + "Number=" + std::to_string(record.number) + "\nTitle=" + record.title +
         "\nTitleCyr=" + record.title_cyr + "\n";
}

const char* ParseIdentityRecord(const char* data, size_t size, IdentityRecord* record) {
  const size_t header = sizeof kHeader - 1;
  size_t same = 0;
  while (same < header && same < size && data[same] == kHeader[same]) ++same;
  // Data shorter than the header ends the loop early and is refused here too.
  if (same != header) return "it does not start with the line \"ZPKIDENTITY 1\"";
  size_t at = header;
  std::string number;
  // Filled apart from *record, which therefore stays untouched on every failure.
  IdentityRecord read;
  // The calls run left to right and share at, which fixes the line order; at != size refuses bytes
  // after the last line.
  if (!TakeLine(data, size, &at, "Number", &number) || !TakeLine(data, size, &at, "Title", &read.title) ||
      !TakeLine(data, size, &at, "TitleCyr", &read.title_cyr) || at != size)
    return "its next lines are not Number=, Title=, TitleCyr= and no more";
  // Short words: packmaker told the author the long ones; a record that
  // fails here was damaged or made by something else.
  if (!ReadPackNumber(number, &read.number)) return "Number: not a slot number from 1 to 2147483647";
  if (!IsPackTitle(read.title)) return "Title: not a name a pack file can have";
  if (!IsPackTitleCyr(read.title_cyr)) return "TitleCyr: not a Windows-1251 name";
  *record = std::move(read);
  return nullptr;
}
