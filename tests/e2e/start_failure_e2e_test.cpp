// A start that fails: the program start, run in a child process (this
// program started again) whose main window cannot be created, tells the
// user why in the application's error box and ends with a non-zero code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "app/program_start_win.h"
#include "platform/exceptions.h"
#include "platform/module_path.h"
#include "platform/os_error_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/import_patch_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/wine_support_win.h"

namespace {

constexpr char kChildSwitch[] = "--start-without-window";
// The reason the system gives for the window it could not make.
constexpr DWORD kWindowError = ERROR_NOT_ENOUGH_MEMORY;

decltype(&CreateWindowExA) RealCreateWindowExA = nullptr;

// The program's own windows cannot be made; the system's (the boxes among
// them) come as ever.
HWND WINAPI FailOwnWindows(DWORD ex_style, LPCSTR cls, LPCSTR caption, DWORD style, int x, int y, int width,
                           int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (!IS_INTRESOURCE(cls) && std::strcmp(cls, "TSetupWindow") == 0) {
    SetLastError(kWindowError);
    return nullptr;
  }
  return RealCreateWindowExA(ex_style, cls, caption, style, x, y, width, height, parent, menu, instance, param);
}

int RunChild() {
  ImportPatch patch("user32.dll", "CreateWindowExA", &FailOwnWindows);
  if (!patch.Active()) return 100;  // nothing to test: the start would run as ever
  RealCreateWindowExA = patch.Original<std::remove_pointer_t<decltype(&CreateWindowExA)>>();
  // The pack of the installer under test, which the parent expects.
  const PackUnderTest pack = PackOfInstaller(InstallerUnderTest());
  if (pack.title.empty()) return 101;
  return RunInstaller(IdentityRecord{pack.number, pack.title, pack.title_cyr});
}

TEST(StartFailure, AMainWindowThatCannotBeCreatedIsExplainedAndTheExitCodeIsNotZero) {
  const PackUnderTest pack = PackOfInstaller(InstallerUnderTest());
  ASSERT_FALSE(pack.title.empty());
  ChildProcess child(ApplicationExeName(), kChildSwitch);
  ASSERT_TRUE(child.Started());
  const SeenBox box = AnswerBox(child.Id());
  ASSERT_TRUE(box.shown) << "the start failed without a word; exit code " << child.WaitForExit(kBoxTimeout);
  EXPECT_EQ(box.caption, pack.title);
  EXPECT_EQ(box.text, ErrorBoxText(SysErrorMessage(kWindowError)));
  EXPECT_TRUE(box.closed);
  EXPECT_EQ(child.WaitForExit(kBoxTimeout), static_cast<DWORD>(kStartFailedExitCode));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kChildSwitch) == 0) return RunChild();
  testing::InitGoogleTest(&argc, argv);
  // As the other Wine tests' main: gtest's own thread starts in a quiet process.
  { testing::ScopedTrace early(__FILE__, __LINE__, "gtest's watcher for the main thread"); }
  return RUN_ALL_TESTS();
}
