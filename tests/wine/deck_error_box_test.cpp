// A card sheet that cannot be loaded is reported in one error box, however
// often the box is painted meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/application_win.h"
#include "platform/graphics_win.h"
#include "tests/support/box_watcher_win.h"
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

BOOL CALLBACK CollectBoxes(HWND hwnd, LPARAM out) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof name);
  if (std::string(name) == "#32770" && IsWindowVisible(hwnd))
    reinterpret_cast<std::set<HWND>*>(out)->insert(hwnd);
  return TRUE;
}

TEST_F(DeckErrorBox, PaintsDuringTheBoxOpenNoSecondBox) {
  const SheetModule missing(nullptr);
  bool error_shown = false;
  g_module = missing.Handle();
  g_error_shown = &error_shown;
  g_nested_done = false;
  const DWORD ui_thread = GetCurrentThreadId();
  std::set<HWND> seen;
  std::atomic<bool> stop{false};
  // Closes the box once the nested paint is over (or after 5 s, so a second
  // box cannot hang the test), and remembers every box it saw.
  std::thread closer([&] {
    for (int tick = 0; !stop && tick < 1000; ++tick) {
      std::set<HWND> now;
      EnumThreadWindows(ui_thread, CollectBoxes, reinterpret_cast<LPARAM>(&now));
      seen.insert(now.begin(), now.end());
      if (!now.empty() && (g_nested_done || tick > 500))
        for (HWND box : now) PostMessageA(box, WM_COMMAND, IDOK, 0);
      Sleep(10);
    }
  });
  SetTimer(nullptr, 0, 50, PaintFromTheBoxLoop);
  Paint(error_shown, missing.Handle());
  stop = true;
  closer.join();
  EXPECT_TRUE(g_nested_done);
  EXPECT_TRUE(error_shown);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
