// The main window as created: every control read back from the real
// windows, the title steps, centring on real resizes and the closing paths.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "identity/pack_identity.h"
#include "platform/application_win.h"
#include "platform/temp_directory_win.h"
#include "store/store_module_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/wait_win.h"
#include "tests/support/wine_support_win.h"
#include "text/text_module.h"
#include "ui/main_form_win.h"

namespace {

// Builds the main form through the application object, with the pack's number and titles already
// in the globals, and then asks Windows itself for bounds, styles, fonts and text. The helpers
// walk the current thread's windows, so they see what the form, its controls and the error sink
// made. The fixture is built anew for each test, and its Pump notes whether a quit came by. Tests
// that resize or close the form show it and pump first.
TRect ParentRelative(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // A RECT is laid out as two POINTs, hence the cast and the count of 2: both corners move from
  // screen to the parent's client coordinates in one call.
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return TRect{r.left, r.top, r.right, r.bottom};
}

// The font handle stays the control's, so it is not deleted here. A control with no font set
// answers null, GetObjectA then fills nothing, and the zeroed result has an empty face that
// matches no expected row.
LOGFONTA FontOf(HWND hwnd) {
  LOGFONTA lf = {};
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  GetObjectA(font, sizeof(lf), &lf);
  return lf;
}

// Every window of this thread: the top-level ones with their children at
// any depth, and the message-only ones.
BOOL CALLBACK AddWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> WindowsOfThisThread() {
  std::vector<HWND> windows;
  const WNDENUMPROC add = AddWindow;
  EnumThreadWindows(GetCurrentThreadId(), add, reinterpret_cast<LPARAM>(&windows));
  // The count of top-level windows is taken before the loop because the children go into the same
  // vector. EnumChildWindows already reaches any depth, so walking the added children as well
  // would list their descendants twice.
  for (size_t i = 0, tops = windows.size(); i < tops; ++i)
    EnumChildWindows(windows[i], add, reinterpret_cast<LPARAM>(&windows));
  // EnumThreadWindows does not report message-only windows. This search steps through those of
  // every process, each call going on after the window found last, so the thread id has to be
  // checked.
  for (HWND w = nullptr; (w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr)) != nullptr;)
    if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) windows.push_back(w);
  return windows;
}

// The classes this program registered, by the windows made of them.
std::set<std::string> OwnWindowClasses() {
  std::set<std::string> classes;
  for (HWND w : WindowsOfThisThread()) {
    // A class belongs to the module that registered it. "Button" and "Edit" come from a system
    // library and are skipped; only classes registered by the executable pass.
    if (GetClassLongPtrA(w, GCLP_HMODULE) != reinterpret_cast<ULONG_PTR>(GetModuleHandleA(nullptr))) continue;
    char name[256] = "";
    GetClassNameA(w, name, sizeof name);
    classes.insert(name);
  }
  return classes;
}

BOOL CALLBACK AddPropertyName(HWND, LPSTR name, HANDLE, ULONG_PTR names) {
  // A property can be named by an atom instead of a string. Its "pointer" is then a small number,
  // and inserting it as text would read from that address.
  if (!IS_INTRESOURCE(name)) reinterpret_cast<std::set<std::string>*>(names)->insert(name);
  return TRUE;
}

// The names of the window properties on this thread's windows.
std::set<std::string> WindowPropertyNames() {
  std::set<std::string> names;
  for (HWND w : WindowsOfThisThread()) EnumPropsExA(w, AddPropertyName, reinterpret_cast<LPARAM>(&names));
  return names;
}

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here keeps the test body from running, but TearDown still runs, with no
    // form created and form_ null.
    ASSERT_FALSE(pack_.title.empty());
    // These globals are set before CreateForm because the tests expect the new form to carry this
    // pack's title from the start.
    PackNumber = pack_.number;
    PackTitle = pack_.title;
    PackTitleCyr = pack_.title_cyr;
    app_.Initialize();
    app_.CreateForm(Form1);
    form_ = Form1;
  }
  // Runs before the fixture's members are destroyed, so the forms go while the application, text
  // and store objects still exist.
  void TearDown() override { app_.DestroyForms(); }

  // Lets the window handle what is waiting, without ending on WM_QUIT.
  void Pump() {
    // The flag is only ever set, so a quit met in one Pump is still known after later ones.
    if (PumpMessages()) quit_seen_ = true;
  }

  // Takes the size of the client area and works out the outer size from the window's present
  // styles, so tests can state the numbers the layout sees. The window is first put in its normal
  // state, as a minimised one has no useful client area.
  void ResizeClient(int width, int height) {
    SetWindowState(TWindowState::Normal);
    RECT r = {0, 0, width, height};
    AdjustWindowRectEx(&r, GetWindowLongA(form_->Handle(), GWL_STYLE), FALSE,
                       GetWindowLongA(form_->Handle(), GWL_EXSTYLE));
    // AdjustWindowRectEx grows the rectangle outward and left and top become negative, so the
    // outer size is right - left and not right alone. The zero position is ignored because of
    // SWP_NOMOVE.
    SetWindowPos(form_->Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }
  void SetWindowState(TWindowState s) {
    form_->SetWindowState(s);
    Pump();
  }

  const PackUnderTest pack_ = PackOfInstaller(InstallerUnderTest());
  TApplication app_;
  TextModule text_;
  // Built from app_, so it must stay declared after it; members are destroyed in reverse order.
  StoreModule store_{app_.Errors()};
  TForm1* form_ = nullptr;
  bool quit_seen_ = false;
};

TEST_F(MainFormTest, WindowedControlsHaveTheirLayoutBoundsParentsAndStyles) {
  struct Row {
    TWinControl* control;
    HWND parent;
    TRect bounds;
    const char* cls;
    // Null means the text is not compared: DirN shows a directory that depends on the machine and
    // has a test of its own.
    const char* text;
    bool tab_stop;
  };
  // Bounds count from the parent's client corner. Panel2 keeps 7 pixels on each side of the 513 by
  // 201 Panel1: 513 - 7 = 506 and 201 - 7 = 194.
  const Row rows[] = {
      {form_->Panel2, form_->Panel1->Handle(), {7, 7, 506, 194}, "TSetupWindow", "", false},
      {form_->Panel3, form_->Panel2->Handle(), {1, 1, 498, 41}, "TSetupWindow", "", false},
      {form_->btInstall, form_->Panel2->Handle(), {8, 148, 137, 181}, "Button", "Install pack", true},
      {form_->Button2, form_->Panel2->Handle(), {364, 148, 493, 181}, "Button", "Exit", true},
      {form_->DirN, form_->Panel2->Handle(), {12, 114, 421, 138}, "Edit", nullptr, true},
      {form_->Button3, form_->Panel2->Handle(), {426, 114, 491, 138}, "Button", "Browse..", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control->Name());
    HWND h = row.control->Handle();
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(GetParent(h), row.parent);
    EXPECT_EQ(ParentRelative(h), row.bounds);
    char cls[64] = {};
    GetClassNameA(h, cls, sizeof(cls));
    EXPECT_STREQ(cls, row.cls);
    if (row.text) {
      EXPECT_EQ(WindowText(h), row.text);
    }
    EXPECT_EQ((GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP) != 0, row.tab_stop);
  }
  EXPECT_EQ(GetParent(form_->Panel1->Handle()), form_->Handle());
  // Only the size of Panel1 is fixed. Its position follows the client size and is checked by the
  // centring tests.
  RECT panel1;
  GetWindowRect(form_->Panel1->Handle(), &panel1);
  EXPECT_EQ(panel1.right - panel1.left, 513);
  EXPECT_EQ(panel1.bottom - panel1.top, 201);
  EXPECT_TRUE(GetWindowLongA(form_->DirN->Handle(), GWL_STYLE) & ES_READONLY);
}

TEST_F(MainFormTest, GraphicControlsSitWhereTheLayoutPutsThem) {
  EXPECT_EQ(form_->Label1->BoundsRect(), (TRect{1, 41, 498, 65}));
  EXPECT_EQ(form_->Bevel2->BoundsRect(), (TRect{1, 65, 498, 74}));
  EXPECT_EQ(form_->Label3->BoundsRect(), (TRect{132, 12, 365, 33}));
  EXPECT_EQ(form_->Image1->BoundsRect(), (TRect{4, 4, 134, 38}));
  EXPECT_EQ(form_->Image2->BoundsRect(), (TRect{364, 4, 494, 38}));
  // The width of Label2 depends on how its text measures in the font at hand, so only its corner
  // and a lower bound are fixed.
  EXPECT_EQ(form_->Label2->Left(), 12);
  EXPECT_EQ(form_->Label2->Top(), 92);
  EXPECT_GT(form_->Label2->Width(), 100);  // sized to its text
  EXPECT_EQ(form_->PB->BoundsRect(), (TRect{0, 0, form_->ClientWidth(), form_->ClientHeight()}));
  EXPECT_EQ(form_->Label2->Caption(), "Select directory to Pack:");
  EXPECT_EQ(form_->Label3->Caption(), "\"ZORVANEL\" for Windows");
  EXPECT_EQ(form_->Panel1->Color(), clNavy);
  EXPECT_EQ(form_->PB->Color(), clGreen);
  EXPECT_EQ(form_->Label3->Font().Color, clBlue);
}

TEST_F(MainFormTest, FontsAreTheLayoutsFonts) {
  struct Row {
    TWinControl* control;
    const char* face;
    int height;
    bool bold;
    BYTE charset;
  };
  // Negative heights give the character height without internal leading. At 96 dots per inch 8
  // points are 8 * 96 / 72 = 10.67, so -11, and 10 points are 13.33, so -13.
  const Row rows[] = {
      {form_->btInstall, "MS Sans Serif", -11, false, DEFAULT_CHARSET},
      {form_->Button3, "MS Sans Serif", -11, false, DEFAULT_CHARSET},
      {form_->DirN, "System", -13, true, RUSSIAN_CHARSET},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control->Name());
    LOGFONTA lf = FontOf(row.control->Handle());
    EXPECT_STREQ(lf.lfFaceName, row.face);
    EXPECT_EQ(lf.lfHeight, row.height);
    EXPECT_EQ(lf.lfWeight >= FW_BOLD, row.bold);
    EXPECT_EQ(lf.lfCharSet, row.charset);
  }
  // Label1 is asked directly, which also covers the colour: a LOGFONT has none.
  TFontSpec title = form_->Label1->Font();
  EXPECT_EQ(title, (TFontSpec{"MS Sans Serif", -19, true, RUSSIAN_CHARSET, clNavy}));
}

TEST_F(MainFormTest, TabCycleSkipsBrowse) {
  HWND form = form_->Handle();
  // A null start gives the first tab stop. The buttons lie two panels deep, and the search enters
  // a child window only if it has WS_EX_CONTROLPARENT, so the panels need that style too.
  HWND first = GetNextDlgTabItem(form, nullptr, FALSE);
  EXPECT_EQ(first, form_->btInstall->Handle());
  HWND second = GetNextDlgTabItem(form, first, FALSE);
  EXPECT_EQ(second, form_->Button2->Handle());
  HWND third = GetNextDlgTabItem(form, second, FALSE);
  EXPECT_EQ(third, form_->DirN->Handle());
  // Coming back to the first control shows that there are exactly three stops.
  EXPECT_EQ(GetNextDlgTabItem(form, third, FALSE), first);
}

TEST_F(MainFormTest, WindowHasFixedFrameSystemMenuOnlyAndRestoredPlacement) {
  HWND h = form_->Handle();
  LONG style = GetWindowLongA(h, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  WINDOWPLACEMENT wp = {};
  // GetWindowPlacement needs the length filled in beforehand.
  wp.length = sizeof(wp);
  GetWindowPlacement(h, &wp);
  EXPECT_EQ(wp.rcNormalPosition.left, 181);
  EXPECT_EQ(wp.rcNormalPosition.top, 116);
  RECT client;
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, 688);
  EXPECT_EQ(client.bottom, 453);
  EXPECT_NE(SendMessageA(h, WM_GETICON, ICON_BIG, 0), 0);
  // The taskbar shows this window's own caption and icons: nothing owns it.
  EXPECT_EQ(GetWindow(h, GW_OWNER), nullptr);
  EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_NE(SendMessageA(h, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(MainFormTest, TitleStepsNameThePackEverywhere) {
  EXPECT_EQ(form_->Label1->Caption(), pack_.title);
  EXPECT_EQ(WindowText(form_->Handle()), pack_.title);
  EXPECT_EQ(app_.Errors().Title(), pack_.title);
}

// The setup program is every pack's: what it shows of itself to the system
// names the setup, not a pack.
TEST_F(MainFormTest, WindowClassesAndPropertiesNameTheSetup) {
  // The whole set is compared, so any further class registered by the program and used for a
  // window of this thread fails here.
  EXPECT_EQ(OwnWindowClasses(), (std::set<std::string>{"TSetupErrorSink", "TSetupWindow"}));
  const std::set<std::string> properties = WindowPropertyNames();
  for (const char* name : {"SetupControl", "SetupErrorSink"}) EXPECT_EQ(properties.count(name), 1u) << name;
  // An empty title would be found at position 0 of every name; SetUp has ruled that out.
  for (const std::string& name : properties) EXPECT_EQ(name.find(pack_.title), std::string::npos) << name;
}

TEST_F(MainFormTest, DirectoryFieldOffersTheTemporaryDirectory) {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(sizeof(temp), temp);
  EXPECT_EQ(form_->DirN->Text(), temp);
  EXPECT_EQ(form_->DirN->Text().back(), '\\');
  EXPECT_EQ(TempDirectory(), temp);
}

TEST_F(MainFormTest, PanelStaysCentredOnRealResizes) {
  struct Row {
    int width, height, left, top;
  };
  // Each position is half the space left over, rounded down: (1000 - 513) / 2 = 243 and (700 -
  // 201) / 2 = 249. At 514 by 202 one spare pixel halves to 0.
  const Row rows[] = {{1000, 700, 243, 249}, {688, 453, 87, 126}, {600, 301, 43, 50}, {514, 202, 0, 0}};
  form_->Show();
  Pump();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.width);
    ResizeClient(row.width, row.height);
    // If the system refused the width, the expected position would not apply, so the test stops
    // here.
    ASSERT_EQ(form_->ClientWidth(), row.width);
    TRect r = ParentRelative(form_->Panel1->Handle());
    EXPECT_EQ(r, (TRect{row.left, row.top, row.left + 513, row.top + 201}));
  }
}

// A frame window is kept from getting smaller than the system's smallest
// tracking size; answering its WM_GETMINMAXINFO lets the test make the
// client as narrow as it likes.
WNDPROC g_form_proc = nullptr;

// The form's own procedure answers first and the minimum is overwritten afterwards; the other way
// round its answer could replace the zero.
LRESULT CALLBACK WithoutMinimumSize(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = CallWindowProcA(g_form_proc, hwnd, msg, wp, lp);
  if (msg == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = POINT{0, 0};
  return result;
}

// A client narrower or lower than the panel puts its left or top below
// zero, an odd difference losing its half toward zero: 0 - 513 gives -256,
// never -257.
TEST_F(MainFormTest, PanelCentresOnAClientSmallerThanItself) {
  struct Row {
    int width, height, left, top;
  };
  // 100 - 513 = -413 gives -206, and 512 - 513 = -1 gives 0, so a client one pixel too small still
  // has the panel at its corner.
  const Row rows[] = {{0, 0, -256, -100}, {1, 1, -256, -100}, {100, 0, -206, -100}, {512, 200, 0, 0}};
  form_->Show();
  Pump();
  g_form_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(form_->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WithoutMinimumSize)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.width);
    ResizeClient(row.width, row.height);
    ASSERT_EQ(form_->ClientWidth(), row.width);
    ASSERT_EQ(form_->ClientHeight(), row.height);
    EXPECT_EQ(ParentRelative(form_->Panel1->Handle()), (TRect{row.left, row.top, row.left + 513, row.top + 201}));
  }
  // Puts the form's own procedure back before TearDown destroys the window.
  SetWindowLongPtrA(form_->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_form_proc));
}

TEST_F(MainFormTest, ExitMinimisesThenEndsTheLoop) {
  form_->Show();
  Pump();
  form_->Button2->Click();
  EXPECT_TRUE(IsIconic(form_->Handle()));
  EXPECT_TRUE(app_.Terminated());
  // The click itself minimises and marks the application as terminated, but the quit is only
  // noticed once messages are pumped.
  Pump();
  EXPECT_TRUE(quit_seen_);
}

TEST_F(MainFormTest, CloseButtonMinimisesThenEndsTheLoop) {
  form_->Show();
  Pump();
  // SC_CLOSE is the command the title bar's close button and Alt+F4 send.
  SendMessageA(form_->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_TRUE(IsIconic(form_->Handle()));
  EXPECT_TRUE(app_.Terminated());
  EXPECT_TRUE(quit_seen_);
}

}  // namespace
