// Texts compare as the user's locale has it: the system's case-insensitive
// comparison, in the string lists and the dictionary's lookups too.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/strings.h"
#include "tests/common/values_in_turn.h"
#include "tests/support/scratch_dir_win.h"
#include "text/dictionary.h"

namespace {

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

struct Ordering {
  const char* a;
  const char* b;
  int sign;  // of AnsiCompareText(a, b)
};

void ExpectOrderings(const std::vector<Ordering>& orderings) {
  for (const Ordering& o : orderings) {
    EXPECT_EQ(Sign(AnsiCompareText(o.a, o.b)), o.sign) << "[" << o.a << "] [" << o.b << "]";
    EXPECT_EQ(Sign(AnsiCompareText(o.b, o.a)), -o.sign) << "[" << o.b << "] [" << o.a << "]";
  }
}

// The run is started for one code page (ZPK_TEST_CODE_PAGE): the bytes of
// the cases below are other letters in another, and the cases of the other
// code page skip themselves.
TEST(TextCompare, RunsInTheCodePageItWasStartedFor) {
  char asked[16] = "";
  if (!GetEnvironmentVariableA("ZPK_TEST_CODE_PAGE", asked, sizeof asked))
    GTEST_SKIP() << "started without ZPK_TEST_CODE_PAGE";
  EXPECT_EQ(GetACP(), std::strtoul(asked, nullptr, 10));
}

// Orders that a comparison of bytes, or one that folds only ASCII, gets
// wrong.
TEST(TextCompare, AnsiCompareTextOrdersAsTheLocaleDoesIgnoringCase) {
  ExpectOrderings({
      {"a", "B", -1},  // bytes put every capital first
      {"apple", "Banana", -1},
      {"Zebra", "apple", 1},
      {"a", "A", 0},
      {"Registry Error", "REGISTRY ERROR", 0},
      {"9", "a", -1},  // digits before letters
      {"0", "A", -1},
      {"Pack9", "PackA", -1},
      {"", "a", -1},  // the empty text first
      {"", "0", -1},
      {"Pack", "Pack1", -1},  // a text before its longer versions
      {"\xC0", "\xE0", 0},  // the same letter in the two cases
  });
}

// Where a locale's comparison does more than fold letters one by one: the
// hyphen and the apostrophe weigh less than a letter, a soft hyphen nothing,
// and symbols come before digits and letters, whatever their codes.
TEST(TextCompare, PunctuationWeighsAsTheLocaleHasIt) {
  ExpectOrderings({
      {"co-op", "coo", 1},  // bytes put the hyphen before the letter
      {"co-op", "cop", -1},
      {"it's", "ita", 1},
      {"a\xAD" "a", "ab", -1},  // bytes put the soft hyphen after every letter
      {"a\xAD" "b", "ab", 0},
      {"_", "A", -1},  // bytes put the underscore after the capitals
      {"~", "0", -1},
      {"~", "a", -1},
      {"!", "~", -1},
  });
}

// Windows-1252: accented letters beside their plain ones, and the letters
// the locale reads as two.
TEST(TextCompare, WesternLettersOrderAsTheLocaleHasIt) {
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not Windows-1252";
  ExpectOrderings({
      {"\xE9", "f", -1},  // e acute before f; bytes put it after z
      {"\xE9", "e", 1},
      {"\xC9", "\xE9", 0},
      {"\xDC" "ber", "uber", 1},
      {"\xDC" "ber", "ubes", -1},
      {"Stra\xDF" "e", "STRASSE", 0},  // sharp s as ss
      {"\xC6" "sop", "aesop", 0},  // ae as a and e
  });
}

// Windows-1251: Cyrillic after Latin, each letter equal to its capital, and
// yo beside ye, not where its code puts it.
TEST(TextCompare, CyrillicOrdersAsTheAlphabetIgnoringCase) {
  if (GetACP() != 1251) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not Windows-1251";
  ExpectOrderings({
      {"\xE0", "\xE1", -1},  // a, be
      {"\xC1", "\xE0", 1},   // a capital after a small letter before it
      {"z", "\xE0", -1},
      {"Z", "\xC0", -1},
      {"\xE0", "\xFF", -1},  // a, ya
      {"\xC0", "\xFF", -1},
      {"\xDF", "\xFF", 0},  // YA, ya
      {"\xA8", "\xB8", 0},  // YO, yo
      {"\xE5", "\xB8", -1},  // ye, yo
      {"\xB8", "\xE6", -1},  // yo, zhe
      {"\xA8\xEB\xEA\xE0", "\xB8\xCB\xCA\xC0", 0},
      {"\xC5\xEB\xEA\xE0", "\xB8\xEB\xEA\xE0", -1},
  });
}

// AnsiSameText and AnsiCaseKey take as the same exactly the texts that
// AnsiCompareText does.
TEST(TextCompare, SameTextAndCaseKeysAgreeWithTheComparison) {
  std::vector<std::string> differing;
  for (const auto& [a, b] : ComparedTexts()) {
    const bool same = AnsiCompareText(a, b) == 0;
    if (AnsiSameText(a, b) != same || (AnsiCaseKey(a) == AnsiCaseKey(b)) != same)
      differing.push_back("[" + a + "] [" + b + "] compare says " + (same ? "same" : "differ"));
  }
  EXPECT_EQ(differing, std::vector<std::string>{});
}

// The names the orderings above take as equal find each other's lines; the
// bytes of the sharp s and the ligature are other letters under
// Windows-1251, and those of yo under Windows-1252.
TEST(TextCompare, StringListsFindLinesAsTheLocaleCompares) {
  TStringList list;
  for (const char* line :
       {"Stra\xDF" "e=street", "\xC6sop=fables", "a\xAD" "b=soft", "\xA8\xEB\xEA\xE0=fir", "co-op=shop"})
    list.Add(line);
  const bool western = GetACP() == 1252, cyrillic = GetACP() == 1251;
  const struct {
    const char* name;
    int line;
  } cases[] = {
      {"STRASSE", western ? 0 : -1},
      {"aesop", western ? 1 : -1},
      {"AB", 2},  // the soft hyphen weighs nothing
      {"\xB8\xCB\xCA\xC0", cyrillic ? 3 : -1},
      {"CO-OP", 4},
      {"Strasse!", -1},
      {"a", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(list.IndexOfName(c.name), c.line) << c.name;
  EXPECT_EQ(list.IndexOf("CO-OP=SHOP"), 4);
}

// A template found by its core on a line whose name the locale takes as the
// core, though of another length (a soft hyphen it ignores, a letter it
// reads as two), is translated with the value after that line's own "=":
// counting the core's length into the line would cut into the name or the
// value.
TEST(DictionaryLookup, TakesTheValueAfterTheFoundLinesOwnEquals) {
  struct Case {
    const char* line;
    const char* text;
    const char* translation;
    bool western;  // the locale's letters of Windows-1252 only
  };
  const Case cases[] = {
      {"Regis\xADtry error=Registry fault", "Registry error 1", "Registry fault 1", false},
      {"Regis\xADtry error=Registry fault", "(registry error)", "(Registry fault)", false},
      {"Stra\xDF" "e=Street", "STRASSE!", "Street!", true},
      {"\xC6sop=Fables", "AESOP 2", "Fables 2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (c.western && GetACP() != 1252) continue;
    ScratchDir dir;
    ASSERT_TRUE(WriteWholeFile(dir / "test.dic", "[Common]\r\n" + std::string(c.line) + "\r\n"));
    TDictionary dictionary;
    dictionary.SetDictFileName(dir / "test.dic");
    std::string translation;
    ASSERT_TRUE(dictionary.GetPage("Common")->TryTranslate(c.text, translation)) << c.text;
    EXPECT_EQ(translation, c.translation);
  }
}

// The load's lookup by key must agree with the comparison, also where the
// locale ignores a character or reads one as two.
TEST(TextCompare, ValuesWrittenInTurnLeaveTheListAsWritesOneAtATime) {
  const std::vector<std::string> pieces = {"a", "A", "s", "S", "e", "\xDF", "\xE6", "\xC6", "\xAD", "-",
                                           "\xB8", "\xA8", "\xE0", "\xC0", "=", " "};
  for (const ValuesRun& run : RandomValuesRuns(pieces, 2000, 2)) ASSERT_EQ(ValuesInTurnMismatch(run), "");
}

}  // namespace
