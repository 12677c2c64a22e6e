// Every file and registry call of an install fails in turn, with the error
// the system gives for it in life, on a first install and on a reinstall
// over an older pack file. After each: the old pack file (or none) or the
// complete new one, nothing of ours left beside it, the registry as before
// or complete, an error box that says what failed and never a false
// "Pack installation finished", and the window still open for a second
// install that then succeeds. Then each write is acknowledged and lost
// in turn, which only the check of the copy against its source can see.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/install_sweep_win.h"
#include "tests/support/packs_under_test_win.h"

namespace {

std::string BoxTexts(const RunReport& report) {
  std::string texts;
  for (const SeenBox& box : report.boxes) texts += "[" + box.text.substr(0, 120) + "] ";
  return texts;
}

class InstallFaultSweep : public InstallSweepTest {
 protected:
  // The installer ZPK_INSTALLER_UNDER_TEST names (the build runs the first
  // install again on a signed one), else the default pack's.
  void SetUp() override { Prepare(InstallerUnderTest()); }

  // The install on a fresh layout with call k disturbed, and everything
  // checked that must hold afterwards; true when it finished all the same.
  bool InstallDisturbed(Fault fault, int k) {
    SweepLayout& layout = *layout_;
    const std::string where = Where(fault == Fault::LoseWrite ? "lost" : "failing", k);
    layout.LayOut();
    InstallerWindow window(pack_);
    window.SetDirectoryText(layout.DirectoryText());
    const RunReport report = Install(window, fault, k);
    // One click, one box: the completion or the error alone, never a
    // report of a key that our own clean-up found left open.
    EXPECT_EQ(report.boxes.size(), 1u) << where << ": " << BoxTexts(report);
    EXPECT_TRUE(injector_.Fired()) << where << ": the install made fewer calls this time";
    if (!injector_.Fired()) return false;
    EXPECT_EQ(injector_.Calls()[k - 1].function, calls_[k - 1].function) << where << ": another call came there";

    if (report.finished) {
      // A failure the install could not notice or got round: then
      // everything must be complete, and no error shown beside it.
      EXPECT_EQ(report.completion, "Pack installation finished\r\n" + layout.PackPath()) << where;
      EXPECT_EQ(report.error, "") << where;
      EXPECT_EQ(JoinProblems(layout.CheckComplete()), "") << where;
      std::printf("  %s -> finished\n", where.c_str());
      return true;
    }
    EXPECT_TRUE(report.error_box_clear) << where << ": the user saw \"" << report.error << "\"";
    EXPECT_TRUE(window.Open()) << where;
    EXPECT_EQ(JoinProblems(layout.CheckAfterFailure()), "") << where;
    std::printf("  %s -> \"%s\"\n", where.c_str(), report.error.substr(0, report.error.find('\r')).c_str());

    // The user tries again, undisturbed.
    const RunReport again = Install(window);
    EXPECT_TRUE(again.finished) << where << ": the second install said \"" << again.error << "\"";
    EXPECT_EQ(JoinProblems(layout.CheckComplete()), "") << where << ", after the second install";
    return false;
  }
};

TEST_P(InstallFaultSweep, EveryCallFailingInTurnLosesNothing) {
  int refused = 0, finished_anyway = 0, lost_writes = 0;
  for (int k = 1; k <= CallCount(); ++k) {
    if (InstallDisturbed(Fault::Fail, k)) ++finished_anyway;
    else ++refused;
  }
  // The copy is checked against the source: a write that was acknowledged
  // and not kept must not reach the pack file's place either.
  for (int k = 1; k <= CallCount(); ++k) {
    if (calls_[k - 1].function != "WriteFile") continue;
    ++lost_writes;
    EXPECT_FALSE(InstallDisturbed(Fault::LoseWrite, k)) << "a lost write went unnoticed";
  }
  std::printf("%s: %d calls per install; %d failures refused, %d got round; %d lost writes; %.1f s\n",
              SweepCaseName(GetParam()), CallCount(), refused, finished_anyway, lost_writes, Seconds());
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallFaultSweep, ::testing::Values(SweepCase::FirstInstall, SweepCase::Reinstall),
                         SweepCaseTestName);

}  // namespace
