// The window plumbing under the controls: creation that fails, windows the
// system destroys under their objects, messages a parent sends on to its
// children, and a paint that throws.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/controls_win.h"
#include "platform/error_sink_win.h"
#include "platform/exceptions.h"
#include "platform/handles_win.h"
#include "platform/os_error_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/paint_surface_win.h"
#include "tests/support/wait_win.h"

namespace {

// A form whose controls the test adds itself.
class TestForm : public TForm {
 public:
  explicit TestForm(TErrorSink& errors) : TForm("TestForm", errors) {
    DesignClientWidth = 200;
    DesignClientHeight = 100;
  }
  using TForm::Make;
};

// A control kind the base classes know nothing of: it reports what its
// parent sends on.
class TProbe : public TWinControl {
 public:
  using TWinControl::TWinControl;
  void CreateHandle(HWND parent_handle, int dpi) override {
    CreateChildWindow("BUTTON", BS_CHECKBOX, 0, parent_handle, dpi);
  }
  int commands = 0;
  WORD last_code = 0;
  int notifies = 0;

 protected:
  bool Command(WORD code) override {
    ++commands;
    last_code = code;
    return true;
  }
  bool Notify(const NMHDR&, LRESULT& result) override {
    ++notifies;
    result = 42;
    return true;
  }
};

class TFailing : public TWinControl {
 public:
  using TWinControl::TWinControl;
  void CreateHandle(HWND, int) override { throw Exception("child failed"); }
};

class WindowPlumbing : public testing::Test {
 protected:
  // No application object: a window needs only the sink its errors go to.
  void SetUp() override { errors_.SetTitle("Plumbing"); }
  TErrorSink errors_;
};

TEST_F(WindowPlumbing, FailedCreationRaisesAndLeavesNoWindow) {
  // The system's reason: a parent that is gone.
  const HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(gone);
  DestroyWindow(gone);
  for (bool system_class : {true, false}) {
    SCOPED_TRACE(system_class);
    TButton button("b");
    TPanel panel("p");
    TWinControl& control = system_class ? static_cast<TWinControl&>(button) : panel;
    try {
      control.CreateHandle(gone, 96);
      ADD_FAILURE() << "no exception";
    } catch (const EOSError& e) {
      EXPECT_EQ(e.SystemError(), static_cast<uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
      EXPECT_EQ(e.Message(), SysErrorMessage(ERROR_INVALID_WINDOW_HANDLE));
      EXPECT_FALSE(e.Message().empty());
    }
    EXPECT_EQ(control.Handle(), nullptr);
  }

  // What a child throws while its parent is being made comes out of the
  // parent's CreateHandle as it was, with no error box and no window left.
  BoxWatcher watcher;
  TestForm form(errors_);
  form.InsertControl(form.Make<TPanel>("before"));
  form.InsertControl(form.Make<TFailing>("failing"));
  form.Controls()[0]->SetBounds(0, 0, 10, 10);
  try {
    form.CreateHandle(nullptr, 96);
    ADD_FAILURE() << "no exception";
  } catch (const EOSError&) {
    ADD_FAILURE() << "the child's exception was replaced";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "child failed");
  }
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_EQ(static_cast<TWinControl*>(form.Controls()[0])->Handle(), nullptr);
  EXPECT_EQ(FindWindowA("TSetupWindow", nullptr), nullptr);
  PumpMessages();
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(WindowPlumbing, WindowsTheSystemDestroysLetGoOfTheirObjects) {
  auto form = std::make_unique<TestForm>(errors_);
  TPanel* panel = form->Make<TPanel>("panel");
  TButton* button = form->Make<TButton>("button");
  TEdit* edit = form->Make<TEdit>("edit");
  form->InsertControl(panel);
  panel->InsertControl(button);
  panel->InsertControl(edit);
  panel->SetBounds(0, 0, 100, 50);
  button->SetBounds(0, 0, 50, 20);
  button->SetCaption("Go");
  edit->SetBounds(0, 25, 50, 20);
  form->CreateHandle(nullptr, 96);
  const HWND button_window = button->Handle();
  ASSERT_TRUE(IsWindow(button_window));
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };

  // The parent's destruction takes the children's windows with it; every
  // object hears of it and keeps no handle to a window that is gone.
  DestroyWindow(panel->Handle());
  EXPECT_EQ(panel->Handle(), nullptr);
  EXPECT_EQ(button->Handle(), nullptr);
  EXPECT_EQ(edit->Handle(), nullptr);
  EXPECT_FALSE(IsWindow(button_window));

  // A command naming the dead window reaches no object, and the objects
  // still work as plain data.
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button_window));
  EXPECT_EQ(clicks, 0);
  button->SetCaption("Again");
  EXPECT_EQ(button->Caption(), "Again");

  // A window made now may reuse a handle value; ending the objects must
  // leave it alone.
  const HWND bystander = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(bystander);
  form.reset();
  EXPECT_TRUE(IsWindow(bystander));
  DestroyWindow(bystander);
}

TEST_F(WindowPlumbing, ParentsSendCommandsAndNotificationsToTheChildsOwnHandler) {
  TestForm form(errors_);
  TProbe* probe = form.Make<TProbe>("probe");
  TButton* button = form.Make<TButton>("button");
  form.InsertControl(probe);
  form.InsertControl(button);
  probe->SetBounds(0, 0, 50, 20);
  button->SetBounds(0, 30, 50, 20);
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };
  form.CreateHandle(nullptr, 96);

  SendMessageA(probe->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(probe->commands, 1);
  EXPECT_EQ(probe->last_code, BN_CLICKED);
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->commands, 1);

  NMHDR header = {};
  header.hwndFrom = probe->Handle();
  header.code = NM_CLICK;
  EXPECT_EQ(SendMessageA(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 42);
  EXPECT_EQ(probe->notifies, 1);
}

TEST_F(WindowPlumbing, APaintThatThrowsEndsThePaintAndReportsOnceFromTheLoop) {
  TestForm form(errors_);
  TPaintBox* box = form.Make<TPaintBox>("box");
  form.InsertControl(box);
  box->SetAlign(TAlign::Client);
  int paints = 0;
  box->OnPaint = [&] {
    ++paints;
    throw Exception("paint failed");
  };
  form.CreateHandle(nullptr, 96);
  BoxWatcher watcher;
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  UpdateWindow(form.Handle());

  // The paint ended: the window is valid again, and no box opened inside it.
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(GetUpdateRect(form.Handle(), nullptr, FALSE));
  EXPECT_TRUE(watcher.Boxes().empty());

  // The loop shows the box; paints that fail again, the one the closed box
  // leaves behind included, add none.
  PumpMessages();
  const std::vector<SeenBox> boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "paint failed.");
  EXPECT_EQ(boxes[0].caption, "Plumbing");
  const int before = paints;
  InvalidateRect(form.Handle(), nullptr, FALSE);
  UpdateWindow(form.Handle());
  PumpMessages();
  EXPECT_GT(paints, before);
  EXPECT_FALSE(GetUpdateRect(form.Handle(), nullptr, FALSE));
  EXPECT_EQ(watcher.Boxes().size(), 1u);
}

// A panel's frame, ring by ring: light top and left, dark bottom and right
// for a raised ring, the other way round for a lowered one; the top-right
// and bottom-left corners are the dark side's. Between the two bevels the
// border shows the panel's colour.
TEST_F(WindowPlumbing, PanelFramesAreDrawnRingByRing) {
  struct FrameCase {
    TBevelCut outer, inner;
    int bevel, border;
  };
  const FrameCase cases[] = {{TBevelCut::Raised, TBevelCut::None, 1, 0},
                             {TBevelCut::Raised, TBevelCut::Lowered, 2, 3},
                             {TBevelCut::Lowered, TBevelCut::Raised, 1, 1}};
  const uint32_t light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  const uint32_t face = GetSysColor(COLOR_BTNFACE);
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outer) * 100 + static_cast<int>(c.inner) * 10 + c.bevel);
    TestForm form(errors_);
    TPanel* panel = form.Make<TPanel>("panel");
    form.InsertControl(panel);
    panel->BevelOuter = c.outer;
    panel->BevelInner = c.inner;
    panel->BevelWidth = c.bevel;
    panel->BorderWidth = c.border;
    panel->SetColor(clBtnFace);
    constexpr int kWidth = 40, kHeight = 30;
    panel->SetBounds(5, 5, kWidth, kHeight);
    form.CreateHandle(nullptr, 96);
    ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(form.Handle());
    PumpMessages();

    PaintSurface surface(kWidth, kHeight);
    BitBlt(surface.Dc(), 0, 0, kWidth, kHeight, TWindowDC(panel->Handle()).Get(), 0, 0, SRCCOPY);

    // The colour a pixel `depth` rings inside the rectangle's edge takes.
    auto ring = [&](int x, int y, int inset, TBevelCut cut) {
      const int right = kWidth - 1 - inset, bottom = kHeight - 1 - inset;
      const bool top_left = (y == inset && x < right) || (x == inset && y < bottom);
      const bool lit = (cut == TBevelCut::Raised) == top_left;
      return lit ? light : dark;
    };
    const int outer = c.outer == TBevelCut::None ? 0 : c.bevel;
    const int inner = c.inner == TBevelCut::None ? 0 : c.bevel;
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int depth = std::min(std::min(x, y), std::min(kWidth - 1 - x, kHeight - 1 - y));
        uint32_t want = face;
        if (depth < outer)
          want = ring(x, y, depth, c.outer);
        else if (depth >= outer + c.border && depth < outer + c.border + inner)
          want = ring(x, y, depth, c.inner);
        if (surface.Pixel(x, y) != want && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << surface.Pixel(x, y) << ", not "
                        << want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
