// packcheck.exe as a player runs it under Windows: pack files checked by
// name, and --installed listing what the game would find in the registry,
// with the Cyrillic names as text and each file's state.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/console_run_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

class PackcheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_ = ReadWholeFile(VELMORINE_EXE_PATH);
    ASSERT_GT(installer_.size(), 100000u);
  }
  ProductKeyCleaner cleaner_;
  ScratchDir scratch_;
  std::string installer_;
};

TEST_F(PackcheckTest, ChecksFilesByNameOneLineEach) {
  const std::string good = scratch_ / "Good.zpk", cut = scratch_ / "Cut.zpk";
  ASSERT_TRUE(WriteWholeFile(good, installer_));
  ASSERT_TRUE(WriteWholeFile(cut, installer_.substr(0, installer_.size() / 2)));
  ConsoleRun run = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + good + "\"");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.output, good + ": ok, not signed\r\n");

  run = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + good + "\" \"" + cut + "\" \"" + scratch_ / "Gone.zpk" + "\"");
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_EQ(run.output.substr(0, run.output.find("\r\n") + 2), good + ": ok, not signed\r\n");
  EXPECT_NE(run.output.find(cut + ": the file is cut short: it has "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(scratch_ / "Gone.zpk" + ": no such file\r\n"), std::string::npos) << run.output;

  EXPECT_EQ(RunConsoleProgram(PACKCHECK_EXE_PATH, "").exit_code, 2u);
}

TEST_F(PackcheckTest, InstalledListsEveryRegisteredPackWithItsNamesAndFileState) {
  ConsoleRun run = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.output, "No packs are registered (HKEY_LOCAL_MACHINE\\SOFTWARE\\Zorvanel\\Pack is missing).\r\n");

  SetStringValue(kPackKeyPath, "Comm6", "Velmorine");
  run = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.output, "No packs are registered (no Pack<N> value in HKEY_LOCAL_MACHINE\\SOFTWARE\\Zorvanel\\Pack).\r\n");

  const std::string good = scratch_ / "Velmorine.zpk", broken = scratch_ / "Broken.zpk";
  ASSERT_TRUE(WriteWholeFile(good, installer_));
  std::string changed = installer_;
  changed[0] = 'Z';
  ASSERT_TRUE(WriteWholeFile(broken, changed));
  SetStringValue(kPackKeyPath, "Pack6", good);
  SetStringValue(kPackKeyPath, "Cir6", "\xC2\xE5\xEB\xEC\xEE\xF0\xE0");
  SetStringValue(kPackKeyPath, "Pack12", broken);
  SetStringValue(kPackKeyPath, "Comm12", "Broken");
  SetStringValue(kPackKeyPath, "pack3", scratch_ / "Gone.zpk");  // names are not case-sensitive
  SetRawValue(kPackKeyPath, "Pack40", REG_DWORD, std::string("\x01\0\0\0", 4));
  SetStringValue(kPackKeyPath, "Pack2147483647", "");
  // Not names the game forms from a slot number: left out.
  SetStringValue(kPackKeyPath, "Pack06", good);
  SetStringValue(kPackKeyPath, "Pack0", good);
  SetStringValue(kPackKeyPath, "Pack2147483648", good);
  SetStringValue(kPackKeyPath, "Pack", good);
  SetStringValue(kPackKeyPath, "Pack6x", good);

  run = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_EQ(run.output,
            "Pack3: (no Comm3) / (no Cir3)\r\n"
            "  " + scratch_ / "Gone.zpk" + ": missing\r\n"
            "Pack6: Velmorine / \xD0\x92\xD0\xB5\xD0\xBB\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB0\r\n"
            "  " + good + ": ok, not signed\r\n"
            "    Windows: not signed: Windows shows its publisher as unknown\r\n"
            "Pack12: Broken / (no Cir12)\r\n"
            "  " + broken + ": not a Windows program (no MZ header)\r\n"
            "Pack40: (no Comm40) / (no Cir40)\r\n"
            "  (Pack40 is not text)\r\n"
            "Pack2147483647: (no Comm2147483647) / (no Cir2147483647)\r\n"
            "  (Pack2147483647 is empty)\r\n");
}

}  // namespace
