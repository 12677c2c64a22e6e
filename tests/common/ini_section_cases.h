// Dictionary files and the page each must give: shared by the host reader's
// test and the test of the system's own reader, so both keep the same rules.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/strings.h"
#include "tests/common/list_lines.h"

struct IniSectionCase {
  const char* name;
  std::string content;
  std::string section;
  std::vector<std::string> expected;  // lines of the list afterwards
};

inline std::vector<IniSectionCase> IniSectionCases() {
  using std::string;
  return {
      {"empty file", "", "Common", {}},
      {"no such section", "[Other]\r\na=1\r\n", "Common", {}},
      {"lines before any section", "a=1\r\n[Common]\r\n", "Common", {}},
      {"white space and comments",
       "; note\r\n[Common]\r\n  key one  =  value one  \r\n;c=x\r\n\r\n", "Common",
       {"key one=value one"}},
      // The reader strips one pair of the same quotes, double or single.
      {"quotes around a value",
       "[Common]\r\nq=\"quoted\"\r\ns='single'\r\nin=\" two \"\r\nn=\"\"inner\"\"\r\n"
       "mixed=\"a'\r\nopen=\"a\r\nlone=\"\r\nmid=a \"b\" c\r\nempty=\"\"\r\n",
       "Common",
       {"q=quoted", "s=single", "in= two ", "n=\"inner\"", "mixed=\"a'", "open=\"a", "lone=\"",
        "mid=a \"b\" c"}},
      {"section name ignores case and blanks", "[ common ]\r\nA=1\r\n", "Common", {"A=1"}},
      {"only the first of repeated sections", "[Common]\r\nA=1\r\n[COMMON]\r\nB=2\r\n", "Common",
       {"A=1"}},
      {"section ends at the next one", "[Common]\r\nA=1\r\n[Other]\r\nB=2\r\n", "Common",
       {"A=1"}},
      // Each key is read on its own, which finds its first line.
      {"repeated key in any case: one entry, first value, last spelling",
       "[Common]\r\nX=1\r\nY=2\r\nx=3\r\n", "Common", {"x=1", "Y=2"}},
      {"empty value adds nothing, a repeated key keeps its first value",
       "[Common]\r\nA=\r\nB=1\r\nC=2\r\nb=\r\na=5\r\n", "Common", {"b=1", "C=2"}},
      {"a repeated key's quotes go too", "[Common]\r\nK=\"v\"\r\nk=w\r\n", "Common", {"k=v"}},
      {"line without = and a bare =", "[Common]\r\nnoeq\r\n=\r\nD=4\r\n", "Common", {"D=4"}},
      {"a line without = hides later values of its key",
       "[Common]\r\nE\r\nE=5\r\nF=6\r\nf\r\n", "Common", {"F=6"}},
      {"key ends at the first =", "[Common]\r\na=b=c\r\n", "Common", {"a=b=c"}},
      {"empty key", "[Common]\r\n=v\r\n", "Common", {"=v"}},
      {"CR, LF and CRLF all end lines", "[Common]\rA=1\nB=2\r\nC=3", "Common",
       {"A=1", "B=2", "C=3"}},
      {"8-bit keys and values kept as written",
       "[Common]\r\n\xCF\xF0\xE8\xE2\xE5\xF2=\xCC\xE8\xF0\r\nx\x85y=\x85\r\n", "Common",
       {"\xCF\xF0\xE8\xE2\xE5\xF2=\xCC\xE8\xF0", "x\x85y=\x85"}},
      {"value cut at a zero byte", string("[Common]\r\nA=1") + '\0' + "B=2\r\nC=3\r\n", "Common",
       {"A=1", "C=3"}},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF[Common]\r\nA=1\r\n", "Common", {"A=1"}},
  };
}

// What every page must satisfy after loading, whatever the file held.
inline bool ListHoldsOnlyNamedValues(const TStringList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const std::string& line = list.Strings(i);
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq + 1 == line.size()) return false;
    if (list.IndexOfName(line.substr(0, eq)) != i) return false;
  }
  return true;
}

// Random bytes after a "Common" header.
inline std::string JunkDictionary() {
  std::mt19937 rng(7);
  std::string junk = "[Common]\r\n";
  for (int i = 0; i < 1 << 16; ++i) junk += static_cast<char>(rng() % 256);
  return junk;
}

// One value of value_size bytes named "big", then 3000 keys "k0" to "k2999".
inline std::string HugeDictionary(size_t value_size) {
  std::string content = "[Common]\r\nbig=" + std::string(value_size, 'v') + "\r\n";
  for (int i = 0; i < 3000; ++i)
    content += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  return content;
}
