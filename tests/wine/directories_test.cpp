// Paths as the install resolves and creates them: environment references
// expanded, full paths as the system makes them, directory chains of any
// length without running out of memory, and what was created taken back.
#include "platform/directories_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/environment_win.h"
#include "platform/exceptions.h"
#include "platform/strings.h"
#include "platform/system_error_win.h"
#include "tests/common/shift_jis.h"
#include "tests/support/code_page_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

std::string CurrentDirectory() {
  char buffer[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, buffer);
  return buffer;
}

TEST(FullPathNameTest, ResolvesAgainstTheCurrentDirectoryAndDrive) {
  ScratchDir dir;
  ASSERT_TRUE(CreateDirectoryA((dir / "a").c_str(), nullptr));
  const std::string previous = CurrentDirectory();
  ASSERT_TRUE(SetCurrentDirectoryA((dir / "a").c_str()));
  const std::string drive = dir.Path().substr(0, 2);
  const struct {
    const char* path;
    std::string full;
  } cases[] = {
      {"..\\", dir.Path() + "\\"},
      {"rel\\sub\\", dir / "a\\rel\\sub\\"},
      {"\\rootrel\\", drive + "\\rootrel\\"},
      {"x\\..\\.\\y\\", dir / "a\\y\\"},
      {"C:\\", "C:\\"},
      {"C:\\Games\\Zorvanel\\", "C:\\Games\\Zorvanel\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(FullPathName(c.path), c.full) << c.path;
  SetCurrentDirectoryA(previous.c_str());
}

// Longer than the system takes: the stated message, the system's reason
// below it.
TEST(FullPathNameTest, APathTheSystemCannotTakeIsUnableToCreateADirectory) {
  std::string path = "C:\\";
  while (path.size() < 40 * 1024) path += "a\\";
  try {
    const std::string full = FullPathName(path);
    EXPECT_EQ(full, path) << "resolved, then it must be the path itself";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to create directory");
    EXPECT_EQ(e.Reason(), SysErrorMessage(e.SystemError()));
    EXPECT_NE(e.SystemError(), 0u);
  }
}

// A 40 KB chain ("a\" repeated) once held a copy of every parent path at
// once: some hundred megabytes, and std::bad_alloc. The parents the system
// can name are created, the rest fail silently, as any failure does.
TEST(ForceDirectoriesTest, AVeryLongChainCreatesWhatTheSystemTakesAndRaisesNothing) {
  ScratchDir dir;
  std::string path = dir.Path();
  while (path.size() < 40 * 1024) path += "\\a";
  EXPECT_NO_THROW(ForceDirectories(path));
  EXPECT_TRUE(DirectoryExists(dir / "a\\a\\a"));
  EXPECT_FALSE(DirectoryExists(path));
}

// What ForceDirectories made is what a failed install takes back: only
// those, deepest first, and only while empty.
TEST(ForceDirectoriesTest, ReportsWhatItCreatedAndTakesBackOnlyEmptyOnes) {
  ScratchDir dir;
  ASSERT_TRUE(CreateDirectoryA((dir / "old").c_str(), nullptr));
  const std::vector<std::string> created = ForceDirectories(dir / "old\\new\\deeper\\").created;
  EXPECT_EQ(created, (std::vector<std::string>{dir / "old\\new", dir / "old\\new\\deeper"}));
  EXPECT_EQ(ForceDirectories(dir / "old\\new\\deeper").created, std::vector<std::string>{}) << "nothing new";
  EXPECT_EQ(ForceDirectories(dir / "old/slash/").created, std::vector<std::string>{dir / "old/slash"});

  // Something put into a created directory keeps it, and its parents.
  ASSERT_TRUE(WriteWholeFile(dir / "old\\new\\kept.txt", "kept"));
  RemoveCreatedDirectories(created);
  EXPECT_FALSE(IsDirectory(dir / "old\\new\\deeper"));
  EXPECT_TRUE(FileExists(dir / "old\\new\\kept.txt"));

  ASSERT_TRUE(DeleteFileA((dir / "old\\new\\kept.txt").c_str()));
  RemoveCreatedDirectories(created);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"old"}) << "one it did not create stays";
  EXPECT_EQ(ListNames(dir / "old"), std::vector<std::string>{"slash"});
}

// The first directory that cannot be made gives the system's reason and
// stops the rest; what was made before it is reported.
TEST(ForceDirectoriesTest, TheFirstFailureIsReportedWithWhatWasMadeBefore) {
  ScratchDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "blocker", "in the way"));
  // What the system says when asked to make a directory where the file is.
  ASSERT_FALSE(CreateDirectoryA((dir / "blocker").c_str(), nullptr));
  const DWORD reason = GetLastError();

  TForcedDirectories forced = ForceDirectories(dir / "made\\deeper");
  EXPECT_EQ(forced.error, 0u);
  forced = ForceDirectories(dir / "blocker\\a\\b");
  EXPECT_EQ(forced.error, reason);
  EXPECT_EQ(forced.created, std::vector<std::string>{});
  // A name the system refuses, below one that can be made.
  forced = ForceDirectories(dir / "new\\bad<name\\below");
  EXPECT_NE(forced.error, 0u);
  EXPECT_EQ(forced.created, std::vector<std::string>{dir / "new"});
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"blocker", "made", "new"}));
  EXPECT_EQ(ListNames(dir / "new"), std::vector<std::string>{});
}

// Under the Japanese locale: names whose second bytes equal a backslash
// are made whole, each of them reported, and taken back.
TEST(JapaneseDirectories, NamesWhoseSecondBytesAreBackslashesAreMadeWhole) {
  REQUIRE_RUN_FOR_CODE_PAGE(kJapaneseCodePage);
  // The host tests' model of the code page is the system's.
  for (unsigned byte = 0; byte < 256; ++byte)
    ASSERT_EQ(IsAnsiLeadByte(static_cast<unsigned char>(byte)), IsShiftJisLeadByte(static_cast<unsigned char>(byte)))
        << "byte " << byte;
  ScratchDir dir;
  const struct {
    std::string path;
    std::vector<std::string> created;
  } cases[] = {
      {dir / SJIS_GAME "\\" SJIS_TABLE "\\", {dir / SJIS_GAME, dir / SJIS_GAME "\\" SJIS_TABLE}},
      {dir / SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME,
       {dir / SJIS_SOFT, dir / SJIS_SOFT "\\" SJIS_TABLE, dir / SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME}},
      {dir / SJIS_SO SJIS_TABLE, {dir / SJIS_SO SJIS_TABLE}},
  };
  std::vector<std::vector<std::string>> made;
  for (const auto& c : cases) {
    const TForcedDirectories forced = ForceDirectories(c.path);
    EXPECT_EQ(forced.error, 0u) << c.path;
    EXPECT_EQ(forced.created, c.created) << c.path;
    made.push_back(forced.created);
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{SJIS_GAME, SJIS_SOFT, SJIS_SO SJIS_TABLE}));
  EXPECT_EQ(ListNames(dir / SJIS_GAME), std::vector<std::string>{SJIS_TABLE});
  EXPECT_EQ(ListNames(dir / SJIS_SOFT "\\" SJIS_TABLE), std::vector<std::string>{SJIS_GAME});
  EXPECT_EQ(ForceDirectories(dir / SJIS_SOFT "\\" SJIS_TABLE "\\").created, std::vector<std::string>{})
      << "nothing new";
  for (const auto& created : made) RemoveCreatedDirectories(created);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

// The system expands no text of 32K characters or more (one ended the
// process); below that it expands as ever.
TEST(ExpandEnvironmentTextTest, ExpandsWhatTheSystemTakesAndRefusesTheRest) {
  SetEnvironmentVariableA("VELMORINE_TEST_DIR", "C:\\Games");
  SetEnvironmentVariableA("VELMORINE_TEST_LONG", std::string(20000, 'x').c_str());
  std::string expanded = "untouched";
  EXPECT_TRUE(ExpandEnvironmentText("%VELMORINE_TEST_DIR%\\z\\%VELMORINE_TEST_NONE%\\", expanded));
  EXPECT_EQ(expanded, "C:\\Games\\z\\%VELMORINE_TEST_NONE%\\");
  const std::string longest(32766, 'a');
  EXPECT_TRUE(ExpandEnvironmentText(longest, expanded));
  EXPECT_EQ(expanded, longest);

  expanded = "untouched";
  for (const std::string& text : {std::string(32767, 'a'), std::string(40 * 1024, 'a'),
                                  std::string("%VELMORINE_TEST_LONG%%VELMORINE_TEST_LONG%")}) {
    EXPECT_FALSE(ExpandEnvironmentText(text, expanded)) << text.size();
    EXPECT_EQ(expanded, "untouched");
  }
  SetEnvironmentVariableA("VELMORINE_TEST_DIR", nullptr);
  SetEnvironmentVariableA("VELMORINE_TEST_LONG", nullptr);
}

}  // namespace
