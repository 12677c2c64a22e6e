/*
 * Walks the text once, line by line, through three states: before the wanted section, inside it
 * and after it. Header lines move the state, and other lines are kept only while inside. Whatever
 * its name, the next header ends the walk, so a second section of the same name is not read.
 */
#include "platform/profile_parser.h"

#include "platform/strings.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The reader hands out zero-terminated keys and values.
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

std::string SectionLine(const std::string& line) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return UpToNul(line);
  // Only the first "=" splits: "key = a=b" becomes "key=a=b".
  return UpToNul(Trim(line.substr(0, eq))) + "=" + UpToNul(Trim(line.substr(eq + 1)));
}

}  // namespace

std::vector<std::string> ParseProfileSection(const std::string& content,
                                             const std::string& section) {
  static const std::string kUtf8Bom = "\xEF\xBB\xBF";
  // Left in place, the byte order mark would hide a "[" at the start of the first line.
  size_t pos = content.compare(0, kUtf8Bom.size(), kUtf8Bom) == 0 ? kUtf8Bom.size() : 0;

  std::vector<std::string> lines;
  enum { Before, Inside, After } state = Before;
  while (pos < content.size() && state != After) {
    size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = content.size();
    std::string line = Trim(content.substr(pos, end - pos));
    // Steps over one character, so CR LF yields an extra empty line, which is skipped below.
    pos = end + 1;

    if (line.empty() || line[0] == ';') continue;
    // "[a]b]" names the section "a]b", while "[abc" without a bracket at its end is an ordinary
    // line.
    size_t close = line[0] == '[' ? line.rfind(']') : std::string::npos;
    if (close != std::string::npos) {
      bool match = AnsiSameText(Trim(line.substr(1, close - 1)), Trim(section));
      if (state == Inside)
        state = After;
      else if (match)
        state = Inside;
      continue;
    }
    if (state == Inside) lines.push_back(SectionLine(line));
  }
  return lines;
}
