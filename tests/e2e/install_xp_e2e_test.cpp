// The installer on Windows XP: Wine's per-program Windows version (the
// registry's form of "winecfg -v winxp") makes the test prefix XP for the
// installer, and for a probe that shows the setting takes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/handles_win.h"
#include "platform/module_path.h"
#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tests/support/test_child_win.h"

namespace {

constexpr char kProbeVariable[] = "VELMORINE_XP_PROBE";

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

// Windows XP for the programs of these names, for as long as it lives.
class WindowsXpFor {
 public:
  explicit WindowsXpFor(std::initializer_list<std::string> programs) : programs_(programs) {
    for (const std::string& program : programs_) {
      HKEY created = nullptr;
      if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyOf(program).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                          nullptr) != ERROR_SUCCESS)
        continue;
      const TRegKeyHandle key(created);
      RegSetValueExA(key.Get(), "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("winxp"), 6);
    }
  }
  WindowsXpFor(const WindowsXpFor&) = delete;
  WindowsXpFor& operator=(const WindowsXpFor&) = delete;
  ~WindowsXpFor() {
    for (const std::string& program : programs_) RegDeleteKeyA(HKEY_CURRENT_USER, KeyOf(program).c_str());
  }

 private:
  static std::string KeyOf(const std::string& program) { return "Software\\Wine\\AppDefaults\\" + program; }
  std::vector<std::string> programs_;
};

// Run only as the probe that the test below starts: this program, started
// again, must find itself on XP.
TEST(WindowsXpProbe, FindsWindowsXp) {
  if (!GetEnvironmentVariableA(kProbeVariable, nullptr, 0)) GTEST_SKIP() << "run by the XP test only";
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  ASSERT_TRUE(GetVersionExA(&version));
  EXPECT_EQ(version.dwMajorVersion, 5u);
  EXPECT_EQ(version.dwMinorVersion, 1u);
}

TEST(InstallOnWindowsXpTest, TheInstallerStartsAndInstalls) {
  ProductKeyCleaner cleaner;
  ScratchDir scratch;
  const PackUnderTest pack = PackOfInstaller(InstallerUnderTest());
  ASSERT_FALSE(pack.title.empty());
  const std::string installer_bytes = ReadWholeFile(pack.installer);
  WindowsXpFor xp({FileNameOf(pack.installer), FileNameOf(ApplicationExeName())});
  {
    const TestChildRun probe = RunTestsInChild("WindowsXpProbe.*", {{kProbeVariable, "1"}}, kInstallerStartTimeout);
    ASSERT_TRUE(probe.started);
    ASSERT_EQ(probe.exit_code, 0u) << "the prefix does not make the probe XP";
    ASSERT_EQ(probe.tests_passed, 1) << "the probe did not run";
    ASSERT_EQ(probe.tests_skipped, 0) << "the probe did not run";
  }
  const std::string pack_path = scratch / ("Games\\" + pack.title + ".zpk");
  SetStringValue(kProductPath, "Zorvanel", scratch / "Games\\");
  InstallerDriver installer(pack.installer, pack.title);
  ASSERT_TRUE(installer.WaitForWindow());
  installer.PressInstall();
  const SeenBox box = installer.AnswerBox();
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.text, "Pack installation finished\r\n" + pack_path);
  EXPECT_EQ(installer.WaitForExit(), 0u);
  EXPECT_TRUE(ReadWholeFile(pack_path) == installer_bytes);
  EXPECT_EQ(ReadPackEntries(pack.number).pack.data, StoredString(pack_path));
}

}  // namespace
