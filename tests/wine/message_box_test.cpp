// Message boxes: found from a second thread, read, and closed by the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/application_win.h"
#include "tests/support/wine_support_win.h"
#include "text/dictionary.h"
#include "text/message_box_win.h"
#include "text/text_module.h"

namespace {

struct SeenBox {
  bool found = false;
  std::string caption, text;
  int cursor = 12345;  // the application's cursor while the box was open
  bool info_icon = false;
  bool only_ok = false;
};

// The icon static of a box holds the shared stock icon it shows.
BOOL CALLBACK FindInfoIcon(HWND child, LPARAM out) {
  HICON info = LoadIconA(nullptr, IDI_INFORMATION);
  if (reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) == info) {
    *reinterpret_cast<bool*>(out) = true;
    return FALSE;
  }
  return TRUE;
}

// Runs call on this thread while a second thread waits for the box it
// shows, records it and presses the button.
SeenBox ShowAndAnswer(const std::function<void()>& call, int button = IDOK,
                      DWORD timeout_ms = 20000) {
  SeenBox seen;
  std::thread answerer([&] {
    HWND box = WaitForDialog(GetCurrentProcessId(), "", timeout_ms);
    if (!box) return;
    seen.found = true;
    seen.cursor = Screen->Cursor();
    seen.caption = WindowText(box);
    seen.text = DialogText(box);
    EnumChildWindows(box, FindInfoIcon, reinterpret_cast<LPARAM>(&seen.info_icon));
    seen.only_ok = GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDYES);
    PressDialogButton(box, button);
    for (int i = 0; i < 200 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(25);
  });
  call();
  answerer.join();
  return seen;
}

class MessageBoxes : public testing::Test {
 protected:
  void SetUp() override {
    app_.SetTitle("Velmorine");
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    dict_path_ = std::string(temp) + "message_box_test_" + std::to_string(GetCurrentProcessId()) + ".dic";
    std::ofstream(dict_path_, std::ios::binary | std::ios::trunc)
        << "[Common]\r\nRegistry error 1=Key % was left open.|Opening:\r\n";
    Dictionary->SetDictFileName(dict_path_);
  }
  void TearDown() override { DeleteFileA(dict_path_.c_str()); }

  TApplication app_;
  TextModule text_;
  std::string dict_path_;
};

TEST_F(MessageBoxes, InfoMessageShowsTheComposedTextWithTheInformationIcon) {
  const std::string tmpl = "Registry error 1", path = "Software\\Zorvanel\\Pack", key = "Pack";
  SeenBox seen = ShowAndAnswer([&] { ShowInfoMessage({ArgStr(tmpl), ArgStr(path), ArgStr(key)}); });
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "Key Software\\Zorvanel\\Pack was left open.\r\nOpening:\r\nPack");
  EXPECT_TRUE(seen.info_icon);
  EXPECT_TRUE(seen.only_ok);
}

TEST_F(MessageBoxes, CursorIsDefaultWhileTheBoxIsOpenAndRestoredAfter) {
  const std::string tmpl = "Registry error 2", key = "Pack";
  for (int before : {crHourGlass, crArrow, crDefault}) {
    Screen->SetCursor(before);
    SeenBox seen = ShowAndAnswer([&] { ShowInfoMessage({ArgStr(tmpl), ArgStr(key)}); });
    ASSERT_TRUE(seen.found) << before;
    EXPECT_EQ(seen.text, "Registry error 2\r\nPack");
    EXPECT_EQ(seen.cursor, crDefault) << before;
    EXPECT_EQ(Screen->Cursor(), before);
  }
  Screen->SetCursor(crDefault);
}

TEST_F(MessageBoxes, KeepCursorPassesFlagsAndReturnsTheButton) {
  int result = 0;
  Screen->SetCursor(crHourGlass);
  SeenBox seen = ShowAndAnswer([&] { result = MessageBoxKeepCursor("Go on?", MB_YESNO); }, IDNO);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "Go on?");
  EXPECT_EQ(result, IDNO);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Screen->SetCursor(crDefault);
}

TEST_F(MessageBoxes, CurrentExceptionIsShownInTheErrorBoxAndNotRaisedAgain) {
  SeenBox seen = ShowAndAnswer([] {
    try {
      throw std::runtime_error("Disk full");
    } catch (...) {
      ShowCurrentException();
    }
  });
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.caption, "Velmorine");
  EXPECT_EQ(seen.text, "Disk full.");
}

TEST_F(MessageBoxes, OutsideAHandlerItOnlyBeeps) {
  try {
    throw std::runtime_error("handled and gone");
  } catch (...) {
  }
  SeenBox seen = ShowAndAnswer([] { ShowCurrentException(); }, IDOK, 1500);
  EXPECT_FALSE(seen.found);
}

}  // namespace
