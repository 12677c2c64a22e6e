#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "platform/inifile.h"
#include "platform/profile_parser.h"
#include "tests/common/ini_section_cases.h"

namespace {

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> r;
  for (int i = 0; i < list.Count(); ++i) r.push_back(list.Strings(i));
  return r;
}

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/inifile_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    files_.push_back(path);
    return path;
  }
  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(IniFileTest, SharedCasesGiveTheExpectedPage) {
  for (const IniSectionCase& c : IniSectionCases()) {
    TStringList page;
    TIniFile(Write("case.dic", c.content)).ReadSectionValues(c.section, page);
    EXPECT_EQ(Lines(page), c.expected) << c.name;
  }
}

TEST_F(IniFileTest, ReadingAddsToWhatTheListHolds) {
  TStringList page;
  page.Add("Keep=me");
  page.Add("Gone=soon");
  TIniFile(Write("a.dic", "[Common]\r\ngone=\r\nNew=1\r\n")).ReadSectionValues("Common", page);
  EXPECT_EQ(Lines(page), (std::vector<std::string>{"Keep=me", "New=1"}));
}

TEST_F(IniFileTest, UnreadableFilesAddNothing) {
  TStringList page;
  TIniFile(dir_ + "/missing.dic").ReadSectionValues("Common", page);
  TIniFile(dir_).ReadSectionValues("Common", page);  // a directory
  TIniFile("").ReadSectionValues("Common", page);
  EXPECT_EQ(page.Count(), 0);
}

TEST_F(IniFileTest, BinaryFileLoadsWithoutHarm) {
  std::mt19937 rng(7);
  std::string junk = "[Common]\r\n";
  for (int i = 0; i < 1 << 16; ++i) junk += static_cast<char>(rng() % 256);
  TStringList page;
  TIniFile(Write("junk.dic", junk)).ReadSectionValues("Common", page);
  EXPECT_TRUE(ListHoldsOnlyNamedValues(page));
}

TEST_F(IniFileTest, HugeFileIsReadWhole) {
  std::string content = "[Common]\r\nbig=" + std::string(3u << 20, 'v') + "\r\n";
  for (int i = 0; i < 3000; ++i) content += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  TStringList page;
  TIniFile(Write("huge.dic", content)).ReadSectionValues("Common", page);
  ASSERT_EQ(page.Count(), 3001);
  EXPECT_EQ(page.Values("big").size(), 3u << 20);
  EXPECT_EQ(page.Values("K2999"), "2999");
}

}  // namespace
