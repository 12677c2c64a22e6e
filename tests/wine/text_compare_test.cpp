// Texts compare as the user's locale has it: the system's case-insensitive
// comparison, in the string lists and the dictionary's lookups too.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/strings.h"
#include "tests/common/values_in_turn.h"

namespace {

// What the system says of a and b: <0, 0 or >0.
int SystemCompare(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) -
         CSTR_EQUAL;
}

int Sign(int v) { return (v > 0) - (v < 0); }

// Every pair of characters, and texts where a locale's comparison does more
// than fold letters one by one.
std::vector<std::pair<std::string, std::string>> ComparedTexts() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int a = 1; a < 256; ++a)
    for (int b = 1; b < 256; ++b) pairs.emplace_back(std::string(1, char(a)), std::string(1, char(b)));
  const char* texts[] = {"ss", "\xDF", "ae", "AE", "\xE6", "\xC6", "co-op", "coop", "a\xAD" "b", "ab",
                         "\xB8\xEB\xEA\xE0", "\xA8\xCB\xCA\xC0", "Registry error", "REGISTRY ERROR", "_a", "a_", ""};
  for (const char* a : texts)
    for (const char* b : texts) pairs.emplace_back(a, b);
  return pairs;
}

TEST(TextCompare, AnsiCompareTextIsTheLocalesCaseInsensitiveComparison) {
  std::vector<std::string> differing;
  for (const auto& [a, b] : ComparedTexts()) {
    const int expected = Sign(SystemCompare(a, b));
    if (Sign(AnsiCompareText(a, b)) != expected || AnsiSameText(a, b) != (expected == 0) ||
        (AnsiCaseKey(a) == AnsiCaseKey(b)) != (expected == 0))
      differing.push_back("[" + a + "] [" + b + "] system " + std::to_string(expected));
  }
  EXPECT_EQ(differing, std::vector<std::string>{});
}

TEST(TextCompare, StringListsFindLinesAsTheLocaleCompares) {
  TStringList list;
  for (const char* line : {"Stra\xDF" "e=street", "\xC6sop=fables", "co-op=shop", "\xA8\xEB\xEA\xE0=fir"})
    list.Add(line);
  for (const char* name : {"STRASSE", "aesop", "coop", "\xB8\xCB\xCA\xC0", "Strasse!"}) {
    int expected = -1;
    for (int i = 0; i < list.Count() && expected < 0; ++i) {
      const std::string& line = list.Strings(i);
      if (SystemCompare(line.substr(0, line.find('=')), name) == 0) expected = i;
    }
    EXPECT_EQ(list.IndexOfName(name), expected) << name;
  }
  EXPECT_EQ(list.IndexOf("CO-OP=SHOP"), 2);
}

// The load's lookup by key must agree with the comparison, also where the
// locale ignores a character or reads one as two.
TEST(TextCompare, ValuesWrittenInTurnLeaveTheListAsWritesOneAtATime) {
  const std::vector<std::string> pieces = {"a", "A", "s", "S", "e", "\xDF", "\xE6", "\xC6", "\xAD", "-",
                                           "\xB8", "\xA8", "\xE0", "\xC0", "=", " "};
  for (const ValuesRun& run : RandomValuesRuns(pieces, 2000, 2)) ASSERT_EQ(ValuesInTurnMismatch(run), "");
}

}  // namespace
