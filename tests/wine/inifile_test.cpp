// The system's private-profile reader behind TIniFile, on dictionary files
// the test writes, and the dictionary beside the executable.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/inifile.h"
#include "platform/module_path.h"
#include "tests/common/ini_section_cases.h"
#include "tests/common/list_lines.h"
#include "tests/support/scratch_dir_win.h"
#include "text/dictionary.h"
#include "text/text_module.h"

namespace {

class ProfileReader : public testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& f : files_) DeleteFileA(f.c_str());
  }
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = dir_ + name;
    EXPECT_TRUE(WriteWholeFile(path, content)) << path;
    return path;
  }
  ScratchDir scratch_;
  const std::string dir_ = scratch_.Path() + "\\";
  std::vector<std::string> files_;  // written outside the scratch directory
};

// The page as the system's reader gives it key by key: the keys of the
// section's lines that hold a value, then each key's value read on its own
// and written to the page. (The reader's own key list is not used: it comes
// back empty when the first key is the empty one.)
std::vector<std::string> PageReadKeyByKey(const std::string& path, const std::string& section) {
  std::string lines(1 << 16, '\0');
  lines.resize(GetPrivateProfileSectionA(section.c_str(), &lines[0], static_cast<DWORD>(lines.size()),
                                         path.c_str()));
  TStringList page;
  for (size_t pos = 0; pos < lines.size();) {
    const std::string line = lines.substr(pos, lines.find('\0', pos) - pos);
    pos += line.size() + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    std::string value(1 << 16, '\0');
    value.resize(GetPrivateProfileStringA(section.c_str(), key.c_str(), "", &value[0],
                                          static_cast<DWORD>(value.size()), path.c_str()));
    page.SetValues(key, value);
  }
  return Lines(page);
}

TEST_F(ProfileReader, SharedCasesGiveThePageOfTheKeyByKeyReading) {
  int n = 0;
  for (const IniSectionCase& c : IniSectionCases()) {
    // A new name each time: the reader may keep a file it has seen.
    std::string path = Write("case" + std::to_string(n++) + ".dic", c.content);
    TStringList page;
    TIniFile(path).ReadSectionValues(c.section, page);
    EXPECT_EQ(Lines(page), c.expected) << c.name;
    EXPECT_EQ(PageReadKeyByKey(path, c.section), c.expected) << c.name << " (system reader)";
  }
}

TEST_F(ProfileReader, UnreadableFilesAddNothing) {
  TStringList page;
  TIniFile(dir_ + "missing.dic").ReadSectionValues("Common", page);
  TIniFile(dir_).ReadSectionValues("Common", page);  // a directory
  TIniFile("").ReadSectionValues("Common", page);
  TIniFile(dir_ + "no\\such\\dir\\x.dic").ReadSectionValues("Common", page);
  EXPECT_EQ(page.Count(), 0);
}

TEST_F(ProfileReader, BinaryFileLoadsWithoutHarm) {
  TStringList page;
  TIniFile(Write("junk.dic", JunkDictionary())).ReadSectionValues("Common", page);
  EXPECT_TRUE(ListHoldsOnlyNamedValues(page));
}

// A 10 MB file passes through the system reader's wide and parsed copies
// and ours: some 150 MB at the peak. Windows and Wine on a 32-bit kernel
// leave a program 2 GB; Wine run through the user-mode emulator maps its own
// libraries into the middle of that and leaves about 100 MB, where the
// system reader itself fails for want of memory.
bool RoomForTenMegabyteFiles() {
  void* block = VirtualAlloc(nullptr, 256u << 20, MEM_RESERVE, PAGE_NOACCESS);
  if (block) VirtualFree(block, 0, MEM_RELEASE);
  return block != nullptr;
}

constexpr char kNoRoom[] = "this process cannot reserve 256 MB of address space (Wine under the emulator)";

TEST_F(ProfileReader, HugeSectionIsReadWhole) {
  // Far more than the reader's first buffer takes, up to a file of 10 MB.
  for (size_t size : {size_t{300000}, size_t{3} << 20, size_t{10} << 20}) {
    SCOPED_TRACE(size);
    if (size > (size_t{3} << 20) && !RoomForTenMegabyteFiles()) GTEST_SKIP() << "10 MB file: " << kNoRoom;
    TStringList page;
    TIniFile(Write("huge" + std::to_string(size) + ".dic", HugeDictionary(size)))
        .ReadSectionValues("Common", page);
    ASSERT_EQ(page.Count(), 3001);
    EXPECT_EQ(ValueOf(page, "big").size(), size);
    EXPECT_EQ(ValueOf(page, "K2999"), "2999");
  }
}

TEST_F(ProfileReader, DictionaryOf10MegabytesTranslates) {
  if (!RoomForTenMegabyteFiles()) GTEST_SKIP() << kNoRoom;
  std::string content = HugeDictionary(10u << 20);
  content += "Registry error=Big file\r\n";
  TDictionary dict;
  dict.SetDictFileName(Write("big.dic", content));
  EXPECT_EQ(dict.GetPage("Common")->Translate("Registry error 1"), "Big file 1");
}

TEST_F(ProfileReader, DictionaryTranslatesThroughTheFile) {
  TDictionary dict;
  dict.SetDictFileName(Write("t.dic",
                             "[common]\r\n"
                             "Registry error=\xCE\xF8\xE8\xE1\xEA\xE0 \xF0\xE5\xE5\xF1\xF2\xF0\xE0\r\n"
                             "\xCF\xF0\xE8\xE2\xE5\xF2=Hello\r\n"
                             "a\x85" "b=A equals B\r\n"));
  TDictPage* page = dict.GetPage("Common");
  EXPECT_EQ(page->Translate("Registry error 1"), "\xCE\xF8\xE8\xE1\xEA\xE0 \xF0\xE5\xE5\xF1\xF2\xF0\xE0 1");
  EXPECT_EQ(page->Translate("\xEF\xD0\xC8\xC2\xC5\xD2!"), "Hello!");
  EXPECT_EQ(page->Translate("a=b"), "A equals B");
  EXPECT_EQ(page->Translate("Untranslated"), "Untranslated");
}

TEST_F(ProfileReader, DictionaryBesideTheExecutableIsTheDefault) {
  const std::string exe = ApplicationExeName();
  ASSERT_GT(exe.size(), 4u);
  EXPECT_EQ(exe.substr(exe.size() - 4), ".exe");
  const std::string beside = exe.substr(0, exe.size() - 4) + ".dic";
  ASSERT_TRUE(WriteWholeFile(beside, "[Common]\r\nRegistry error=Beside\r\n"));
  files_.push_back(beside);

  TextModule module;
  EXPECT_EQ(CommonPage->Translate("Registry error 2"), "Beside 2");
  EXPECT_EQ(Dictionary->DictFileName(), beside);
  // The path in other letter case is the same file: the page stays read.
  Dictionary->SetDictFileName(UpperCase(beside));
  EXPECT_TRUE(CommonPage->Loaded());
}

}  // namespace
