// The install ended at every call in turn: a child process (this program
// started again) runs the install and is ended by TerminateProcess just
// before call k, on a first install and on a reinstall over an older pack
// file. Afterwards: the old pack file (or none) or the complete new one, at
// most one file of ours beside it, a registry that names only a complete
// pack file, and a next install that succeeds and leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/module_path.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/fault_injection_win.h"
#include "tests/support/install_sweep_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/wine_support_win.h"

namespace {

constexpr char kChildSwitch[] = "--install-ended-at";
constexpr DWORD kChildTimeout = 120000;

// The child: the install of that case below root, ended at call `at`. Its
// exit code is the number of calls made when it was not ended.
int RunChild(const std::string& case_name, const std::string& root, int at) {
  const SweepCase sweep_case = case_name == "reinstall" ? SweepCase::Reinstall : SweepCase::FirstInstall;
  // The parent's installer: the child inherits the variable that names it.
  const PackUnderTest pack = PackOfInstaller(InstallerUnderTest());
  const std::string directory_text = SweepLayout(root, sweep_case, std::string(), pack).DirectoryText();
  FaultInjector injector;
  injector.SetExeStandIn(pack.installer);
  BoxWatcher boxes;
  InstallerWindow window(pack);
  window.SetDirectoryText(directory_text);
  injector.Arm(Fault::Crash, at);
  window.ClickInstall();
  injector.Disarm();
  return injector.Count();
}

class InstallCrashSweep : public InstallSweepTest {
 protected:
  void SetUp() override { Prepare(InstallerUnderTest()); }

  // An undisturbed install in this process on what the child left.
  std::string InstallAgain() {
    InstallerWindow window(pack_);
    window.SetDirectoryText(layout_->DirectoryText());
    const RunReport report = Install(window);
    if (!report.finished) return "not finished: \"" + report.error + "\"";
    if (!report.error.empty()) return "finished, and said \"" + report.error + "\" as well";
    return std::string();
  }

  // The install in a child, ended at call `at`; the child's exit code.
  DWORD InstallInChild(int at) {
    // A root without a final backslash, which would take the quote with it.
    ChildProcess child(ApplicationExeName(), std::string(kChildSwitch) + " " +
                                                 (GetParam() == SweepCase::Reinstall ? "reinstall" : "first") +
                                                 " \"" + scratch_.Path() + "\" " + std::to_string(at));
    if (!child.Started()) return 0;
    return child.WaitForExit(kChildTimeout);
  }
};

TEST_P(InstallCrashSweep, EndedAtEveryCallLeavesOldOrNewAndTheNextInstallMendsIt) {
  SweepLayout& layout = *layout_;
  // Not ended at all, the child makes the same calls as this process.
  layout.LayOut();
  ASSERT_EQ(InstallInChild(CallCount() + 1), static_cast<DWORD>(CallCount()));
  EXPECT_EQ(JoinProblems(layout.CheckComplete()), "");

  for (int k = 1; k <= CallCount(); ++k) {
    const std::string where = Where("ended before", k);
    layout.LayOut();
    ASSERT_EQ(InstallInChild(k), kInjectedCrashExitCode) << where;
    EXPECT_EQ(JoinProblems(layout.CheckAfterCrash()), "") << where;

    EXPECT_EQ(InstallAgain(), "") << where << ", the next install";
    EXPECT_EQ(JoinProblems(layout.CheckComplete()), "") << where << ", after the next install";
  }
  std::printf("%s: %d calls per install; %d ended installs; %.1f s\n", SweepCaseName(GetParam()), CallCount(),
              CallCount(), Seconds());
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallCrashSweep, ::testing::Values(SweepCase::FirstInstall, SweepCase::Reinstall),
                         SweepCaseTestName);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], kChildSwitch) == 0) return RunChild(argv[2], argv[3], std::atoi(argv[4]));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
