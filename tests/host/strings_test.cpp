/*
 * Checks a string list and a set of free text functions against fixed expected results. The list
 * tests go through lookup by position, by whole line and by the name before an equals sign, and
 * compare the whole content after edits. The comparison tests treat text as single Windows-1251
 * bytes, with case folding derived from a table built in the test. The separator tests pass a
 * lead-byte predicate into the search functions, so one host run can cover both a two-byte and a
 * single-byte code page. Each test builds its own data, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/strings.h"
#include "tests/common/list_lines.h"
#include "tests/common/shift_jis.h"
#include "tests/common/values_in_turn.h"

namespace {

using Lines_t = std::vector<std::string>;

TEST(StringList, KeepsOrderAndObjects) {
  TStringList list;
  TObject a, b;
  EXPECT_EQ(list.AddObject("zeta", &a), 0);
  EXPECT_EQ(list.AddObject("alpha", &b), 1);
  EXPECT_EQ(list.Add("alpha"), 2);
  EXPECT_EQ(Lines(list), (Lines_t{"zeta", "alpha", "alpha"}));
  EXPECT_EQ(list.Objects(0), &a);
  EXPECT_EQ(list.Objects(2), nullptr);
  list.Delete(0);
  EXPECT_EQ(list.Objects(0), &b);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// With one line in the list, index 1 equals the count and is already outside. The final count
// shows that the failed Delete removed nothing.
TEST(StringList, IndexOutsideTheListThrowsInsteadOfCrashing) {
  TStringList list;
  list.Add("x");
  EXPECT_THROW(list.Strings(1), EListError);
  EXPECT_THROW(list.Objects(-1), EListError);
  EXPECT_THROW(list.Delete(1), EListError);
  EXPECT_EQ(list.Count(), 1);
}

TEST(StringList, IndexOfFindsTheFirstLineIgnoringCase) {
  TStringList list;
  for (const char* s : {"Other", "common", "COMMON", "\xEE\xE1\xF9\xE8\xE5"}) list.Add(s);
  EXPECT_EQ(list.IndexOf("Common"), 1);
  EXPECT_EQ(list.IndexOf("\xCE\xC1\xD9\xC8\xC5"), 3);  // Cyrillic in upper case
  // A prefix is not a match: the whole line has to be equal.
  EXPECT_EQ(list.IndexOf("Commo"), -1);
  EXPECT_EQ(list.IndexOf(""), -1);
}

// The name ends at the first equals sign, so "a=b=c" has the name "a" and the value "b=c", and
// "a=b" finds nothing. Of two names that differ only in case, the earlier line wins. A line that
// starts with the sign has an empty name, which can be looked up.
TEST(StringList, IndexOfNameLooksOnlyBeforeTheFirstEquals) {
  TStringList list;
  for (const char* s : {"plain", "a=b=c", "Key=1", "key=2", "=empty name"}) list.Add(s);
  EXPECT_EQ(list.IndexOfName("plain"), -1);  // no "=" in the line
  EXPECT_EQ(list.IndexOfName("a"), 1);
  EXPECT_EQ(list.IndexOfName("a=b"), -1);
  EXPECT_EQ(list.IndexOfName("KEY"), 2);
  EXPECT_EQ(list.IndexOfName(""), 4);
  EXPECT_EQ(ValueOf(list, "A"), "b=c");
  EXPECT_EQ(ValueOf(list, "key"), "1");
  EXPECT_EQ(ValueOf(list, "missing"), "");
}

TEST(StringList, ValuesWriteReplacesAppendsAndDeletes) {
  TStringList list;
  list.Add("first");
  list.SetValues("Name", "one");
  list.SetValues("Other", "x");
  EXPECT_EQ(Lines(list), (Lines_t{"first", "Name=one", "Other=x"}));

  list.SetValues("NAME", "two");  // the line takes the new spelling, in place
  EXPECT_EQ(Lines(list), (Lines_t{"first", "NAME=two", "Other=x"}));

  // An empty value deletes the line instead of leaving "NAME=" behind, and for a name that is not
  // in the list it adds nothing.
  list.SetValues("name", "");
  list.SetValues("absent", "");
  EXPECT_EQ(Lines(list), (Lines_t{"first", "Other=x"}));
}

TEST(StringList, ValuesWrittenInTurnLeaveTheListAsWritesOneAtATime) {
  // The pieces mix letters that differ only in case, the equals sign itself and a space, so names
  // can collide or contain the separator. An empty string means no mismatch; ASSERT stops at the
  // first run that differs.
  const std::vector<std::string> pieces = {"a", "A", "b", "\xE0", "\xC0", "\xB8", "\xA8", "\xE5", "=", " "};
  for (const ValuesRun& run : RandomValuesRuns(pieces, 5000, 1)) ASSERT_EQ(ValuesInTurnMismatch(run), "");
}

TEST(AnsiCompareText, FoldsLatinAndEveryWindows1251LetterPair) {
  // Lower-case letter, its upper-case partner.
  const std::vector<std::pair<unsigned, unsigned>> specials = {
      {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
      {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},
      {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD}};
  // Every byte starts as its own upper case, then the letter ranges and the special pairs override
  // that. The specials need listing because their distance is not 32: 0xB8 folds to 0xA8, 16
  // below.
  std::vector<int> upper(256);
  for (int c = 0; c < 256; ++c) upper[c] = c;
  for (int c = 'a'; c <= 'z'; ++c) upper[c] = c - 32;
  for (int c = 0xE0; c <= 0xFF; ++c) upper[c] = c - 32;
  for (auto p : specials) upper[p.first] = static_cast<int>(p.second);

  // All 65,536 ordered pairs are tried, so a pair wrongly treated as equal fails just as a missed
  // one does.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      bool same = upper[a] == upper[b];
      EXPECT_EQ(AnsiCompareText(std::string(1, char(a)), std::string(1, char(b))) == 0, same)
          << a << " " << b;
    }
  }
}

TEST(AnsiCompareText, OrdersLikeAComparison) {
  EXPECT_LT(AnsiCompareText("apple", "BANANA"), 0);
  EXPECT_GT(AnsiCompareText("b", "A"), 0);
  // When one text is a prefix of the other, the shorter sorts first, whatever the case.
  EXPECT_LT(AnsiCompareText("ab", "ABC"), 0);
  EXPECT_GT(AnsiCompareText("abc", "AB"), 0);
  EXPECT_EQ(AnsiCompareText("\xB8\xEB\xEA\xE0", "\xA8\xCB\xCA\xC0"), 0);  // ёлка, ЁЛКА
  EXPECT_NE(AnsiCompareText("\xB8", "\xE5"), 0);                        // ё is not е
  EXPECT_TRUE(AnsiSameText("Registry Error", "REGISTRY error"));
  EXPECT_FALSE(AnsiSameText("abc", "abcd"));
}

TEST(TextHelpers, UpperCaseChangesOnlyLatinLetters) {
  // The brace directly follows 'z' in ASCII, so a range one too long would turn it into '['. The
  // bytes above 0x7F stay as they are, unlike in AnsiCompareText, which folds them.
  EXPECT_EQ(UpperCase("c:\\dir\\x.exe \xE0\xE1\xB8 z{"), "C:\\DIR\\X.EXE \xE0\xE1\xB8 Z{");
}

TEST(TextHelpers, IntToStr) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(6), "6");
  EXPECT_EQ(IntToStr(-42), "-42");
  // The smallest value has no positive counterpart in 32 bits, so a conversion that simply negates
  // it would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(IntToStr(std::numeric_limits<int32_t>::max()), "2147483647");
}

TEST(TextHelpers, FloatToStrUsesGeneralFormatWith15Digits) {
  // Fifteen digits still print in full, while 1234567890123456 has sixteen, so it is rounded to
  // 1.23456789012346 and takes an exponent. Negative zero prints without a sign.
  const std::vector<std::pair<long double, std::string>> cases = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {1.5L, "1.5"},
      {-2.25L, "-2.25"},
      {100.0L, "100"},
      {0.1L, "0.1"},
      {1.0L / 3, "0.333333333333333"},
      {123456789012345.0L, "123456789012345"},
      {1234567890123456.0L, "1.23456789012346E15"},
      {1e20L, "1E20"},
      {1.5e-7L, "1.5E-7"},
      {-1e-300L, "-1E-300"},
      {1e4000L, "1E4000"},  // beyond double: the 80-bit range
      {std::numeric_limits<long double>::infinity(), "INF"},
      {-std::numeric_limits<long double>::infinity(), "-INF"},
      {std::nanl(""), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.first), c.second) << c.second;
}

TEST(TextHelpers, ChangeFileExt) {
  // Only a dot after the last separator starts an extension, and backslash, slash and colon all
  // count as separators. With several dots the last one counts; with none the extension is
  // appended, even to an empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Games\\velmorine.exe", "C:\\Games\\velmorine.dic"},
      {"C:\\Games\\setup", "C:\\Games\\setup.dic"},
      {"C:\\My.Games\\setup", "C:\\My.Games\\setup.dic"},  // the dot is not in the name
      {"C:\\Games\\a.b.exe", "C:\\Games\\a.b.dic"},
      {"/opt/x.y/prog", "/opt/x.y/prog.dic"},
      {"C:setup", "C:setup.dic"},
      {"", ".dic"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeFileExt(c.first, ".dic"), c.second) << c.first;
}

// In a code page of two-byte characters a second byte may equal a
// separator; it belongs to its character. A real separator right after
// such a character is still one, and a lead byte at the end stands alone.
TEST(TextHelpers, SeparatorsAreFoundByCharactersOfTheCodePage) {
  constexpr size_t none = std::string::npos;
  struct Case {
    const char* text;
    size_t first, last;  // of "\\/:"
    const char* trimmed;  // of its trailing separators
  };
  // Positions are byte offsets. In the second case "C:\" takes 0 to 2, the two-byte character 3
  // and 4, and the real separator is at 5.
  const Case cases[] = {
      {"C:\\" SJIS_TABLE, 1, 2, "C:\\" SJIS_TABLE},
      {"C:\\" SJIS_TABLE "\\", 1, 5, "C:\\" SJIS_TABLE},
      {"C:\\" SJIS_TABLE "\\/\\", 1, 7, "C:\\" SJIS_TABLE},
      {"C:\\" SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME "\\", 1, 19, "C:\\" SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME},
      {SJIS_SO SJIS_TABLE, none, none, SJIS_SO SJIS_TABLE},  // second bytes only
      {SJIS_SO "\\" SJIS_TABLE, 2, 2, SJIS_SO "\\" SJIS_TABLE},
      {"\\\\" SJIS_SO "\\share", 0, 4, "\\\\" SJIS_SO "\\share"},
      {SJIS_GAME, none, none, SJIS_GAME},  // a second byte '[' is no separator either
      {"\x95\\\\", 2, 2, "\x95\\"},  // the first backslash is a second byte
      {"a\\\x95", 1, 1, "a\\\x95"},    // a lead byte at the end
      {"\x95", none, none, "\x95"},
      {"", none, none, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindFirstChar(c.text, "\\/:", IsShiftJisLeadByte), c.first) << c.text;
    EXPECT_EQ(FindLastChar(c.text, "\\/:", IsShiftJisLeadByte), c.last) << c.text;
    EXPECT_EQ(ExcludeTrailingSeparators(c.text, kFilePathSeparators, IsShiftJisLeadByte), c.trimmed) << c.text;
  }
  // From a position: the character that begins there and those after it.
  const std::string share = "\\\\" SJIS_SO "\\" SJIS_TABLE "\\x";
  EXPECT_EQ(FindFirstChar(share, "\\", IsShiftJisLeadByte, 2), 4u);
  // Offset 5 holds a lead byte, so the backslash value at 6 is passed over with it and the
  // separator at 7 is found.
  EXPECT_EQ(FindFirstChar(share, "\\", IsShiftJisLeadByte, 5), 7u);
  EXPECT_EQ(FindFirstChar(share, "\\", IsShiftJisLeadByte, 8), none);
  // In a code page of single bytes (the host's) the same bytes are
  // characters of their own.
  EXPECT_EQ(FindLastChar(SJIS_SO SJIS_TABLE, "\\", IsAnsiLeadByte), 3u);
  // Read as single bytes, the character's second byte is a trailing backslash too, so both go and
  // only 0x95 remains after "C:\".
  EXPECT_EQ(ExcludeTrailingSeparators("C:\\" SJIS_TABLE "\\", kFilePathSeparators, IsAnsiLeadByte), "C:\\\x95");
  EXPECT_EQ(ExcludeTrailingSeparators("Software\\Zorvanel\\\\", kKeyPathSeparators, IsAnsiLeadByte),
            "Software\\Zorvanel");
  // A slash is not a separator in key paths, so nothing is trimmed here.
  EXPECT_EQ(ExcludeTrailingSeparators("C:/a/", kKeyPathSeparators, IsAnsiLeadByte), "C:/a/");
}

}  // namespace
