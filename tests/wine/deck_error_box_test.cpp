// A card sheet that cannot be loaded is reported in one error box, however
// often the box is painted meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/application_win.h"
#include "platform/graphics_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/paint_surface_win.h"
#include "tests/support/sheet_module_win.h"
#include "ui/deck_preview_win.h"

namespace {

class DeckErrorBox : public testing::Test {
 protected:
  void SetUp() override { app_.SetTitle("Velmorine"); }
  void Paint(bool& error_shown, HINSTANCE module) {
    TCanvas canvas(surface_.Dc());
    canvas.Brush().Color = clGreen;
    PaintBoxPaint(error_shown, canvas, TRect{0, 0, 688, 453}, module);
  }

  TApplication app_;
  PaintSurface surface_{688, 453};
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
    bool error_shown = false;
    BoxWatcher watcher;
    Paint(error_shown, c.module);
    EXPECT_TRUE(error_shown);
    Paint(error_shown, c.module);
    Paint(error_shown, c.module);
    const std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "Velmorine");
    // The gradient is there.
    EXPECT_EQ(surface_.Pixel(0, 0), RGB(252, 253, 252));
  }
}

TEST_F(DeckErrorBox, AGoodSheetShowsNoBox) {
  bool error_shown = false;
  BoxWatcher watcher;
  Paint(error_shown, nullptr);
  EXPECT_FALSE(error_shown);
  EXPECT_TRUE(watcher.Boxes().empty());
}

// While the box is up its message loop runs: a paint then dispatched (here a
// timer in that loop) must not open a second box.
HINSTANCE g_module = nullptr;
bool* g_error_shown = nullptr;
std::atomic<bool> g_nested_done{false};

void CALLBACK PaintFromTheBoxLoop(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PaintSurface s(50, 50);
  TCanvas canvas(s.Dc());
  PaintBoxPaint(*g_error_shown, canvas, TRect{0, 0, 50, 50}, g_module);
  g_nested_done = true;
}

TEST_F(DeckErrorBox, PaintsDuringTheBoxOpenNoSecondBox) {
  const SheetModule missing(nullptr);
  bool error_shown = false;
  g_module = missing.Handle();
  g_error_shown = &error_shown;
  g_nested_done = false;
  // Holds the box open until the nested paint is over (for a box's wait at
  // most, so a second box cannot hang the test), and records every box.
  BoxWatcher watcher([](HWND, const SeenBox&) {
    const DWORD start = GetTickCount();
    while (!g_nested_done && GetTickCount() - start < kBoxTimeout) Sleep(10);
  });
  SetTimer(nullptr, 0, 50, PaintFromTheBoxLoop);
  Paint(error_shown, missing.Handle());
  const std::vector<SeenBox> seen = watcher.Boxes();
  EXPECT_TRUE(g_nested_done) << "no paint from the box's loop while the box was open";
  EXPECT_TRUE(error_shown);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
