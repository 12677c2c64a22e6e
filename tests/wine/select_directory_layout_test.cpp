// The directory dialog as the user sees it: its caption, size and font, and
// each control's class, text, style and place, read back from the open
// dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/select_directory_win.h"
#include "tests/support/wait_win.h"

namespace {

constexpr DWORD kWaitMs = 60000;

struct Control {
  int id;
  const char* cls;
  const char* text;  // nullptr: what the dialog fills in
  DWORD style;       // besides WS_CHILD | WS_VISIBLE
  RECT units;        // left, top, width, height in dialog units
};

struct SeenControl {
  int id = 0;
  std::string cls;
  std::string text;
  DWORD style = 0;
  RECT pixels = {};
};

struct SeenDialog {
  bool found = false;
  std::string caption;
  DWORD style = 0;
  RECT client = {};
  RECT client_units_in_pixels = {};
  std::string font;
  std::vector<SeenControl> controls;
  std::vector<RECT> expected_pixels;
};

const RECT kClientUnits = {0, 0, 250, 180};

const std::vector<Control>& ExpectedControls(bool editable_name) {
  static const std::vector<Control> editable = {
      {100, "Static", "Directory &Name:", SS_LEFT, {6, 6, 238, 8}},
      {101, "Edit", nullptr, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {6, 16, 238, 12}},
      {102, "Static", nullptr, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, {6, 32, 238, 8}},
      {103, "Static", "&Directories:", SS_LEFT, {6, 46, 117, 8}},
      {104, "ListBox", nullptr, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
       {6, 56, 117, 92}},
      {105, "Static", "Files:", SS_LEFT, {127, 46, 117, 8}},
      {106, "ListBox", nullptr, LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_DISABLED, {127, 56, 117, 92}},
      {107, "Static", "Dri&ves:", SS_LEFT, {6, 152, 117, 8}},
      {108, "ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {6, 162, 117, 90}},
      {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {136, 160, 50, 14}},
      {IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, {194, 160, 50, 14}},
  };
  static const std::vector<Control> read_only = [] {
    std::vector<Control> controls = editable;
    controls[1].style |= ES_READONLY;
    return controls;
  }();
  return editable_name ? editable : read_only;
}

HWND FindDirectoryDialog() { return FindWindowA("#32770", "Select Directory"); }

std::string ClassOf(HWND w) {
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  return cls;
}

std::string TextOf(HWND w) {
  char text[256] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

// Reads the dialog from inside its own loop (a timer of this thread), then
// cancels it.
SeenDialog* g_seen = nullptr;
const std::vector<Control>* g_expected = nullptr;

void CALLBACK ReadTheDialog(HWND, UINT, UINT_PTR id, DWORD) {
  const HWND dialog = FindDirectoryDialog();
  if (!dialog) return;  // not up yet: the timer comes again
  KillTimer(nullptr, id);
  SeenDialog& seen = *g_seen;
  seen.found = true;
  seen.caption = TextOf(dialog);
  seen.style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
  GetClientRect(dialog, &seen.client);
  seen.client_units_in_pixels = kClientUnits;
  MapDialogRect(dialog, &seen.client_units_in_pixels);
  LOGFONTA font = {};
  const HFONT handle = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  if (handle && GetObjectA(handle, sizeof font, &font)) seen.font = font.lfFaceName;
  // Children in window order, which is the tab order.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SeenControl c;
    c.id = GetDlgCtrlID(child);
    c.cls = ClassOf(child);
    c.text = TextOf(child);
    c.style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    GetWindowRect(child, &c.pixels);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.pixels), 2);
    seen.controls.push_back(c);
  }
  // The place and the size are mapped each on its own, as the dialog
  // manager maps them.
  for (const Control& expected : *g_expected) {
    RECT r = expected.units;
    MapDialogRect(dialog, &r);
    seen.expected_pixels.push_back(RECT{r.left, r.top, r.left + r.right, r.top + r.bottom});
  }
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

SeenDialog OpenAndRead(unsigned options) {
  SeenDialog seen;
  g_seen = &seen;
  g_expected = &ExpectedControls((options & sdAllowCreate) != 0);
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, ReadTheDialog);
  // A dialog that never came is cancelled, so the test cannot hang.
  std::atomic<bool> returned{false};
  std::thread guard([&] {
    if (WaitUntil([&] { return returned.load(); }, kWaitMs, "the dialog to return", 50)) return;
    if (const HWND w = FindDirectoryDialog()) PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
  });
  std::string directory = "C:\\";
  EXPECT_FALSE(SelectDirectory(directory, options, 0));
  returned = true;
  guard.join();
  KillTimer(nullptr, timer);
  g_seen = nullptr;
  return seen;
}

void ExpectLayout(const SeenDialog& seen, unsigned options) {
  ASSERT_TRUE(seen.found) << "the dialog did not open";
  EXPECT_EQ(seen.caption, "Select Directory");
  const DWORD dialog_style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  EXPECT_EQ(seen.style & dialog_style, dialog_style);
  EXPECT_EQ(seen.client.right, seen.client_units_in_pixels.right);
  EXPECT_EQ(seen.client.bottom, seen.client_units_in_pixels.bottom);
  // The system's dialog font for the shell, whichever face stands for it.
  EXPECT_NE(seen.font, "System");
  EXPECT_FALSE(seen.font.empty());

  const std::vector<Control>& expected = ExpectedControls((options & sdAllowCreate) != 0);
  ASSERT_EQ(seen.controls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Control& want = expected[i];
    const SeenControl& got = seen.controls[i];
    const std::string where = "control " + std::to_string(want.id);
    EXPECT_EQ(got.id, want.id) << "tab order, at " << where;
    EXPECT_STRCASEEQ(got.cls.c_str(), want.cls) << where;
    if (want.text) {
      EXPECT_EQ(got.text, want.text) << where;
    }
    const DWORD style = want.style | WS_CHILD | WS_VISIBLE;
    // The system adds bits of its own, and takes a border (drawn as an
    // edge instead) and a scroll bar not needed yet; ours are all there.
    const DWORD kept = style & ~static_cast<DWORD>(WS_BORDER | WS_VSCROLL);
    EXPECT_EQ(got.style & kept, kept) << "style of " << where;
    if (want.id == 101) {
      EXPECT_EQ(got.style & ES_READONLY, style & ES_READONLY) << "read-only name";
    }
    const RECT& r = seen.expected_pixels[i];
    EXPECT_EQ(got.pixels.left, r.left) << where;
    EXPECT_EQ(got.pixels.top, r.top) << where;
    EXPECT_EQ(got.pixels.right, r.right) << where;
    // A drop-down list's height is its closed height, not the template's.
    if (want.id != 108) {
      EXPECT_EQ(got.pixels.bottom, r.bottom) << where;
    }
  }
}

TEST(SelectDirectoryLayout, EditableNameWhenDirectoriesMayBeCreated) {
  const unsigned options = sdAllowCreate | sdPerformCreate | sdPrompt;
  ExpectLayout(OpenAndRead(options), options);
}

TEST(SelectDirectoryLayout, ReadOnlyNameOtherwise) { ExpectLayout(OpenAndRead(0), 0); }

}  // namespace
