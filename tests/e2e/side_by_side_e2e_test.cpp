// Two packs' installers, the default pack's and the pack under test's, one
// after the other into one game directory: each pack file is its own
// installer byte for byte, each slot's registry values are its own, each
// installer's next start shows its own state, reinstalling one leaves the
// other's file and values as they were, and packcheck reads both pack files
// and lists both packs as the game would find them.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/support/console_run_win.h"
#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

// The pack beside the default one: the pack under test, or for the default
// pack itself the next pack the build made.
PackUnderTest SecondPack() {
  const PackUnderTest under_test = PackOfInstaller(InstallerUnderTest());
  if (under_test.number != PacksUnderTest()[0].number || PacksUnderTest().size() < 2) return under_test;
  return PacksUnderTest()[1];
}

struct Slot {
  RawValue pack, comm, cir;
};

Slot ReadSlot(int number) {
  const std::string n = std::to_string(number);
  return {GetRawValue(kPackKeyPath, "Pack" + n), GetRawValue(kPackKeyPath, "Comm" + n),
          GetRawValue(kPackKeyPath, "Cir" + n)};
}

void ExpectSameSlot(const Slot& now, const Slot& before) {
  for (auto [a, b] : {std::pair{&now.pack, &before.pack}, {&now.comm, &before.comm}, {&now.cir, &before.cir}}) {
    EXPECT_EQ(a->exists, b->exists);
    EXPECT_EQ(a->type, b->type);
    EXPECT_EQ(a->data, b->data);
  }
}

class SideBySideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(second_.title.empty());
    if (second_.number == first_.number) GTEST_SKIP() << "only one pack under packs/";
    for (const PackUnderTest* p : {&first_, &second_}) {
      installers_.push_back(ReadWholeFile(p->installer));
      ASSERT_GT(installers_.back().size(), 100000u) << p->installer;
    }
    SetStringValue(kProductPath, "Zorvanel", game_dir_);
  }

  std::string PackPath(const PackUnderTest& p) const { return game_dir_ + p.title + ".zpk"; }
  const std::string& Installer(const PackUnderTest& p) const { return installers_[&p == &first_ ? 0 : 1]; }

  // Starts the pack's installer, checks what it offers, installs.
  void Install(const PackUnderTest& p, const std::string& offered, const char* caption) {
    SCOPED_TRACE(p.title);
    InstallerDriver installer(p.installer, p.title);
    ASSERT_TRUE(installer.WaitForWindow());
    EXPECT_EQ(installer.DirectoryText(), offered);
    EXPECT_EQ(installer.InstallCaption(), caption);
    installer.PressInstall();
    const SeenBox box = installer.AnswerBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.caption, p.title);
    EXPECT_EQ(box.text, "Pack installation finished\r\n" + PackPath(p));
    EXPECT_EQ(installer.WaitForExit(), 0u);
  }

  void ExpectInstalled(const PackUnderTest& p) {
    SCOPED_TRACE(p.title);
    EXPECT_TRUE(ReadWholeFile(PackPath(p)) == Installer(p));
    const Slot slot = ReadSlot(p.number);
    EXPECT_EQ(slot.pack.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(slot.pack.data, StoredString(PackPath(p)));
    EXPECT_EQ(slot.comm.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(slot.comm.data, StoredString(p.title));
    EXPECT_EQ(slot.cir.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(slot.cir.data, StoredString(p.title_cyr));
  }

  void ExpectOffersReinstall(const PackUnderTest& p) {
    SCOPED_TRACE(p.title);
    InstallerDriver next(p.installer, p.title);
    ASSERT_TRUE(next.WaitForWindow());
    EXPECT_EQ(next.DirectoryText(), PackPath(p));
    EXPECT_EQ(next.InstallCaption(), "Reinstall pack");
    EXPECT_EQ(next.CloseWindow(), 0u);
  }

  const PackUnderTest& first_ = PacksUnderTest()[0];
  const PackUnderTest second_ = SecondPack();
  ProductKeyCleaner cleaner_;
  ScratchDir scratch_;
  const std::string game_dir_ = scratch_ / "Zorvanel\\";
  std::vector<std::string> installers_;
};

TEST_F(SideBySideTest, TwoPacksShareTheGameDirectoryAndKeepToTheirOwnFilesAndValues) {
  Install(first_, game_dir_, "Install pack");
  ExpectInstalled(first_);
  const Slot first_slot = ReadSlot(first_.number);
  // The other pack's installer finds its own slot empty.
  Install(second_, game_dir_, "Install pack");
  ExpectInstalled(second_);
  ExpectInstalled(first_);
  ExpectSameSlot(ReadSlot(first_.number), first_slot);
  std::vector<std::string> files = {std::string(first_.title) + ".zpk", std::string(second_.title) + ".zpk"};
  if (files[1] < files[0]) std::swap(files[0], files[1]);
  EXPECT_EQ(ListNames(game_dir_), files);

  ExpectOffersReinstall(first_);
  ExpectOffersReinstall(second_);

  // The game's reading of both pack files, and of the registry.
  ConsoleRun check = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + PackPath(first_) + "\" \"" + PackPath(second_) + "\"");
  EXPECT_EQ(check.exit_code, 0u) << check.output;
  EXPECT_EQ(check.output, PackPath(first_) + ": ok, not signed\r\n" + PackPath(second_) + ": ok, not signed\r\n");
  check = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  EXPECT_EQ(check.exit_code, 0u) << check.output;
  std::string listing;
  const PackUnderTest* by_number[] = {&first_, &second_};
  if (second_.number < first_.number) std::swap(by_number[0], by_number[1]);
  for (const PackUnderTest* p : by_number) {
    const std::string n = std::to_string(p->number);
    listing += "Pack" + n + ": " + p->title + " / " + Utf8OfCyrillic(p->title_cyr) + "\r\n  " + PackPath(*p) +
               ": ok, not signed\r\n    Windows: not signed: Windows shows its publisher as unknown\r\n";
  }
  EXPECT_EQ(check.output, listing);

  // Reinstalling one leaves the other's file and values byte for byte.
  for (const PackUnderTest* p : {&first_, &second_}) {
    const PackUnderTest& other = p == &first_ ? second_ : first_;
    const std::string other_file = ReadWholeFile(PackPath(other));
    const Slot other_slot = ReadSlot(other.number);
    Install(*p, PackPath(*p), "Reinstall pack");
    ExpectInstalled(*p);
    EXPECT_TRUE(ReadWholeFile(PackPath(other)) == other_file) << other.title;
    ExpectSameSlot(ReadSlot(other.number), other_slot);
  }
  EXPECT_EQ(ListNames(game_dir_), files);
}

}  // namespace
