// The pack file as written on its own: a complete copy in place of whatever
// was there, nothing else left beside it, and an old file kept on failure.
#include "install/pack_file_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "platform/exceptions.h"
#include "tests/common/shift_jis.h"
#include "tests/support/code_page_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tests/support/wine_support_win.h"

namespace {

// "~zpk", a process id in 8 hex digits, a counter digit.
std::string TemporaryFileName(DWORD process_id, unsigned counter) {
  char name[16];
  wsprintfA(name, "~zpk%08lX%X", process_id, counter);
  return name;
}

TEST(PackFileTest, ReplacesWhateverWasThereWithTheWholeSourceAndLeavesNothingElse) {
  struct Case {
    const char* what;
    size_t old_size;  // 0: no old file
  };
  const std::string data = PatternBytes(150 * 1024 + 3, 7);
  const Case cases[] = {{"no old file", 0}, {"a longer old file", data.size() + 4096}, {"a shorter one", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string source = dir / "setup.exe", pack = dir / "Velmorine.zpk";
    ASSERT_TRUE(WriteWholeFile(source, data));
    if (c.old_size) {
      ASSERT_TRUE(WriteWholeFile(pack, PatternBytes(c.old_size, 8)));
    }
    WritePackFile(source, pack);
    EXPECT_TRUE(ReadWholeFile(pack) == data);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Velmorine.zpk", "setup.exe"}));
  }
}

TEST(PackFileTest, AMissingSourceIsNamedAndTheOldPackFileStays) {
  ScratchDir dir;
  const std::string source = dir / "gone.exe", pack = dir / "Velmorine.zpk";
  const std::string old = PatternBytes(5000, 9);
  ASSERT_TRUE(WriteWholeFile(pack, old));
  try {
    WritePackFile(source, pack);
    ADD_FAILURE() << "nothing raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + source);
  }
  EXPECT_TRUE(ReadWholeFile(pack) == old);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Velmorine.zpk"}));
}

// A killed install leaves its temporary file behind. Only files of that
// pattern, of a process that no longer runs, in the pack file's own
// directory go; a running install's file and look-alikes stay.
TEST(PackFileTest, RemovesOnlyTheTemporaryFilesOfEndedInstallsInItsDirectory) {
  ChildProcess ended("C:\\windows\\system32\\cmd.exe", "/c exit");
  ASSERT_TRUE(ended.Started());
  ASSERT_EQ(ended.WaitForExit(60000), 0u);
  const std::string of_ended = TemporaryFileName(ended.Id(), 0);
  std::string lower_case = TemporaryFileName(0xABCDEF00, 0);
  std::transform(lower_case.begin(), lower_case.end(), lower_case.begin(), [](unsigned char c) { return std::tolower(c); });
  ScratchDir dir;
  const std::string source = dir / "setup.exe", pack = dir / "Velmorine.zpk";
  ASSERT_TRUE(WriteWholeFile(source, PatternBytes(20000, 4)));
  ChildProcess running("C:\\windows\\notepad.exe");
  ASSERT_TRUE(running.Started());
  // This process's id on a file: an earlier process of that id has ended.
  const std::vector<std::string> removed = {of_ended, TemporaryFileName(ended.Id(), 15),
                                            TemporaryFileName(GetCurrentProcessId(), 1)};
  const std::vector<std::string> kept = {TemporaryFileName(running.Id(), 0), lower_case, of_ended + ".tmp",
                                         of_ended.substr(0, 12), "~zpkGHIJKLMN0", "~zpk"};
  for (const std::string& name : removed) ASSERT_TRUE(WriteWholeFile(dir / name, "left"));
  for (const std::string& name : kept) ASSERT_TRUE(WriteWholeFile(dir / name, "kept"));
  const std::string a_directory = TemporaryFileName(ended.Id(), 2);
  ASSERT_TRUE(CreateDirectoryA((dir / a_directory).c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(dir / a_directory + "\\" + of_ended, "elsewhere"));

  WritePackFile(source, pack);
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {a_directory, "Velmorine.zpk", "setup.exe"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Names(), expected);
  EXPECT_EQ(ListNames(dir / a_directory), std::vector<std::string>{of_ended});
}

// Under the Japanese code page (932), in a folder and under a name whose
// last bytes equal a backslash: the copy and the clean-up happen in that
// folder, and the pack file gets its whole name.
TEST(JapanesePackFile, TheFolderEndsAtTheLastRealBackslash) {
  REQUIRE_RUN_FOR_CODE_PAGE(kJapaneseCodePage);
  ChildProcess ended("C:\\windows\\system32\\cmd.exe", "/c exit");
  ASSERT_TRUE(ended.Started());
  ASSERT_EQ(ended.WaitForExit(60000), 0u);
  ScratchDir dir;
  const std::string source = dir / "setup.exe", data = PatternBytes(30000, 6);
  ASSERT_TRUE(WriteWholeFile(source, data));
  const std::string folder = dir / SJIS_GAME;
  const std::string table_folder = folder + "\\" SJIS_TABLE;
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(table_folder.c_str(), nullptr));
  for (const char* name : {"Velmorine.zpk", SJIS_SO ".zpk", SJIS_TABLE}) {
    const std::string pack = table_folder + "\\" + name;
    ASSERT_TRUE(WriteWholeFile(table_folder + "\\" + TemporaryFileName(ended.Id(), 0), "left"));
    WritePackFile(source, pack);
    EXPECT_TRUE(ReadWholeFile(pack) == data) << name;
    EXPECT_EQ(ListNames(table_folder), std::vector<std::string>{name}) << name;
    EXPECT_EQ(ListNames(folder), std::vector<std::string>{SJIS_TABLE}) << name;
    ASSERT_TRUE(DeleteFileA(pack.c_str()));
  }
}

}  // namespace
