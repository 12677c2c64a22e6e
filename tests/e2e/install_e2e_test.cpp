// Installing with the real installer, as a user does: the window offers a
// directory, Install writes the pack file and the registry entries, reports
// the path and ends the program; the next start finds the pack installed,
// and the game finds the pack file its values name and reads it through the
// system's loader.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/handles_win.h"
#include "tests/common/shift_jis.h"
#include "tests/support/code_page_win.h"
#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<size_t>(
      MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], static_cast<int>(wide.size()))));
  return wide;
}

// "~zpk", a process id in 8 hex digits, a counter digit: the name an install
// gives its temporary file.
std::string TemporaryFileName(DWORD process_id, unsigned counter) {
  char name[16];
  wsprintfA(name, "~zpk%08lX%X", process_id, counter);
  return name;
}

std::string TempDirectoryText() {
  char buffer[MAX_PATH + 1] = {};
  GetTempPathA(sizeof(buffer), buffer);
  return buffer;
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pack_.title.empty());
    installer_bytes_ = ReadWholeFile(pack_.installer);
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
    EXPECT_EQ(box.caption, pack_.title);
    EXPECT_EQ(box.text, "Pack installation finished\r\n" + pack_path);
    EXPECT_EQ(installer.WaitForExit(), 0u);
  }

  // The pack file is the installer byte for byte, and registered.
  void ExpectInstalledAt(const std::string& pack_path) {
    EXPECT_TRUE(ReadWholeFile(pack_path) == installer_bytes_) << pack_path;
    const PackEntries entries = ReadPackEntries(pack_.number);
    EXPECT_EQ(entries.pack.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(entries.pack.data, StoredString(pack_path));
    EXPECT_EQ(entries.comm.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(entries.comm.data, StoredString(pack_.title));
    EXPECT_EQ(entries.cir.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(entries.cir.data, StoredString(pack_.title_cyr));
    ExpectTheGameReads(entries.pack.data.substr(0, entries.pack.data.find('\0')));
  }

  // The file a Pack<N> value names, opened as the game opens it: the
  // system's loader takes it as a data file and finds there the card sheet
  // and the identity of the pack registered in slot N.
  void ExpectTheGameReads(const std::string& registered) {
    SCOPED_TRACE("the game's reading of " + registered);
    {
      const TModuleHandle file(LoadLibraryExA(registered.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
      ASSERT_TRUE(file) << "error " << GetLastError();
      const HRSRC found = FindResourceA(file.Get(), "PACK", RT_BITMAP);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(SizeofResource(file.Get(), found), 246838u);
      const TBitmapObject sheet(
          static_cast<HBITMAP>(LoadImageA(file.Get(), "PACK", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
      ASSERT_TRUE(sheet);
      BITMAP shape = {};
      GetObjectA(sheet.Get(), sizeof shape, &shape);
      EXPECT_EQ(shape.bmWidth, 639);
      EXPECT_EQ(shape.bmHeight, 384);
      EXPECT_EQ(shape.bmBitsPixel, 8);
    }
    const PackUnderTest read = PackOfInstaller(registered);
    EXPECT_EQ(read.number, pack_.number);
    EXPECT_EQ(read.title, pack_.title);
    EXPECT_EQ(read.title_cyr, pack_.title_cyr);
  }

  // The pack is the one its installer carries: these tests run for any pack.
  const PackUnderTest pack_ = PackOfInstaller(InstallerUnderTest());
  const std::string zpk_ = pack_.title + ".zpk";
  ProductKeyCleaner cleaner_;
  ScratchDir scratch_;
  std::string installer_bytes_;
};

TEST_F(InstallTest, WithoutTheGameInstallsIntoTheTemporaryDirectoryAndTheNextStartShowsItInstalled) {
  const std::string pack_path = TempDirectoryText() + zpk_;
  DeleteFileA(pack_path.c_str());
  {
    InstallerDriver installer(pack_.installer, pack_.title);
    Start(installer);
    EXPECT_EQ(installer.DirectoryText(), TempDirectoryText());
    EXPECT_EQ(installer.InstallCaption(), "Install pack");
    InstallAndExpectSuccess(installer, pack_path);
  }
  ExpectInstalledAt(pack_path);
  EXPECT_FALSE(GetRawValue(kProductPath, "Zorvanel").exists);
  {
    InstallerDriver next(pack_.installer, pack_.title);
    Start(next);
    EXPECT_EQ(next.DirectoryText(), pack_path);
    EXPECT_EQ(next.InstallCaption(), "Reinstall pack");
    EXPECT_EQ(next.CloseWindow(), 0u);
  }
  DeleteFileA(pack_path.c_str());
}

TEST_F(InstallTest, ReinstallReplacesALongerPackFileWhole) {
  const std::string packs = scratch_ / "Packs";
  const std::string pack_path = packs + "\\" + zpk_;
  ASSERT_TRUE(CreateDirectoryA(packs.c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(pack_path, PatternBytes(installer_bytes_.size() + 10000, 3)));
  SetStringValue(kProductPath, "Zorvanel", scratch_ / "Elsewhere\\");
  SetStringValue(kPackKeyPath, "Pack" + std::to_string(pack_.number), pack_path);
  InstallerDriver installer(pack_.installer, pack_.title);
  Start(installer);
  EXPECT_EQ(installer.DirectoryText(), pack_path);
  EXPECT_EQ(installer.InstallCaption(), "Reinstall pack");
  InstallAndExpectSuccess(installer, pack_path);
  ExpectInstalledAt(pack_path);
  EXPECT_EQ(ListNames(packs), std::vector<std::string>{zpk_});
}

// Where a new pack goes: the game's directory the registry holds (empty:
// no game), what the user types over the field (empty: nothing), where the
// pack file lands, and a directory that then holds it alone (empty: none
// checked).
struct Placement {
  std::string game_dir;
  std::string typed;
  std::string pack_path;
  std::string only_in;
  size_t pack_path_length;  // the path's length by construction, 0 when it does not matter
};

struct PlacementCase {
  const char* name;
  // From the scratch directory and the pack file's name.
  Placement (*make)(const std::string& scratch, const std::string& zpk);
};

const PlacementCase kPlacements[] = {
    // The game's directory is offered, and created when missing.
    {"TheGamesDirectory",
     [](const std::string& scratch, const std::string& zpk) {
       const std::string game_dir = scratch + "\\Games\\Zorvanel\\";
       return Placement{game_dir, "", game_dir + zpk, "", 0};
     }},
    // A directory without its final backslash loses its last part.
    {"ATypedDirectoryWithoutTheFinalBackslash",
     [](const std::string& scratch, const std::string& zpk) {
       return Placement{scratch + "\\", scratch + "\\Games\\Zorvanel", scratch + "\\Games\\" + zpk,
                        scratch + "\\Games", 0};
     }},
    // A drive's root as Browse leaves it: the letter, a colon, two
    // backslashes. The pack goes into the root.
    {"ADriveRootWithTwoBackslashes",
     [](const std::string&, const std::string& zpk) { return Placement{"", "C:\\\\", "C:\\" + zpk, "", 0}; }},
    // The temporary file is named by the installer itself, no longer than
    // the pack file's name: a directory as long as the pack file allows
    // takes it, where the system's temporary names need 14 characters more
    // room. MAX_PATH counts the terminating zero.
    {"ADirectoryAsLongAsThePackFileAllows",
     [](const std::string& scratch, const std::string& zpk) {
       std::string dir = scratch;
       const size_t longest = MAX_PATH - 1 - ("\\" + zpk).size();
       // Parts of at most 100 characters; none may be left empty, whatever
       // the scratch directory's length, or the path would hold "\\".
       while (dir.size() < longest) {
         const size_t room = longest - dir.size() - 1;
         size_t part = std::min<size_t>(100, room);
         if (room - part == 1) --part;
         dir += "\\" + std::string(part, 'd');
       }
       return Placement{dir + "\\", "", dir + "\\" + zpk, dir, MAX_PATH - 1};
     }},
};

class InstallPlacementTest : public InstallTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(InstallPlacementTest, InstallsThePackWhereTheDirectorySays) {
  const std::string zpk = zpk_;
  const Placement place = GetParam().make(scratch_.Path(), zpk);
  if (place.pack_path_length) {
    ASSERT_EQ(place.pack_path.size(), place.pack_path_length);
  }
  DeleteFileA(place.pack_path.c_str());
  if (!place.game_dir.empty()) SetStringValue(kProductPath, "Zorvanel", place.game_dir);
  {
    InstallerDriver installer(pack_.installer, pack_.title);
    Start(installer);
    EXPECT_EQ(installer.InstallCaption(), "Install pack");
    if (place.typed.empty()) {
      EXPECT_EQ(installer.DirectoryText(), place.game_dir);
    } else {
      installer.SetDirectoryText(place.typed);
      ASSERT_EQ(installer.DirectoryText(), place.typed);
    }
    InstallAndExpectSuccess(installer, place.pack_path);
  }
  ExpectInstalledAt(place.pack_path);
  if (!place.only_in.empty()) {
    EXPECT_EQ(ListNames(place.only_in), std::vector<std::string>{zpk});
  }
  if (!place.game_dir.empty()) {
    // The game's own value, untouched.
    EXPECT_EQ(GetRawValue(kProductPath, "Zorvanel").data, StoredString(place.game_dir));
  }
  DeleteFileA(place.pack_path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Directories, InstallPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// Two clicks at once: the second comes while the first install's completion
// box is open, and does nothing.
TEST_F(InstallTest, ASecondClickWhileTheInstallRunsDoesNothing) {
  const std::string game_dir = scratch_ / "Games\\";
  SetStringValue(kProductPath, "Zorvanel", game_dir);
  InstallerDriver installer(pack_.installer, pack_.title);
  Start(installer);
  installer.PressInstall();
  InstallAndExpectSuccess(installer, game_dir + zpk_);
  EXPECT_FALSE(installer.AnswerBox(3000).shown) << "one install, one box";
  ExpectInstalledAt(game_dir + zpk_);
}

// Started from a folder whose name the ANSI code page cannot spell, the
// installer still reads itself through that folder's real name.
TEST_F(InstallTest, CopiesItselfFromAFolderWhoseNameTheAnsiCodePageCannotSpell) {
  const std::wstring folder = Wide(scratch_.Path()) + L"\\\x0422\x0435\x0441\x0442\x65E5\x672C";  // Test, Japan
  const std::wstring exe = folder + Wide("\\" + pack_.title + "Setup.exe");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(Wide(pack_.installer).c_str(), exe.c_str(), TRUE));
  const std::string game_dir = scratch_ / "Games\\";
  SetStringValue(kProductPath, "Zorvanel", game_dir);
  {
    // Named relative to the current directory, the program runs under its
    // full, wide path.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    InstallerDriver installer(pack_.title + "Setup.exe", pack_.title);
    SetCurrentDirectoryW(previous);
    Start(installer);
    InstallAndExpectSuccess(installer, game_dir + zpk_);
  }
  ExpectInstalledAt(game_dir + zpk_);
  // The scratch directory's clean-up goes by ANSI names.
  EXPECT_TRUE(DeleteFileW(exe.c_str()));
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
}

// An install ended from outside leaves its temporary file beside the pack
// file. The next install into that directory removes it, and nothing that
// is not certainly one: not a file of a process that still runs, nor a name
// that only looks alike.
TEST_F(InstallTest, TheNextInstallRemovesTheTemporaryFileAKilledInstallLeft) {
  ChildProcess ended("C:\\windows\\system32\\cmd.exe", "/c exit");
  ASSERT_TRUE(ended.Started());
  ASSERT_EQ(ended.WaitForExit(kBoxTimeout), 0u);
  const std::string dir = scratch_ / "Packs";
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  const std::string leftover = TemporaryFileName(ended.Id(), 0);
  const std::vector<std::string> kept = {TemporaryFileName(GetCurrentProcessId(), 3), leftover + ".txt"};
  ASSERT_TRUE(WriteWholeFile(dir + "\\" + leftover, PatternBytes(70000, 5)));
  for (const std::string& name : kept) ASSERT_TRUE(WriteWholeFile(dir + "\\" + name, "kept"));
  SetStringValue(kProductPath, "Zorvanel", dir + "\\");
  InstallerDriver installer(pack_.installer, pack_.title);
  Start(installer);
  InstallAndExpectSuccess(installer, dir + "\\" + zpk_);
  ExpectInstalledAt(dir + "\\" + zpk_);
  std::vector<std::string> expected = kept;
  expected.push_back(zpk_);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListNames(dir), expected);
}

// On a Japanese system (code page 932), into folders whose names' second
// bytes equal a backslash: the pack file lands in the folder named, under
// its own name, and the box and the registry name that full path.
class JapaneseInstallTest : public InstallTest {
 protected:
  void SetUp() override {
    REQUIRE_RUN_FOR_CODE_PAGE(kJapaneseCodePage);
    InstallTest::SetUp();
  }
};

// A folder below the drive's root, gone before and after.
class RootFolder {
 public:
  explicit RootFolder(std::string path) : path_(std::move(path)) { RemoveTree(path_); }
  RootFolder(const RootFolder&) = delete;
  RootFolder& operator=(const RootFolder&) = delete;
  ~RootFolder() { RemoveTree(path_); }

 private:
  std::string path_;
};

TEST_F(JapaneseInstallTest, ThePackFileLandsInTheFolderNamedUnderItsOwnName) {
  const struct {
    const char* top;  // made by the install
    std::string text;  // the field's
    std::string dir;   // where the pack file goes
    std::vector<std::string> in_top;
    bool game_dir;  // the text is the game's directory value, else typed over the field
  } cases[] = {
      {"C:\\" SJIS_GAME, "C:\\" SJIS_GAME "\\" SJIS_TABLE "\\", "C:\\" SJIS_GAME "\\" SJIS_TABLE, {SJIS_TABLE}, false},
      {"C:\\" SJIS_SOFT, "C:\\" SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME "\\",
       "C:\\" SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME, {SJIS_TABLE}, true},
      // Without the final backslash the last part is a file's name.
      {"C:\\" SJIS_GAME, "C:\\" SJIS_GAME "\\" SJIS_TABLE, "C:\\" SJIS_GAME, {zpk_}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + (c.game_dir ? " as the game's directory" : " typed"));
    const RootFolder top(c.top);
    ProductKeyCleaner cleaner;
    const std::string pack_path = c.dir + "\\" + zpk_;
    if (c.game_dir) SetStringValue(kProductPath, "Zorvanel", c.text);
    {
      InstallerDriver installer(pack_.installer, pack_.title);
      Start(installer);
      EXPECT_EQ(installer.InstallCaption(), "Install pack");
      if (c.game_dir) {
        EXPECT_EQ(installer.DirectoryText(), c.text);
      } else {
        installer.SetDirectoryText(c.text);
      }
      InstallAndExpectSuccess(installer, pack_path);
    }
    ExpectInstalledAt(pack_path);
    EXPECT_EQ(ListNames(c.dir), std::vector<std::string>{zpk_});
    EXPECT_EQ(ListNames(c.top), c.in_top);
  }
}

}  // namespace
