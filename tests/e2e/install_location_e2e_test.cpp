// Where the pack file goes when the game's directory value is not a full
// path: the installer resolves it as the system does (environment
// references only in an expandable value, '/' as a separator), before it
// creates anything, and the pack file, the completion box and the pack's
// Pack<N> value all name that one full path.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/product_key_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

constexpr char kVariable[] = "VELMORINE_E2E_GAMES";

std::string WithForwardSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

TEST(InstallLocationTest, APathRelativeOrWithEnvironmentReferencesBecomesOneFullPath) {
  ScratchDir scratch;
  const std::string start_dir = scratch / "a\\b";
  ASSERT_TRUE(CreateDirectoryA((scratch / "a").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(start_dir.c_str(), nullptr));
  const std::string drive = scratch.Path().substr(0, 2);
  const std::string root_dir = drive + "\\velmorine-location-test";
  RemoveTree(root_dir);
  const PackUnderTest pack = PackOfInstaller(InstallerUnderTest());
  ASSERT_FALSE(pack.title.empty());
  const std::string installer_bytes = ReadWholeFile(pack.installer);
  SetEnvironmentVariableA(kVariable, scratch.Path().c_str());  // the installer inherits it

  const struct {
    const char* what;
    std::string value;
    DWORD type;
    std::string dir;  // where the pack file is to go
  } cases[] = {
      {"up from the start directory", "..\\..\\", REG_SZ, scratch.Path()},
      {"below the start directory", "rel\\sub\\", REG_SZ, start_dir + "\\rel\\sub"},
      {"from the drive's root", "\\velmorine-location-test\\", REG_SZ, root_dir},
      {"an expandable value", std::string("%") + kVariable + "%\\Games\\", REG_EXPAND_SZ, scratch / "Games"},
      {"the same text, not expandable", std::string("%") + kVariable + "%\\Games\\", REG_SZ,
       start_dir + "\\%" + kVariable + "%\\Games"},
      // Windows takes '/' for a separator: the pack goes into the folder named.
      {"forward slashes", WithForwardSlashes(scratch / "fs\\z\\"), REG_SZ, scratch / "fs\\z"},
      {"a forward slash at the end", scratch / "mixed\\z/", REG_SZ, scratch / "mixed\\z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProductKeyCleaner cleaner;
    SetRawValue(kProductPath, "Zorvanel", c.type, StoredString(c.value));
    const std::string pack_path = c.dir + "\\" + pack.title + ".zpk";
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(start_dir.c_str()));
    InstallerDriver installer(pack.installer, pack.title);  // starts in start_dir
    SetCurrentDirectoryA(previous);
    ASSERT_TRUE(installer.WaitForWindow());
    EXPECT_EQ(installer.DirectoryText(), c.value) << "the field shows the game's value as it is";
    installer.PressInstall();
    const SeenBox box = installer.AnswerBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, "Pack installation finished\r\n" + pack_path);
    EXPECT_EQ(installer.WaitForExit(), 0u);
    EXPECT_TRUE(ReadWholeFile(pack_path) == installer_bytes) << pack_path;
    EXPECT_EQ(ReadPackEntries(pack.number).pack.data, StoredString(pack_path));
  }
  SetEnvironmentVariableA(kVariable, nullptr);
  RemoveTree(root_dir);
}

}  // namespace
