// Installs that cannot be completed, with the real installer: the user reads
// what went wrong, the window stays open, an old pack file is left exactly
// as it was, nothing half-written or temporary remains, and no registry
// entry claims a pack file that is not complete.
//
// Two cases need drives that the scratch-drives fixture maps into the test
// prefix (tests/e2e/scratch_drives.sh): F: a disk too small for the pack
// file, G: a read-only disk, which the test gives an old pack file through
// H:, the same disk writable. Without them those cases are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "install/pack_registration_win.h"
#include "platform/exceptions.h"
#include "platform/handles_win.h"
#include "platform/system_error_win.h"
#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

// Smaller than any installer we build; a larger drive is not the scratch one.
constexpr ULONGLONG kScratchDiskLimit = 1024 * 1024;

bool IsSmallScratchDrive(const std::string& root) {
  ULARGE_INTEGER available, total, free;
  return GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free) && total.QuadPart > 0 &&
         total.QuadPart < kScratchDiskLimit;
}

class InstallFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_bytes_ = ReadWholeFile(pack_.installer);
    ASSERT_GT(installer_bytes_.size(), 100000u);
  }

  // Starts the installer with dir in its directory field, as the game's
  // directory offers it.
  void Start(const std::string& dir) {
    SetStringValue(kProductPath, "Zorvanel", dir);
    installer_.emplace(pack_.installer, pack_.title);
    ASSERT_TRUE(installer_->WaitForWindow());
    ASSERT_EQ(installer_->DirectoryText(), dir);
  }

  // The same, with cwd as the installer's current directory: where a
  // relative directory would be made.
  void Start(const std::string& dir, const std::string& cwd) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(cwd.c_str()));
    Start(dir);
    SetCurrentDirectoryA(previous);
  }

  // Install is refused with exactly this message in the error box; the
  // window stays open and usable until the test closes it.
  void InstallAndExpectRefusal(const std::string& message) {
    installer_->PressInstall();
    const SeenBox box = installer_->AnswerBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.caption, pack_.title);
    EXPECT_EQ(box.text, ErrorBoxText(message));
    EXPECT_FALSE(installer_->AnswerBox(2000).shown) << "no completion box after the error";
    EXPECT_TRUE(installer_->WindowOpen());
    EXPECT_EQ(installer_->CloseWindow(), 0u);
  }
  // The same, the system's reason for the error on the line below the
  // message, so the user knows whether to close the game or free the disk.
  void InstallAndExpectRefusal(const std::string& message, DWORD error) {
    InstallAndExpectRefusal(message + "\r\n" + SysErrorMessage(error));
  }

  void ExpectNothingRegistered() { EXPECT_FALSE(ReadPackEntries(pack_.number).Any()); }

  ProductKeyCleaner cleaner_;
  ScratchDir scratch_;
  // The pack is the one its installer carries.
  const PackUnderTest pack_ = PackOfInstaller(InstallerUnderTest());
  const std::string zpk_ = pack_.title + ".zpk";
  std::string installer_bytes_;
  std::optional<InstallerDriver> installer_;  // started once the case is laid out
};

TEST_F(InstallFailureTest, APackFileInUseByAnotherProgramIsLeftAlone) {
  const std::string dir = scratch_ / "Locked";
  const std::string pack_path = dir + "\\" + zpk_;
  const std::string old = PatternBytes(40000, 11);
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(pack_path, old));
  // Held open and shared with nobody, as a running game would.
  TFileHandle lock(
      CreateFileA(pack_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(lock);
  Start(dir + "\\");
  InstallAndExpectRefusal("Cannot create file " + pack_path, ERROR_SHARING_VIOLATION);
  lock.Reset();
  EXPECT_TRUE(ReadWholeFile(pack_path) == old);
  EXPECT_EQ(ListNames(dir), std::vector<std::string>{zpk_});
  ExpectNothingRegistered();
}

// The second of two clicks comes while the first one's error box is open,
// and does nothing: one refusal, one box.
TEST_F(InstallFailureTest, ASecondClickWhileTheErrorBoxIsOpenDoesNothing) {
  const std::string dir = scratch_ / "Locked";
  const std::string pack_path = dir + "\\" + zpk_;
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(pack_path, "old"));
  TFileHandle lock(
      CreateFileA(pack_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(lock);
  Start(dir + "\\");
  installer_->PressInstall();
  InstallAndExpectRefusal("Cannot create file " + pack_path, ERROR_SHARING_VIOLATION);
  lock.Reset();
  EXPECT_EQ(ReadWholeFile(pack_path), "old");
}

TEST_F(InstallFailureTest, ADirectoryInThePackFilesPlaceIsLeftAlone) {
  const std::string dir = scratch_ / "Clash";
  const std::string pack_path = dir + "\\" + zpk_;
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(pack_path.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(pack_path + "\\inside.txt", "kept"));
  Start(dir + "\\");
  InstallAndExpectRefusal("Cannot create file " + pack_path, ERROR_ACCESS_DENIED);
  EXPECT_EQ(ListNames(dir), std::vector<std::string>{zpk_});
  EXPECT_EQ(ListNames(pack_path), std::vector<std::string>{"inside.txt"});
  EXPECT_EQ(ReadWholeFile(pack_path + "\\inside.txt"), "kept");
  ExpectNothingRegistered();
}

// A file where a directory should be: the directories cannot be created,
// which shows as the pack file that cannot be.
TEST_F(InstallFailureTest, ADirectoryThatCannotBeCreatedShowsAsThePackFileThatCannotBe) {
  const std::string blocker = scratch_ / "Blocked";
  ASSERT_TRUE(WriteWholeFile(blocker, "a file"));
  Start(blocker + "\\Packs\\");
  InstallAndExpectRefusal("Cannot create file " + blocker + "\\Packs\\" + zpk_, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(ReadWholeFile(blocker), "a file");
  EXPECT_EQ(scratch_.Names(), std::vector<std::string>{"Blocked"});
  ExpectNothingRegistered();
}

TEST_F(InstallFailureTest, ADiskThatFillsUpDuringTheCopyKeepsTheOldPackFile) {
  if (!IsSmallScratchDrive("F:\\")) GTEST_SKIP() << "F: is not the small scratch disk of the scratch-drives fixture";
  ScratchDir dir("F:");
  ASSERT_FALSE(dir.Path().empty());
  const std::string pack_path = dir / zpk_;
  const std::string old = PatternBytes(30000, 12);
  ASSERT_TRUE(WriteWholeFile(pack_path, old));
  Start(dir.Path() + "\\");
  InstallAndExpectRefusal("Stream write error", ERROR_DISK_FULL);
  EXPECT_TRUE(ReadWholeFile(pack_path) == old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{zpk_});
  ExpectNothingRegistered();
}

TEST_F(InstallFailureTest, AReadOnlyDiskKeepsTheOldPackFile) {
  if (!IsSmallScratchDrive("G:\\")) GTEST_SKIP() << "G: is not the read-only disk of the scratch-drives fixture";
  // The pack's old file, laid through H:, the same disk writable, alone
  // there: an earlier run's, of another pack, goes.
  for (const std::string& name : ListNames("H:")) DeleteFileA(("H:\\" + name).c_str());
  const std::string pack_path = "G:\\" + zpk_;
  const std::string old = PatternBytes(20000, 13);
  ASSERT_TRUE(WriteWholeFile("H:\\" + zpk_, old));
  ASSERT_TRUE(ReadWholeFile(pack_path) == old) << "G: is not H: read-only";
  ASSERT_FALSE(WriteWholeFile("G:\\probe", "x")) << "G: must refuse writing even to an administrator";
  Start("G:\\\\");
  InstallAndExpectRefusal("Cannot create file " + pack_path, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(ReadWholeFile(pack_path) == old);
  EXPECT_EQ(ListNames("G:"), std::vector<std::string>{zpk_});
  ExpectNothingRegistered();
}

// A volatile product key takes no lasting sub-key: the store cannot create
// "Pack" and, by its design, writes nothing and says nothing.
TEST_F(InstallFailureTest, APackThatCannotBeRegisteredIsNotReportedAsInstalled) {
  {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kProductPath, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const TRegKeyHandle created(key);
  }
  const std::string pack_path = scratch_ / zpk_;
  Start(scratch_.Path() + "\\");
  InstallAndExpectRefusal(RegistrationFailedMessage(pack_path));
  EXPECT_TRUE(ReadWholeFile(pack_path) == installer_bytes_);
  ExpectNothingRegistered();
}

// An empty or blank field names no directory: refused with the stated text
// and why, before anything is created or registered.
TEST_F(InstallFailureTest, AnEmptyOrBlankDirectoryFieldIsRefusedAndSaysWhy) {
  for (const std::string& dir : {std::string(), std::string("   ")}) {
    SCOPED_TRACE("field \"" + dir + "\"");
    DeleteProductKey();
    Start(dir, scratch_.Path());
    if (HasFatalFailure()) return;
    InstallAndExpectRefusal("Unable to create directory\r\nThe directory field is empty.");
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{});
    EXPECT_FALSE(RawKeyExists(kPackKeyPath));
    ExpectNothingRegistered();
  }
}

// No pack file path longer than Windows takes: a game's value far past it
// (the system neither resolves nor expands a text of 32,767 characters or
// more), or one whose pack file would just not fit, is refused as too long
// before anything is created, never a crash or a message of the C++
// library; and the window then installs into a directory that fits.
TEST_F(InstallFailureTest, ADirectoryTooLongForThePackFileIsRefusedAsTooLong) {
  const struct {
    const char* what;
    DWORD type;
    size_t length;
  } cases[] = {
      {"plain, 40 KB", REG_SZ, 40 * 1024},
      {"plain, 32,767 characters", REG_SZ, 32767},
      {"expandable, 32,767 characters", REG_EXPAND_SZ, 32767},
      {"expandable, 40 KB", REG_EXPAND_SZ, 40 * 1024},
      {"plain, 300 characters", REG_SZ, 300},
      // The directory and the pack file's name: 260 characters, one too many.
      {"plain, one character too long for the pack file", REG_SZ, MAX_PATH - zpk_.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = scratch_.Path() + "\\";
    while (dir.size() < c.length) dir += "a\\";
    dir.resize(c.length - 1);
    if (dir.back() == '\\') dir.back() = 'b';
    dir += '\\';
    SetRawValue(kProductPath, "Zorvanel", c.type, StoredString(dir));
    installer_.emplace(pack_.installer, pack_.title);
    ASSERT_TRUE(installer_->WaitForWindow());
    installer_->PressInstall();
    const SeenBox box = installer_->AnswerBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.caption, pack_.title);
    EXPECT_EQ(box.text,
              "Unable to create directory\r\n"
              "The path is too long: the pack file's full path may have at most 259 characters.");
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{});
    ExpectNothingRegistered();

    const std::string fits = scratch_ / "fits";
    installer_->SetDirectoryText(fits + "\\");
    installer_->PressInstall();
    const SeenBox done = installer_->AnswerBox();
    ASSERT_TRUE(done.shown);
    EXPECT_EQ(done.text, "Pack installation finished\r\n" + fits + "\\" + zpk_);
    EXPECT_EQ(installer_->WaitForExit(), 0u);
    EXPECT_TRUE(ReadWholeFile(fits + "\\" + zpk_) == installer_bytes_);
    installer_.reset();
    RemoveTree(fits);
    DeleteProductKey();
  }
}

// A failed install takes away the directories it created, deepest first;
// one that was there before stays.
TEST_F(InstallFailureTest, AFailedInstallRemovesTheDirectoriesItCreated) {
  ASSERT_TRUE(CreateDirectoryA((scratch_ / "old").c_str(), nullptr));
  for (const char* dir : {"games\\CON\\", "new\\nested\\CON\\", "old\\made\\CON\\"}) {
    SCOPED_TRACE(dir);
    Start(scratch_ / dir);
    if (HasFatalFailure()) return;
    installer_->PressInstall();
    const SeenBox box = installer_->AnswerBox();
    ASSERT_TRUE(box.shown);
    const std::string pack_path = scratch_ / dir + zpk_;
    EXPECT_EQ(box.text.substr(0, box.text.find("\r\n")), "Cannot create file " + pack_path);
    EXPECT_NE(box.text.find("\r\n"), std::string::npos) << "the system's reason follows";
    EXPECT_TRUE(installer_->WindowOpen());
    EXPECT_EQ(installer_->CloseWindow(), 0u);
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{"old"});
    EXPECT_EQ(ListNames(scratch_ / "old"), std::vector<std::string>{});
    ExpectNothingRegistered();
  }
}

}  // namespace
