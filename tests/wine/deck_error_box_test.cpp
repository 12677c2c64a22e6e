// A card sheet that cannot be loaded is reported in one error box, however
// often the window is painted meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/controls_win.h"
#include "platform/error_sink_win.h"
#include "platform/exceptions.h"
#include "platform/graphics_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/paint_surface_win.h"
#include "tests/support/sheet_module_win.h"
#include "tests/support/wait_win.h"
#include "ui/deck_preview_win.h"

namespace {

// A window whose paint box paints the preview of a module's sheet, as the
// installer's window does.
class PreviewForm : public TForm {
 public:
  PreviewForm(TErrorSink& errors, HINSTANCE module) : TForm("PreviewForm", errors), sheet_(module) {
    DesignClientWidth = 688;
    DesignClientHeight = 453;
    box_ = Make<TPaintBox>("PB");
    InsertControl(box_);
    box_->SetAlign(TAlign::Client);
    box_->SetColor(clGreen);
    box_->OnPaint = [this] {
      TCanvas canvas(box_->PaintDC());
      canvas.Brush().Color = box_->Color();
      PaintDeckPreview(canvas, box_->ClientRect(), sheet_);
    };
    CreateHandle(nullptr, 96);
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  }
  void Repaint() { RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

 private:
  TDeckSheet sheet_;
  TPaintBox* box_ = nullptr;
};

class DeckErrorBox : public testing::Test {
 protected:
  void SetUp() override { errors_.SetTitle("Velmorine"); }
  TErrorSink errors_;
};

TEST_F(DeckErrorBox, ShowsTheErrorOnceAndThePaintEnds) {
  const SheetModule missing(nullptr);
  std::vector<uint8_t> junk(100, 0x11);
  const SheetModule invalid(&junk);
  struct BoxCase {
    HINSTANCE module;
    std::string text;
  };
  const BoxCase cases[] = {{missing.Handle(), "Resource PACK not found."},
                           {invalid.Handle(), "Bitmap image is not valid."}};
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.text);
    BoxWatcher watcher;
    {
      PreviewForm form(errors_, c.module);
      form.Repaint();
      PumpMessages();
      EXPECT_EQ(watcher.Boxes().size(), 1u) << "the first failed paint shows its box";
      form.Repaint();
      form.Repaint();
      PumpMessages();
    }
    const std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "Velmorine");

    // The error ends the paint after the gradient.
    PaintSurface surface(688, 453);
    TCanvas canvas(surface.Dc());
    canvas.Brush().Color = clGreen;
    TDeckSheet sheet(c.module);
    EXPECT_THROW(PaintDeckPreview(canvas, TRect{0, 0, 688, 453}, sheet), Exception);
    EXPECT_EQ(surface.Pixel(0, 0), RGB(252, 253, 252));
  }
}

TEST_F(DeckErrorBox, AGoodSheetShowsNoBox) {
  BoxWatcher watcher;
  PreviewForm form(errors_, nullptr);
  form.Repaint();
  PumpMessages();
  EXPECT_TRUE(watcher.Boxes().empty());
}

// While the box is up its message loop runs: a paint then dispatched (here a
// timer in that loop) must not open a second box.
PreviewForm* g_form = nullptr;
std::atomic<bool> g_nested_done{false};

void CALLBACK PaintFromTheBoxLoop(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  g_form->Repaint();
  g_nested_done = true;
}

TEST_F(DeckErrorBox, PaintsDuringTheBoxOpenNoSecondBox) {
  const SheetModule missing(nullptr);
  g_nested_done = false;
  // Holds the box open until the nested paint is over (for a box's wait at
  // most, so a second box cannot hang the test), and records every box.
  BoxWatcher watcher([](HWND, const SeenBox&) {
    (void)WaitUntil([] { return g_nested_done.load(); }, kBoxTimeout, "the paint from the box's loop");
  });
  PreviewForm form(errors_, missing.Handle());
  g_form = &form;
  form.Repaint();
  SetTimer(nullptr, 0, 50, PaintFromTheBoxLoop);
  PumpMessages();  // shows the box, whose loop runs the timer
  const std::vector<SeenBox> seen = watcher.Boxes();
  g_form = nullptr;
  EXPECT_TRUE(g_nested_done) << "no paint from the box's loop while the box was open";
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
