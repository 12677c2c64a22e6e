/*
 * Tests TIniFile::ReadSectionValues on files written to a temporary folder, from shared cases and
 * a list already filled to unreadable paths, junk bytes and a file of over 3 MiB.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/inifile.h"
#include "tests/common/ini_section_cases.h"
#include "tests/common/list_lines.h"
#include "tests/host/temp_dir.h"

namespace {

TEST(IniFile, SharedCasesGiveTheExpectedPage) {
  TempDir dir;
  for (const IniSectionCase& c : IniSectionCases()) {
    TStringList page;
    TIniFile(dir.Write("case.dic", c.content)).ReadSectionValues(c.section, page);
    EXPECT_EQ(Lines(page), c.expected) << c.name;
  }
}

TEST(IniFile, ReadingAddsToWhatTheListHolds) {
  TempDir dir;
  TStringList page;
  page.Add("Keep=me");
  page.Add("Gone=soon");
  // The empty value in "gone=" removes the entry "Gone" already in the list, matched without
  // regard to letter case; "Keep" is not named in the file and stays.
  TIniFile(dir.Write("a.dic", "[Common]\r\ngone=\r\nNew=1\r\n")).ReadSectionValues("Common", page);
  EXPECT_EQ(Lines(page), (std::vector<std::string>{"Keep=me", "New=1"}));
}

TEST(IniFile, UnreadableFilesAddNothing) {
  TempDir dir;
  TStringList page;
  TIniFile(dir.Path() + "/missing.dic").ReadSectionValues("Common", page);
  TIniFile(dir.Path()).ReadSectionValues("Common", page);  // a directory
  TIniFile("").ReadSectionValues("Common", page);
  EXPECT_EQ(page.Count(), 0);
}

TEST(IniFile, BinaryFileLoadsWithoutHarm) {
  TempDir dir;
  TStringList page;
  TIniFile(dir.Write("junk.dic", JunkDictionary())).ReadSectionValues("Common", page);
  EXPECT_TRUE(ListHoldsOnlyNamedValues(page));
}

TEST(IniFile, HugeFileIsReadWhole) {
  TempDir dir;
  TStringList page;
  TIniFile(dir.Write("huge.dic", HugeDictionary(3u << 20))).ReadSectionValues("Common", page);
  ASSERT_EQ(page.Count(), 3001);
  // This value alone is 3 << 20 = 3145728 bytes long and must arrive uncut.
  EXPECT_EQ(ValueOf(page, "big").size(), 3u << 20);
  EXPECT_EQ(ValueOf(page, "K2999"), "2999");
}

}  // namespace
