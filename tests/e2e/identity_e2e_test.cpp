// A setup program whose identity resource is missing or damaged never comes
// up under a placeholder name: one error box saying so, then a non-zero
// exit code.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/box_answerer_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tests/support/wine_support_win.h"

namespace {

constexpr DWORD kNoIdentityExitCode = 3;

// A copy of the setup program as the build made it, before packmaker put a
// pack into it, with the bytes as its identity resource, or none when there
// are none.
std::string InstallerWithIdentity(const ScratchDir& dir, const std::string& bytes) {
  const std::string copy = dir / "Setup.exe";
  if (!CopyFileA(SETUP_STUB_PATH, copy.c_str(), FALSE)) return "";
  if (bytes.empty()) return copy;
  HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
  if (!update) return "";
  const bool done = UpdateResourceA(update, RT_RCDATA, "PACKIDENTITY", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                    const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  if (!EndUpdateResourceA(update, !done) || !done) return "";
  return copy;
}

TEST(MissingIdentity, OneErrorBoxAndANonZeroExitCode) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* told;
  };
  const Case cases[] = {
      {"missing", "", "No card pack in this setup program (no PACKIDENTITY resource)."},
      {"number out of range", "ZPKIDENTITY 1\nNumber=0\nTitle=Velmorine\nTitleCyr=\xC2\n",
       "A damaged card pack in this setup program: PACKIDENTITY: Number: not a slot number"},
      {"another format", "[Pack]\nNumber=6\n", "PACKIDENTITY: it does not start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string exe = InstallerWithIdentity(dir, c.bytes);
    ASSERT_NE(exe, "") << "could not write the identity resource";
    ChildProcess app(exe);
    ASSERT_TRUE(app.Started());
    const SeenBox box = AnswerBox(app.Id());
    ASSERT_TRUE(box.shown) << "no error box within " << kBoxTimeout << " ms";
    EXPECT_EQ(box.caption, "Zorvanel card pack setup");
    EXPECT_NE(box.text.find(c.told), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Make it again with packmaker."), std::string::npos) << box.text;
    EXPECT_EQ(app.WaitForExit(kBoxTimeout), kNoIdentityExitCode);
  }
}

}  // namespace
