// packcheck.exe as a player runs it under Windows: pack files checked by
// name, and --installed listing what the game would find in the registry,
// with the Cyrillic names as text and each file's state.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/console_run_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

// Each test gets its own copy of the installer's bytes and builds whole, shortened or altered pack
// files from them in the scratch folder. It then runs packcheck.exe on those files or on registry
// values, and compares the exit code and the printed text.
class PackcheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pack_.title.empty());
    installer_ = ReadWholeFile(pack_.installer);
    // The tests halve these bytes and overwrite the first one, so a failed or short read has to
    // stop the test here.
    ASSERT_GT(installer_.size(), 100000u);
  }
  // The pack the installer carries: these tests run for any pack.
  const PackUnderTest pack_ = PackOfInstaller(InstallerUnderTest());
  ProductKeyCleaner cleaner_;
  ScratchDir scratch_;
  std::string installer_;
};

TEST_F(PackcheckTest, ChecksFilesByNameOneLineEach) {
  const std::string good = scratch_ / "Good.zpk", cut = scratch_ / "Cut.zpk";
  ASSERT_TRUE(WriteWholeFile(good, installer_));
  // The first half keeps the start of the program file, so the verdict is about the length and not
  // about a missing header.
  ASSERT_TRUE(WriteWholeFile(cut, installer_.substr(0, installer_.size() / 2)));
  ConsoleRun run = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + good + "\"");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.output, good + ": ok, not signed\r\n");

  // The / binds tighter than +, so the scratch path is joined before the quotes are added around
  // it.
  run = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + good + "\" \"" + cut + "\" \"" + scratch_ / "Gone.zpk" + "\"");
  EXPECT_EQ(run.exit_code, 1u);
  // Adding 2 keeps the line end in the comparison. With no line end at all, npos + 2 wraps to 1
  // and the one character left fails the test.
  EXPECT_EQ(run.output.substr(0, run.output.find("\r\n") + 2), good + ": ok, not signed\r\n");
  EXPECT_NE(run.output.find(cut + ": the file is cut short: it has "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(scratch_ / "Gone.zpk" + ": no such file\r\n"), std::string::npos) << run.output;

  EXPECT_EQ(RunConsoleProgram(PACKCHECK_EXE_PATH, "").exit_code, 2u);
}

TEST_F(PackcheckTest, InstalledListsEveryRegisteredPackWithItsNamesAndFileState) {
  const std::string n = std::to_string(pack_.number);
  ConsoleRun run = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  EXPECT_EQ(run.exit_code, 0u);
  // This run has to come before the first SetStringValue, while the key does not exist yet.
  EXPECT_EQ(run.output, "No packs are registered (HKEY_LOCAL_MACHINE\\SOFTWARE\\Zorvanel\\Pack is missing).\r\n");

  // A name without its Pack value makes the key exist but registers nothing, hence the different
  // message below.
  SetStringValue(kPackKeyPath, "Comm" + n, pack_.title);
  run = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.output, "No packs are registered (no Pack<N> value in HKEY_LOCAL_MACHINE\\SOFTWARE\\Zorvanel\\Pack).\r\n");

  // The pack's own slot as its install leaves it, beside others in every
  // state; slots of the pack's number are left to it.
  const std::string good = scratch_ / (pack_.title + ".zpk"), broken = scratch_ / "Broken.zpk";
  ASSERT_TRUE(WriteWholeFile(good, installer_));
  std::string changed = installer_;
  // Only the first byte changes, so the length stays right and the missing MZ is the fault
  // reported.
  changed[0] = 'Z';
  ASSERT_TRUE(WriteWholeFile(broken, changed));
  SetStringValue(kPackKeyPath, "Pack" + n, good);
  SetStringValue(kPackKeyPath, "Cir" + n, pack_.title_cyr);
  // The numeric key puts the expected entries in slot order, 3, 12, 40, 2147483647, with the
  // pack's own number among them, whatever order they are written in. Sorted as text, 12 would
  // come before 3.
  std::map<long long, std::string> listed;
  listed[pack_.number] = "Pack" + n + ": " + pack_.title + " / " + Utf8OfCyrillic(pack_.title_cyr) + "\r\n" +
                         "  " + good + ": ok, not signed\r\n" +
                         "    Windows: not signed: Windows shows its publisher as unknown\r\n";
  // Gives 0 when the pack itself has that number, which skips the block: for pack 12, other(12) is
  // 0 and slot 12 keeps the good file.
  auto other = [&](long long number) { return number == pack_.number ? 0 : number; };
  if (const long long k = other(12)) {
    const std::string m = std::to_string(k);
    SetStringValue(kPackKeyPath, "Pack" + m, broken);
    SetStringValue(kPackKeyPath, "Comm" + m, "Broken");
    listed[k] = "Pack" + m + ": Broken / (no Cir" + m + ")\r\n  " + broken +
                ": not a Windows program (no MZ header)\r\n";
  }
  if (const long long k = other(3)) {
    const std::string m = std::to_string(k);
    SetStringValue(kPackKeyPath, "pack" + m, scratch_ / "Gone.zpk");  // names are not case-sensitive
    listed[k] =
        "Pack" + m + ": (no Comm" + m + ") / (no Cir" + m + ")\r\n  " + scratch_ / "Gone.zpk" + ": missing\r\n";
  }
  if (const long long k = other(40)) {
    const std::string m = std::to_string(k);
    // The explicit length 4 keeps the zero bytes, where a plain C string would end after the first
    // byte.
    SetRawValue(kPackKeyPath, "Pack" + m, REG_DWORD, std::string("\x01\0\0\0", 4));
    listed[k] = "Pack" + m + ": (no Comm" + m + ") / (no Cir" + m + ")\r\n  (Pack" + m + " is not text)\r\n";
  }
  // The largest signed 32-bit number is still listed, while one more, 2147483648 below, is not.
  if (const long long k = other(2147483647)) {
    const std::string m = std::to_string(k);
    SetStringValue(kPackKeyPath, "Pack" + m, "");
    listed[k] = "Pack" + m + ": (no Comm" + m + ") / (no Cir" + m + ")\r\n  (Pack" + m + " is empty)\r\n";
  }
  // Not names the game forms from a slot number: left out.
  for (const std::string& name : {"Pack0" + n, std::string("Pack0"), std::string("Pack2147483648"),
                                  std::string("Pack"), "Pack" + n + "x"})
    SetStringValue(kPackKeyPath, name, good);

  run = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  // At most one of the four other slots is skipped, so at least three faulty entries remain for
  // any pack number.
  EXPECT_EQ(run.exit_code, 1u);
  std::string listing;
  for (const auto& entry : listed) listing += entry.second;
  // Comparing the whole output also shows that the malformed names added no line.
  EXPECT_EQ(run.output, listing);
}

}  // namespace
