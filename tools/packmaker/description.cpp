/*
 * Turns the text of a pack.ini into a PackDescription or a list of faults. Read first goes line by
 * line and stores each known key's value, its line and any quoting fault, then checks the four
 * values in turn by the rules of their fields. Text that is too large, not UTF-8 or without [Pack]
 * stops it early; other faults are collected, so that one run tells them together. The result is
 * built in a local and copied to the caller when there are no faults. ParseDescription escapes the
 * faults on their way out.
 */
#include "tools/packmaker/description.h"

#include <cstdio>

#include "identity/identity_record.h"
#include "tools/packmaker/text_codes.h"

namespace {

// The position here is the field's index in values, value_faults and lines_of and in the given()
// calls of Read, so the order is fixed. kFieldList repeats the names for messages and has to be
// kept in step.
const char* const kFields[] = {"Number", "Title", "TitleCyr", "Sheet"};
constexpr char kFieldList[] = "Number, Title, TitleCyr, Sheet";
constexpr char kGenerated[] = "generated:";
constexpr char kSheetAllowed[] = "a .png or .bmp file beside pack.ini, or generated:<style>";

// Unlike std::isspace, this does not depend on the locale and is defined for the negative values
// that UTF-8 bytes have where char is signed.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Strip(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsSpace(s[begin])) ++begin;
  while (end > begin && IsSpace(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Only ASCII letters change, so the UTF-8 bytes of other letters pass untouched and the text stays
// valid.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A value as written after '=': in quotes it is kept whole, up to the next
// '"'; otherwise a ';' after white space starts a comment when white space
// or the line's end follows it. A value that a comment would cut off in
// the middle of a word (Rock ;Roll) is refused rather than guessed at.
// What is wrong, empty when nothing.
std::string ReadValue(const std::string& written, std::string* value) {
  const std::string trimmed = Strip(written);
  if (!trimmed.empty() && trimmed[0] == '"') {
    const size_t closing = trimmed.find('"', 1);
    if (closing == std::string::npos)
      return "the value opens a '\"' but does not close it; a value in quotes ends at the next '\"'";
    const std::string after = Strip(trimmed.substr(closing + 1));
    if (!after.empty() && after[0] != ';')
      return "'" + after + "' follows the closing '\"'; only a comment (';' and any text) may follow a quoted value";
    *value = trimmed.substr(1, closing - 1);
    return "";
  }
  // The scan starts at 1 because it looks at the character before, and it runs over the untrimmed
  // text so that a space after '=' counts: '= ; note' gives an empty value, while '=;note' is kept
  // as ';note'.
  for (size_t i = 1; i < written.size(); ++i) {
    // 'Rock;Roll' has no space before the ';' and stays whole; 'Rock ; live' gives 'Rock'.
    if (written[i] != ';' || !IsSpace(written[i - 1])) continue;
    const std::string kept = Strip(written.substr(0, i));
    if (i + 1 < written.size() && !IsSpace(written[i + 1])) {
      const std::string how =
          "write \"" + trimmed + "\" in quotes to keep it whole, or a space after the ';' if the rest is a comment";
      return "'" + trimmed + "': a ';' after a space starts a comment, which would cut the value to '" + kept + "'; " +
             how;
    }
    *value = kept;
    return "";
  }
  *value = trimmed;
  return "";
}

std::string CodePoint(uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::string CheckTitle(const std::string& value) {
  std::vector<uint32_t> chars;
  size_t bad = 0;
  DecodeUtf8(value, &chars, &bad);  // the whole file is valid UTF-8 already
  if (chars.size() > kLongestTitle)
    return "it has " + std::to_string(chars.size()) + " characters; allowed: " + kTitleAllowed;
  for (uint32_t c : chars) {
    // The test c < 0x80 must come before the cast: U+043A cut to a char is 0x3A, a ':', and the
    // Cyrillic letter would be taken for a forbidden character instead of being reported as not
    // ASCII.
    if (c < 0x20 || c == 0x7F || (c < 0x80 && std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos))
      break;  // CheckPackTitle tells it
    if (c > 0x7E)
      return "'" + EncodeUtf8(c) + "' (" + CodePoint(c) + ") is not printable ASCII; allowed: " + kTitleAllowed;
  }
  return CheckPackTitle(value);
}

std::string EncodeTitleCyr(const std::string& value, std::string* bytes) {
  std::vector<uint32_t> chars;
  size_t bad = 0;
  DecodeUtf8(value, &chars, &bad);
  if (chars.empty())
    return "it is empty; allowed: text in Windows-1251 (Cyrillic and Latin letters, digits, punctuation)";
  bytes->clear();
  for (uint32_t c : chars) {
    if (c < 0x20 || c == 0x7F) return "it holds the control character " + CodePoint(c);
    unsigned char b = 0;
    if (!ToWindows1251(c, &b))
      return "'" + EncodeUtf8(c) + "' (" + CodePoint(c) +
             ") has no Windows-1251 code; allowed: Cyrillic and Latin letters, digits and the punctuation of "
             "Windows-1251";
    bytes->push_back(static_cast<char>(b));
  }
  return CheckPackTitleCyr(*bytes);
}

std::string CheckSheet(const std::string& value, const std::string& folder,
                       const std::function<PathKind(const std::string&)>& kind_of, PackDescription* out) {
  const std::string generated = kGenerated;
  // The prefix is tested before the file rules, since its ':' would be refused there as part of a
  // path.
  if (value.compare(0, generated.size(), generated) == 0) {
    const std::string style = value.substr(generated.size());
    if (style.empty() || style.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos)
      return "no art style '" + style + "'; a style is a lower-case name of the art generator (tools/art)";
    out->style = style;
    return "";
  }
  const std::string allowed = std::string("; allowed: ") + kSheetAllowed;
  if (value.empty()) return "it is empty" + allowed;
  // A separator, a drive colon or a dot name could lead out of the pack's folder, as the path
  // below is made by plain joining.
  if (value.find_first_of("/\\:") != std::string::npos || value == "." || value == "..")
    return "'" + value + "' is not a file beside pack.ini" + allowed;
  const size_t dot = value.rfind('.');
  // Lower-cased for the comparison only: Cards.PNG is accepted, and the path keeps the author's
  // spelling.
  const std::string extension = dot == std::string::npos ? "" : Lower(value.substr(dot));
  if (extension != ".png" && extension != ".bmp") return "'" + value + "' is neither .png nor .bmp" + allowed;
  const std::string path = folder + "/" + value;
  switch (kind_of(path)) {
    case PathKind::kMissing:
      return value + " not found beside pack.ini";
    case PathKind::kFolder:
      return "'" + value + "' is a folder, not a picture" + allowed;
    case PathKind::kFile:
      break;
  }
  out->sheet = path;
  return "";
}

std::vector<std::string> Read(const std::string& text_in, const std::string& ini, const std::string& folder,
                              const std::function<PathKind(const std::string&)>& kind_of, PackDescription* out,
                              SheetLine* sheet_line) {
  std::vector<std::string> faults;
  if (text_in.size() > kLargestDescription) {
    faults.push_back(ini + ": it is " + std::to_string(text_in.size()) + " bytes; a description is at most " +
                     std::to_string(kLargestDescription));
    return faults;
  }
  std::vector<uint32_t> chars;
  size_t bad = 0;
  if (!DecodeUtf8(text_in, &chars, &bad)) {
    size_t line = 1;
    for (size_t i = 0; i < bad; ++i) line += text_in[i] == '\n';
    char what[96];
    std::snprintf(what, sizeof what, ":%zu: not UTF-8 text (byte 0x%02X); save the file as UTF-8", line,
                  static_cast<unsigned char>(text_in[bad]));
    faults.push_back(ini + what);
    return faults;
  }
  // Editors on Windows may start the file with a byte order mark.
  std::string text = text_in;
  // Left in place, the mark would be the first character of its line, and a [Pack] there would not
  // be seen as a header.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

  std::string values[4], value_faults[4];
  int lines_of[4] = {0, 0, 0, 0};
  bool in_section = false, in_pack = false, seen_pack = false;
  size_t start = 0;
  // A text that ends in a newline gives one more, empty line, which is skipped. When no newline is
  // left, end is the size and start becomes size + 1, which ends the loop: for 'a', newline, 'b'
  // (3 bytes) start is 0, 2, then 4.
  for (int n = 1; start <= text.size(); ++n) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Strip(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const std::string where = ini + ":" + std::to_string(n) + ": ";
    if (line[0] == '[') {
      if (line.back() != ']') {
        faults.push_back(where + "a section header needs its closing ']'");
        continue;
      }
      // A lone '[' was refused above, since its last character is not ']', so the line has at
      // least two characters and size() - 2 cannot wrap.
      const std::string section = Strip(line.substr(1, line.size() - 2));
      in_section = true;
      in_pack = Lower(section) == "pack";
      if (!in_pack) {
        faults.push_back(where + "unknown section [" + section + "]; a description has only [Pack]");
      } else if (seen_pack) {
        faults.push_back(where + "a second [Pack] section; a description has one");
      }
      seen_pack = seen_pack || in_pack;
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      faults.push_back(where + "'" + line + "' is no 'Key=value' line");
      continue;
    }
    const std::string key = Strip(line.substr(0, equals));
    if (!in_section) {
      faults.push_back(where + key + " comes before the [Pack] section");
      continue;
    }
    // Keys of an unknown section are passed over in silence, because the section itself has
    // already been reported.
    if (!in_pack) continue;
    int field = -1;
    for (int f = 0; f < 4; ++f)
      if (Lower(key) == Lower(kFields[f])) field = f;
    if (field < 0) {
      faults.push_back(where + "unknown key '" + key + "'; allowed: " + kFieldList);
      continue;
    }
    // Lines count from 1, so 0 means not yet given. The first value stands, and a key repeated in
    // a second [Pack] is told here as well.
    if (lines_of[field]) {
      faults.push_back(where + kFields[field] + " is given twice (first on line " + std::to_string(lines_of[field]) +
                       ")");
      continue;
    }
    value_faults[field] = ReadValue(line.substr(equals + 1), &values[field]);
    lines_of[field] = n;
  }
  if (!seen_pack) {
    faults.push_back(ini + ": no [Pack] section; a description is a [Pack] section with " + kFieldList);
    return faults;
  }
  for (int f = 0; f < 4; ++f)
    if (!lines_of[f]) faults.push_back(ini + ": " + kFields[f] + " is missing; allowed: " + kFieldList);

  PackDescription read;
  auto field_fault = [&](int f, const std::string& fault) {
    if (!fault.empty())
      faults.push_back(ini + ":" + std::to_string(lines_of[f]) + ": " + kFields[f] + ": " + fault);
  };
  // A value that cannot be read is told as it is, not checked further.
  auto given = [&](int f) {
    // A missing key has no value fault, so nothing is added to the fault already told for it; the
    // test of lines_of then keeps its empty value from being checked.
    field_fault(f, value_faults[f]);
    return lines_of[f] && value_faults[f].empty();
  };
  if (given(0)) field_fault(0, CheckPackNumber(values[0], &read.number));
  if (given(1)) {
    const std::string fault = CheckTitle(values[1]);
    field_fault(1, fault);
    if (fault.empty()) read.title = values[1];
  }
  if (given(2)) field_fault(2, EncodeTitleCyr(values[2], &read.title_cyr));
  if (given(3)) {
    const std::string fault = CheckSheet(values[3], folder, kind_of, &read);
    field_fault(3, fault);
    // The sheet line is handed over once the sheet itself is right, even if other fields failed,
    // whereas *out is left alone until there are no faults at all.
    if (fault.empty() && sheet_line) *sheet_line = SheetLine{lines_of[3], values[3], read.sheet, read.style};
  }
  if (faults.empty()) *out = read;
  return faults;
}

}  // namespace

std::vector<std::string> ParseDescription(const std::string& text, const std::string& ini, const std::string& folder,
                                          const std::function<PathKind(const std::string&)>& kind_of,
                                          PackDescription* out, SheetLine* sheet_line) {
  // The faults quote what the author wrote, which may hold anything UTF-8
  // holds: shown escaped, so a stray control character cannot hide or
  // garble the message.
  std::vector<std::string> faults = Read(text, ini, folder, kind_of, out, sheet_line);
  for (std::string& fault : faults) fault = PrintableText(fault);
  return faults;
}
