// The real installer driven by keys, as a person without a mouse uses it:
// Enter presses the focused button from the start, and once the directory
// dialog closes, however it closes, the keys reach the control that had
// the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "tests/support/installer_driver_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/product_key_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tests/support/wait_win.h"

namespace {

constexpr DWORD kFocusTimeout = 30000;

// The window with the keyboard focus in the thread that runs window.
HWND FocusIn(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// Waits until the focus in window's thread is on expected; where it is then.
HWND WaitForFocus(HWND window, HWND expected) {
  HWND focus = nullptr;
  (void)WaitUntil(
      [&] {
        focus = FocusIn(window);
        return focus == expected;
      },
      kFocusTimeout, "the focus");
  return focus;
}

std::string Describe(HWND window) {
  if (!window) return "nothing";
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof cls);
  return std::string(cls) + " \"" + WindowText(window) + "\"";
}

// A key as the keyboard gives it to the window with the focus.
void Key(HWND target, WPARAM key, UINT down = WM_KEYDOWN, LPARAM flags = 0) {
  PostMessageA(target, down, key, flags | 1);
  PostMessageA(target, down + 1, key, flags | 0xC0000001);
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installer_.WaitForWindow());
    window_ = installer_.Window();
    install_ = FindDescendant(window_, "Button", "Install pack");
    browse_ = FindDescendant(window_, "Button", "Browse..");
    ASSERT_NE(install_, nullptr);
    ASSERT_NE(browse_, nullptr);
    installer_.SetDirectoryText(scratch_.Path() + "\\");
  }

  // Enter on the focused Install button installs into the scratch folder
  // and ends the program.
  void ExpectEnterInstalls() {
    Key(install_, VK_RETURN);
    const SeenBox box = installer_.AnswerBox();
    ASSERT_TRUE(box.shown) << "Enter on \"Install pack\" did nothing";
    EXPECT_EQ(box.text, "Pack installation finished\r\n" + (scratch_ / (pack_.title + ".zpk")));
    EXPECT_EQ(installer_.WaitForExit(), 0u);
  }

  ProductKeyCleaner cleaner_;
  ScratchDir scratch_;
  const PackUnderTest pack_ = PackOfInstaller(InstallerUnderTest());
  InstallerDriver installer_{pack_.installer, pack_.title};
  HWND window_ = nullptr;
  HWND install_ = nullptr;
  HWND browse_ = nullptr;
};

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonRightAfterTheStart) {
  ASSERT_EQ(WaitForFocus(window_, install_), install_) << Describe(FocusIn(window_));
  ExpectEnterInstalls();
}

// A click on Browse gives it the focus; every way of closing the dialog
// gives the focus back to it, where Enter opens the dialog again. Tab then
// goes on to Install, and Enter installs.
TEST_F(KeyboardTest, TheFocusComesBackWhicheverWayTheDirectoryDialogCloses) {
  struct Closer {
    const char* what;
    std::function<void(HWND dialog)> close;
  } closers[] = {
      {"OK", [](HWND dialog) { PressDialogButton(dialog, IDOK); }},
      {"Cancel", [](HWND dialog) { PressDialogButton(dialog, IDCANCEL); }},
      {"Esc", [](HWND dialog) { Key(FocusIn(dialog), VK_ESCAPE); }},
      {"Alt+F4", [](HWND dialog) { Key(FocusIn(dialog), VK_F4, WM_SYSKEYDOWN, KF_ALTDOWN << 16); }},
  };
  DWORD process = 0;
  GetWindowThreadProcessId(window_, &process);
  PostMessageA(browse_, BM_CLICK, 0, 0);
  for (const Closer& closer : closers) {
    const HWND dialog = WaitForDialog(process, "Select Directory", kBoxTimeout);
    ASSERT_NE(dialog, nullptr) << "no directory dialog before " << closer.what;
    const HWND name = FindWindowExA(dialog, nullptr, "Edit", nullptr);
    ASSERT_EQ(WaitForFocus(dialog, name), name) << "the dialog's name field never had the focus";
    closer.close(dialog);
    ASSERT_TRUE(WaitUntilGone(dialog)) << closer.what << " left the dialog open";
    const HWND focus = WaitForFocus(window_, browse_);
    ASSERT_EQ(focus, browse_) << "after " << closer.what << " the focus is on " << Describe(focus);
    if (&closer != std::end(closers) - 1) Key(browse_, VK_RETURN);  // opens it again
  }
  EXPECT_EQ(installer_.DirectoryText(), scratch_.Path() + "\\");
  Key(browse_, VK_TAB);
  const HWND focus = WaitForFocus(window_, install_);
  ASSERT_EQ(focus, install_) << "Tab went to " << Describe(focus);
  ExpectEnterInstalls();
}

// Browse at the window: OK puts the chosen directory and one backslash in
// the field, a drive root with its own backslash too; Cancel after typing
// another name leaves the field as it was.
TEST_F(KeyboardTest, BrowsePutsTheChosenDirectoryInTheField) {
  const std::string chosen = scratch_ / "chosen";
  ASSERT_TRUE(CreateDirectoryA(chosen.c_str(), nullptr));
  struct Choice {
    const char* what;
    std::string typed;
    int button;
    std::string field;  // afterwards
  } choices[] = {
      {"OK on a directory", chosen, IDOK, chosen + "\\"},
      {"OK on a drive root", "C:\\", IDOK, "C:\\\\"},
      {"Cancel", scratch_.Path(), IDCANCEL, "C:\\\\"},
  };
  DWORD process = 0;
  GetWindowThreadProcessId(window_, &process);
  for (const Choice& choice : choices) {
    PostMessageA(browse_, BM_CLICK, 0, 0);
    const HWND dialog = WaitForDialog(process, "Select Directory", kBoxTimeout);
    ASSERT_NE(dialog, nullptr) << "no directory dialog for " << choice.what;
    const HWND name = FindWindowExA(dialog, nullptr, "Edit", nullptr);
    ASSERT_NE(name, nullptr) << "the dialog has no name field";
    SetWindowTextA(name, choice.typed.c_str());
    PressDialogButton(dialog, choice.button);
    ASSERT_TRUE(WaitUntilGone(dialog)) << choice.what << " left the dialog open";
    EXPECT_EQ(installer_.DirectoryText(), choice.field) << choice.what;
  }
}

}  // namespace
