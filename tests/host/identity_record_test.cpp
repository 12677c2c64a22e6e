/*
 * Tests the text form of an identity record: a fixed first line, then Number, Title and TitleCyr,
 * in that order, each line ended by a bare line feed. Records are formatted and parsed back, and
 * malformed texts must be refused with a fitting message. The rules for the single fields are then
 * tested on their own, and the functions that answer yes or no are held against those that return
 * a message, where an empty message means accepted.
 */
#include "identity/identity_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Turns a null fault into "", so an accepted text compares equal to "". The size is passed along
// with the data, so a NUL byte inside the text reaches the parser.
std::string Parse(const std::string& bytes, IdentityRecord* record) {
  const char* fault = ParseIdentityRecord(bytes.data(), bytes.size(), record);
  return fault ? fault : "";
}

TEST(IdentityRecord, WrittenAndReadBackWithHostileTitles) {
  // Values at the limits of the rules: the largest 32-bit number, a 64-character title and a
  // Cyrillic title that is itself "=". The literal after \xB9 is split because the hex escape
  // would otherwise take in the digit 1.
  const IdentityRecord records[] = {
      {6, "Velmorine", "\xC2\xE5\xEB\xEC\xEE\xF0\xE0"},
      {2147483647, "Ice;Fire #1 $ ' & % (x)", "\xD2\xF3\xE7 \xB9" "1 \x88"},
      {1, std::string(64, 'A'), "="},
  };
  for (const IdentityRecord& r : records) {
    SCOPED_TRACE(r.title);
    const std::string bytes = FormatIdentityRecord(r);
    IdentityRecord read;
    ASSERT_EQ(Parse(bytes, &read), "");
    EXPECT_EQ(read.number, r.number);
    EXPECT_EQ(read.title, r.title);
    EXPECT_EQ(read.title_cyr, r.title_cyr);
  }
  // Pins the exact bytes: a writer and a parser changed in the same way would still pass the round
  // trip above.
  EXPECT_EQ(FormatIdentityRecord(records[0]),
            "ZPKIDENTITY 1\nNumber=6\nTitle=Velmorine\nTitleCyr=\xC2\xE5\xEB\xEC\xEE\xF0\xE0\n");
}

TEST(IdentityRecord, AnythingButTheExactFormatIsRefusedAndLeavesTheRecordAlone) {
  // Ends in exactly one line feed; cases below drop it, double it or add a NUL byte after it.
  const std::string good = "ZPKIDENTITY 1\nNumber=6\nTitle=Velmorine\nTitleCyr=\xC2\n";
  // The fault is a fragment that the message must contain, not the whole message.
  struct Case {
    std::string bytes;
    const char* fault;
  };
  // Each text breaks one rule, so the fault can be tied to it. 2147483648 is one past the largest
  // 32-bit number, and 65 characters one past the longest title. Device names are refused in any
  // letter case, and also with an extension: "nul", "Com1.pack", "LPT9 .x". The last text needs
  // the s suffix, as a plain literal would end at its NUL byte.
  const Case cases[] = {
      {"", "does not start with the line \"ZPKIDENTITY 1\""},
      {"ZPKIDENTITY 2\nNumber=6\nTitle=V\nTitleCyr=\xC2\n", "does not start"},
      {"zpkidentity 1\nNumber=6\nTitle=V\nTitleCyr=\xC2\n", "does not start"},
      {"ZPKIDENTITY 1\r\nNumber=6\r\nTitle=V\r\nTitleCyr=\xC2\r\n", "does not start"},
      {good.substr(0, good.size() - 1), "next lines are not Number=, Title=, TitleCyr= and no more"},
      {good + "\n", "next lines are not Number=, Title=, TitleCyr= and no more"},
      {std::string(good) + '\0', "next lines are not Number=, Title=, TitleCyr= and no more"},
      {"ZPKIDENTITY 1\nTitle=V\nNumber=6\nTitleCyr=\xC2\n", "next lines are not Number=, Title=, TitleCyr= and no more"},
      {"ZPKIDENTITY 1\nNumber =6\nTitle=V\nTitleCyr=\xC2\n", "next lines are not Number=, Title=, TitleCyr= and no more"},
      {"ZPKIDENTITY 1\nNumber=6\nTitleCyr=\xC2\n", "next lines are not Number=, Title=, TitleCyr= and no more"},
      {"ZPKIDENTITY 1\nNumber=0\nTitle=V\nTitleCyr=\xC2\n", "Number: not a slot number"},
      {"ZPKIDENTITY 1\nNumber=2147483648\nTitle=V\nTitleCyr=\xC2\n", "Number: not a slot number"},
      {"ZPKIDENTITY 1\nNumber=99999999999999999999999\nTitle=V\nTitleCyr=\xC2\n", "Number: not a slot number"},
      {"ZPKIDENTITY 1\nNumber=06\nTitle=V\nTitleCyr=\xC2\n", "Number: not a slot number"},
      {"ZPKIDENTITY 1\nNumber=-6\nTitle=V\nTitleCyr=\xC2\n", "Number: not a slot number"},
      {"ZPKIDENTITY 1\nNumber=\nTitle=V\nTitleCyr=\xC2\n", "Number: not a slot number"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=" + std::string(65, 'A') + "\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=A|B\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=A\rB\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=\xC2\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=Frost.\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle= Frost\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=nul\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=Com1.pack\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=LPT9 .x\nTitleCyr=\xC2\n", "Title: not a name a pack file can have"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=V\nTitleCyr=\n", "TitleCyr: not a Windows-1251 name"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=V\nTitleCyr=\xC2\x7F\n", "TitleCyr: not a Windows-1251 name"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=V\nTitleCyr=\x98\n", "TitleCyr: not a Windows-1251 name"},
      {"ZPKIDENTITY 1\nNumber=6\nTitle=V\nTitleCyr=\xC2\0\n"s, "TitleCyr: not a Windows-1251 name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Starts with recognisable values: where Number=6 is sound and only a later line is refused,
    // the number must still be 7, so nothing may be stored before the whole text has passed.
    IdentityRecord record{7, "Kept", "K"};
    const std::string fault = Parse(c.bytes, &record);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    EXPECT_EQ(record.number, 7);
    EXPECT_EQ(record.title, "Kept");
  }
}

TEST(IdentityRecord, TitlesThatAreFileNamesButNoDevicesPass) {
  // Near misses of the device names: "Console" only begins with CON, and COM0 and LPT10 lie
  // outside the numbers 1 to 9.
  for (const char* title : {"Console", "COM0", "LPT10", "Ace & King; (2nd) #1 $ ' ! % ~", "A", "a.b"}) {
    SCOPED_TRACE(title);
    EXPECT_EQ(CheckPackTitle(title), "");
    EXPECT_TRUE(IsPackTitle(title));
  }
}

// The setup program's wordless rules and packmaker's worded checks agree.
TEST(IdentityRecord, RulesAndChecksAgree) {
  const std::string titles[] = {"", "A", std::string(64, 'A'), std::string(65, 'A'), "A|B", "A\\B", "A/B", "A:B",
                                "A*B", "A?B", "A\"B", "A<B", "A>B", "A\rB", "A\x7F", "A\xC2", " A", "A ", ".A",
                                "A.", "CON", "con.txt", "Com1", "LPT9 .x", "COM0", "NUL ", "Ice;Fire #1 $ ' & %"};
  for (const std::string& t : titles) {
    SCOPED_TRACE(t);
    EXPECT_EQ(IsPackTitle(t), CheckPackTitle(t).empty());
  }
  const std::string numbers[] = {"", "0", "1", "06", "-1", "+1", "2147483647", "2147483648", "99999999999", "1x"};
  for (const std::string& n : numbers) {
    SCOPED_TRACE(n);
    // Both start at 0, so the comparison below also demands that a refused number leaves both
    // outputs alike.
    int32_t a = 0, b = 0;
    EXPECT_EQ(ReadPackNumber(n, &a), CheckPackNumber(n, &b).empty());
    EXPECT_EQ(a, b);
  }
  // 0x98 is the one byte Windows-1251 leaves unassigned. The lone NUL is built by count, as a
  // literal would give an empty string.
  const std::string cyrs[] = {"", "\xC2", "\x1F", "\x7F", "\x98", "A\x88\xFF", std::string(1, '\0')};
  for (const std::string& c : cyrs) EXPECT_EQ(IsPackTitleCyr(c), CheckPackTitleCyr(c).empty());
}

}  // namespace
