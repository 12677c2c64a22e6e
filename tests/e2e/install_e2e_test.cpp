// Installing with the real installer, as a user does: the window offers a
// directory, Install writes the pack file and the registry entries, reports
// the path and ends the program; the next start finds the pack installed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

const char kCyrillicTitle[] = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0";

std::string TempDirectoryText() {
  char buffer[MAX_PATH + 1] = {};
  GetTempPathA(sizeof(buffer), buffer);
  return buffer;
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_bytes_ = ReadWholeFile(VELMORINE_EXE_PATH);
    ASSERT_GT(installer_bytes_.size(), 100000u);
  }

  // Starts the installer and waits for its window.
  void Start(InstallerDriver& installer) { ASSERT_TRUE(installer.WaitForWindow()); }

  // Presses Install and expects the completion box for pack_path, then the
  // end of the program.
  void InstallAndExpectSuccess(InstallerDriver& installer, const std::string& pack_path) {
    installer.PressInstall();
    const SeenBox box = installer.AnswerBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.caption, "Velmorine");
    EXPECT_EQ(box.text, "Pack installation finished\r\n" + pack_path);
    EXPECT_EQ(installer.WaitForExit(), 0u);
  }

  // The pack file is the installer byte for byte, and registered.
  void ExpectInstalledAt(const std::string& pack_path) {
    EXPECT_TRUE(ReadWholeFile(pack_path) == installer_bytes_) << pack_path;
    const PackEntries entries = ReadPackEntries();
    EXPECT_EQ(entries.pack.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(entries.pack.data, StoredString(pack_path));
    EXPECT_EQ(entries.comm.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(entries.comm.data, StoredString("Velmorine"));
    EXPECT_EQ(entries.cir.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(entries.cir.data, StoredString(kCyrillicTitle));
  }

  ProductKeyCleaner cleaner_;
  ScratchDir scratch_;
  std::string installer_bytes_;
};

TEST_F(InstallTest, WithoutTheGameInstallsIntoTheTemporaryDirectoryAndTheNextStartShowsItInstalled) {
  const std::string pack_path = TempDirectoryText() + "Velmorine.zpk";
  DeleteFileA(pack_path.c_str());
  {
    InstallerDriver installer(VELMORINE_EXE_PATH);
    Start(installer);
    EXPECT_EQ(installer.DirectoryText(), TempDirectoryText());
    EXPECT_EQ(installer.InstallCaption(), "Install pack");
    InstallAndExpectSuccess(installer, pack_path);
  }
  ExpectInstalledAt(pack_path);
  EXPECT_FALSE(GetRawValue(kProductPath, "Zorvanel").exists);
  {
    InstallerDriver next(VELMORINE_EXE_PATH);
    Start(next);
    EXPECT_EQ(next.DirectoryText(), pack_path);
    EXPECT_EQ(next.InstallCaption(), "Reinstall pack");
    EXPECT_EQ(next.CloseWindow(), 0u);
  }
  DeleteFileA(pack_path.c_str());
}

TEST_F(InstallTest, TheGamesDirectoryIsOfferedAndCreatedWhenMissing) {
  const std::string game_dir = scratch_ / "Games\\Zorvanel\\";
  SetStringValue(kProductPath, "Zorvanel", game_dir);
  InstallerDriver installer(VELMORINE_EXE_PATH);
  Start(installer);
  EXPECT_EQ(installer.DirectoryText(), game_dir);
  EXPECT_EQ(installer.InstallCaption(), "Install pack");
  InstallAndExpectSuccess(installer, game_dir + "Velmorine.zpk");
  ExpectInstalledAt(game_dir + "Velmorine.zpk");
  EXPECT_EQ(GetRawValue(kProductPath, "Zorvanel").data, StoredString(game_dir));  // the game's own, untouched
}

TEST_F(InstallTest, ReinstallReplacesALongerPackFileWhole) {
  const std::string packs = scratch_ / "Packs";
  const std::string pack_path = packs + "\\Velmorine.zpk";
  ASSERT_TRUE(CreateDirectoryA(packs.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(pack_path, PatternBytes(installer_bytes_.size() + 10000, 3)));
  SetStringValue(kProductPath, "Zorvanel", scratch_ / "Elsewhere\\");
  SetStringValue(kPackKeyPath, "Pack6", pack_path);
  InstallerDriver installer(VELMORINE_EXE_PATH);
  Start(installer);
  EXPECT_EQ(installer.DirectoryText(), pack_path);
  EXPECT_EQ(installer.InstallCaption(), "Reinstall pack");
  InstallAndExpectSuccess(installer, pack_path);
  ExpectInstalledAt(pack_path);
  EXPECT_EQ(ListNames(packs), std::vector<std::string>{"Velmorine.zpk"});
}

TEST_F(InstallTest, ADirectoryWithoutItsFinalBackslashLosesItsLastPart) {
  SetStringValue(kProductPath, "Zorvanel", scratch_.Path() + "\\");
  InstallerDriver installer(VELMORINE_EXE_PATH);
  Start(installer);
  installer.SetDirectoryText(scratch_ / "Games\\Zorvanel");
  ASSERT_EQ(installer.DirectoryText(), scratch_ / "Games\\Zorvanel");
  InstallAndExpectSuccess(installer, scratch_ / "Games\\Velmorine.zpk");
  ExpectInstalledAt(scratch_ / "Games\\Velmorine.zpk");
  EXPECT_EQ(ListNames(scratch_ / "Games"), std::vector<std::string>{"Velmorine.zpk"});
}

// A drive's root as Browse leaves it: the letter, a colon, two backslashes.
TEST_F(InstallTest, ADriveRootWithTwoBackslashesInstallsIntoTheRoot) {
  const std::string pack_path = "C:\\Velmorine.zpk";
  DeleteFileA(pack_path.c_str());
  InstallerDriver installer(VELMORINE_EXE_PATH);
  Start(installer);
  installer.SetDirectoryText("C:\\\\");
  InstallAndExpectSuccess(installer, pack_path);
  ExpectInstalledAt(pack_path);
  DeleteFileA(pack_path.c_str());
}

}  // namespace
