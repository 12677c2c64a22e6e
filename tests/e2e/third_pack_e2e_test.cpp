// A third pack made the way an author makes one (tests/packs/third_pack.py:
// an interlaced PNG, a title with ; # $ ' & % and spaces, the native
// packmaker): the Windows packmaker makes the same bytes from the same
// folder, and the installer installs beside the default pack's, each pack
// with its own file and registry values, both read back as the game does.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/console_run_win.h"
#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/product_key_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

const std::string kThirdInstaller = THIRD_PACK_DIR "\\installer.exe";

TEST(ThirdPack, CarriesItsIdentityAndWindowsPackmakerMakesTheSameBytes) {
  const PackUnderTest third = PackOfInstaller(kThirdInstaller);
  EXPECT_EQ(third.number, 77);
  EXPECT_EQ(third.title, "Ice;Fire #1 $'&% x");
  EXPECT_EQ(third.title_cyr, "\xCB\xB8\xE4 \xE8 \xEF\xEB\xE0\xEC\xFF");

  ScratchDir out;
  const ConsoleRun made = RunConsoleProgram(PACKMAKER_EXE_PATH, "\"" THIRD_PACK_DIR "\\pack\" -o \"" + (out / "win.exe") + "\"");
  ASSERT_EQ(made.exit_code, 0u) << made.output;
  EXPECT_TRUE(ReadWholeFile(out / "win.exe") == ReadWholeFile(kThirdInstaller));
  // Nothing but the installer is left behind.
  EXPECT_EQ(out.Names(), std::vector<std::string>{"win.exe"});
}

TEST(ThirdPack, InstallsBesideTheDefaultPack) {
  ProductKeyCleaner cleaner;
  ScratchDir scratch;
  const std::string game_dir = scratch / "Zorvanel\\";
  SetStringValue(kProductPath, "Zorvanel", game_dir);
  const PackUnderTest packs[] = {PacksUnderTest()[0], PackOfInstaller(kThirdInstaller)};
  ASSERT_NE(packs[0].number, packs[1].number);
  for (const PackUnderTest& p : packs) {
    SCOPED_TRACE(p.title);
    InstallerDriver installer(p.installer, p.title);
    ASSERT_TRUE(installer.WaitForWindow());
    EXPECT_EQ(installer.DirectoryText(), game_dir);
    installer.PressInstall();
    const SeenBox box = installer.AnswerBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, "Pack installation finished\r\n" + game_dir + p.title + ".zpk");
    EXPECT_EQ(installer.WaitForExit(), 0u);
  }
  for (const PackUnderTest& p : packs) {
    SCOPED_TRACE(p.title);
    const std::string file = game_dir + p.title + ".zpk";
    EXPECT_TRUE(ReadWholeFile(file) == ReadWholeFile(p.installer));
    const std::string n = std::to_string(p.number);
    EXPECT_EQ(GetRawValue(kPackKeyPath, "Pack" + n).data, StoredString(file));
    EXPECT_EQ(GetRawValue(kPackKeyPath, "Comm" + n).data, StoredString(p.title));
    EXPECT_EQ(GetRawValue(kPackKeyPath, "Cir" + n).data, StoredString(p.title_cyr));
    // The pack file read through the system's own resource loader: its
    // identity is the pack's.
    const PackUnderTest read = PackOfInstaller(file);
    EXPECT_EQ(read.number, p.number);
    EXPECT_EQ(read.title, p.title);
    const ConsoleRun check = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + file + "\"");
    EXPECT_EQ(check.exit_code, 0u) << check.output;
  }
}

}  // namespace
