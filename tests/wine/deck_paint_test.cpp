// The deck preview painted into a memory DIB and read back pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/graphics_win.h"
#include "platform/handles_win.h"
#include "tests/support/gdi_log_win.h"
#include "tests/support/paint_surface_win.h"
#include "tests/support/sheet_module_win.h"
#include "ui/card_layout.h"
#include "ui/deck_preview_win.h"
#include "ui/gradient.h"
#include "ui/gradient_win.h"

namespace {

// Surfaces are filled with this before a paint, so a pixel left unpainted shows: the
// green-to-white gradient has no colour with full red and no green.
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kBlackRgb = 0x000000;

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// The gradient as the steps describe it, in a width x height image; pixels
// outside rect keep `background`.
std::vector<uint32_t> GradientImage(int width, int height, const TRect& rect, uint32_t background) {
  std::vector<uint32_t> image(static_cast<size_t>(width) * height, background);
  // Paints the steps in order into a top-down image, row after row; each strip excludes its right
  // and bottom edges, and an empty or inverted strip adds no pixel. The two colours are the
  // numeric values of the clWhite and clGreen that the tests pass to the painter.
  for (const GradientStep& step : CornerGradientSteps(rect, 0xFFFFFF, 0x008000))
    for (const TRect* strip : {&step.RightStrip, &step.BottomStrip})
      for (int y = strip->Top; y < strip->Bottom; ++y)
        for (int x = strip->Left; x < strip->Right; ++x)
          image[static_cast<size_t>(y) * width + x] = step.Color;
  return image;
}

// Counts and reports (the first few) pixels that differ from the image.
void ExpectSurfaceIs(const PaintSurface& s, const std::vector<uint32_t>& image) {
  // Counts on past the five reported pixels, so the final check gives the full extent of a
  // mismatch.
  int wrong = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const uint32_t want = image[static_cast<size_t>(y) * s.Width() + x];
      if (s.Pixel(x, y) != want && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << s.Pixel(x, y)
                      << " not " << want;
    }
  EXPECT_EQ(wrong, 0);
}

// What a paint may disturb in a device context. Objects are compared by handle, so an equal object
// made in place of the old one counts as a change.
struct DcState {
  HGDIOBJ brush, pen, font, bitmap;
  COLORREF text, back;
  int rop2, back_mode, save_level;
  bool clipped;
  TRegionObject clip;  // a copy
};

DcState ReadDcState(HDC dc) {
  DcState s;
  s.brush = GetCurrentObject(dc, OBJ_BRUSH);
  s.pen = GetCurrentObject(dc, OBJ_PEN);
  s.font = GetCurrentObject(dc, OBJ_FONT);
  s.bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  s.text = GetTextColor(dc);
  s.back = GetBkColor(dc);
  s.rop2 = GetROP2(dc);
  s.back_mode = GetBkMode(dc);
  // SaveDC returns the level it made, so the number is higher when a paint saved without
  // restoring; the restore right after pops this probe's own level.
  s.save_level = SaveDC(dc);
  RestoreDC(dc, -1);
  // GetClipRgn copies into a region that must already exist, and returns 1 only when the DC has a
  // clip region; 0 means no clipping.
  s.clip.Reset(CreateRectRgn(0, 0, 0, 0));
  s.clipped = GetClipRgn(dc, s.clip.Get()) == 1;
  return s;
}

void ExpectSameDcState(HDC dc, const DcState& before) {
  const DcState after = ReadDcState(dc);
  EXPECT_EQ(after.brush, before.brush);
  EXPECT_EQ(after.pen, before.pen);
  EXPECT_EQ(after.font, before.font);
  EXPECT_EQ(after.bitmap, before.bitmap);
  EXPECT_EQ(after.text, before.text);
  EXPECT_EQ(after.back, before.back);
  EXPECT_EQ(after.rop2, before.rop2);
  EXPECT_EQ(after.back_mode, before.back_mode);
  EXPECT_EQ(after.save_level, before.save_level);
  EXPECT_EQ(after.clipped, before.clipped);
  // The regions are two copies with different handles, so their shapes are compared, and only when
  // both hold one.
  if (after.clipped && before.clipped) {
    EXPECT_TRUE(EqualRgn(after.clip.Get(), before.clip.Get()));
  }
}

void ExpectAllDeleted(const std::vector<HANDLE>& handles) {
  // GetObjectType returns 0 for a handle that no longer names a GDI object.
  for (HANDLE h : handles) EXPECT_EQ(GetObjectType(h), 0u) << h << " still exists";
}

// --- The gradient on its own ---

TEST(FillCornerGradient, PaintsTheBandsPixelForPixel) {
  PaintSurface s(688, 453);
  s.Fill(kMagenta);
  FillCornerGradient(s.Dc(), TRect{0, 0, 688, 453}, clWhite, clGreen);
  ExpectSurfaceIs(s, GradientImage(688, 453, TRect{0, 0, 688, 453}, kMagenta));
  // The image above comes from the same steps the painter is meant to follow; these literals check
  // the steps themselves. They fit a mix of step / 100: step 99 gives red 255 * 99 / 100 = 252 and
  // green 128 + 127 * 99 / 100 = 253, so the top left corner stops short of white. Step 12 gives
  // 30 and 143.
  EXPECT_EQ(s.Pixel(0, 0), Rgb(252, 253, 252));
  EXPECT_EQ(s.Pixel(6, 4), Rgb(252, 253, 252));
  EXPECT_EQ(s.Pixel(687, 0), Rgb(0, 128, 0));
  EXPECT_EQ(s.Pixel(0, 452), Rgb(0, 128, 0));
  EXPECT_EQ(s.Pixel(681, 0), Rgb(2, 129, 2));
  EXPECT_EQ(s.Pixel(609, 0), Rgb(30, 143, 30));
}

TEST(FillCornerGradient, RectangleAwayFromOriginLeavesTheRestAlone) {
  PaintSurface s(300, 200);
  s.Fill(kMagenta);
  // Offset on both axes, so a strip computed from 0 rather than from Left and Top lands on the
  // magenta border.
  const TRect rect{40, 30, 290, 190};
  FillCornerGradient(s.Dc(), rect, clWhite, clGreen);
  ExpectSurfaceIs(s, GradientImage(300, 200, rect, kMagenta));
  EXPECT_EQ(s.Pixel(40, 30), Rgb(252, 253, 252));
}

TEST(FillCornerGradient, SystemColoursAreTakenAtTheirCurrentValue) {
  PaintSurface s(100, 100);
  // With the same system colour at both ends there is nothing to mix, so the probes show whether
  // it was resolved to its RGB value.
  FillCornerGradient(s.Dc(), TRect{0, 0, 100, 100}, clBtnFace, clBtnFace);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(s.Pixel(99, 99), face);
  EXPECT_EQ(s.Pixel(0, 0), face);
  EXPECT_EQ(s.Pixel(50, 50), face);
}

TEST(FillCornerGradient, OneBrushPerStepAndTheDcLeftAsItWas) {
  PaintSurface s(688, 453);
  const TPenObject pen(CreatePen(PS_DASH, 1, RGB(1, 2, 3)));
  const TBrushObject brush(CreateSolidBrush(RGB(4, 5, 6)));
  // Objects of the test's own and a clip region make a wrong restore visible: a painter that put
  // back stock objects would pass on a fresh DC. The selections are declared after the pen and
  // brush, so they are destroyed first.
  const TObjectSelection pen_selected(s.Dc(), pen.Get());
  const TObjectSelection brush_selected(s.Dc(), brush.Get());
  const TRegionObject clip(CreateRectRgn(0, 0, 500, 400));
  SelectClipRgn(s.Dc(), clip.Get());
  const DcState before = ReadDcState(s.Dc());
  std::vector<HANDLE> made;
  {
    GdiLog log;
    FillCornerGradient(s.Dc(), TRect{0, 0, 688, 453}, clWhite, clGreen);
    // Create, two fills, delete: never more than one brush at a time.
    const std::vector<GdiCall>& calls = log.Calls();
    // 100 steps of four calls each; an assertion that ends the test, because the loop indexes up
    // to calls[399].
    ASSERT_EQ(calls.size(), 400u);
    for (size_t step = 0; step < 100; ++step) {
      const GdiCall* c = &calls[step * 4];
      EXPECT_EQ(c[0].name, "CreateSolidBrush");
      EXPECT_EQ(c[1].name, "FillRect");
      EXPECT_EQ(c[2].name, "FillRect");
      EXPECT_EQ(c[3].name, "DeleteObject");
      EXPECT_EQ(c[1].handle, c[0].handle);
      EXPECT_EQ(c[3].handle, c[0].handle);
    }
    made = log.Created();
  }
  ExpectAllDeleted(made);
  ExpectSameDcState(s.Dc(), before);
  // The clip region stays in force: nothing painted outside it.
  EXPECT_EQ(s.Pixel(600, 420), 0u);
}

TEST(FillCornerGradient, ZeroSizedRectanglePaintsNothingYetMakesEveryBrush) {
  const TRect rects[] = {{0, 0, 0, 0}, {10, 10, 10, 90}, {10, 10, 90, 10}, {90, 90, 10, 10}};
  for (const TRect& r : rects) {
    PaintSurface s(100, 100);
    s.Fill(kMagenta);
    GdiLog log;
    FillCornerGradient(s.Dc(), r, clWhite, clGreen);
    EXPECT_EQ(log.Calls("CreateSolidBrush").size(), 100u);
    EXPECT_TRUE(log.Alive().empty());
    ExpectSurfaceIs(s, std::vector<uint32_t>(100 * 100, kMagenta));
  }
}

TEST(FillCornerGradient, StepWithoutABrushKeepsWhatWasThere) {
  for (int failing : {0, 50, 99}) {
    SCOPED_TRACE(failing);
    PaintSurface s(688, 453);
    s.Fill(kMagenta);
    GdiLog log;
    log.fail_brush_at = failing;
    FillCornerGradient(s.Dc(), TRect{0, 0, 688, 453}, clWhite, clGreen);
    std::vector<uint32_t> image = GradientImage(688, 453, TRect{0, 0, 688, 453}, kMagenta);
    const GradientStep step = CornerGradientSteps(TRect{0, 0, 688, 453}, 0xFFFFFF, 0x008000)[failing];
    // Putting magenta back over the failed step's strips is right only while no other step paints
    // there. The 198 fills below are the 99 remaining steps times two.
    for (const TRect* strip : {&step.RightStrip, &step.BottomStrip})
      for (int y = strip->Top; y < strip->Bottom; ++y)
        for (int x = strip->Left; x < strip->Right; ++x) image[static_cast<size_t>(y) * 688 + x] = kMagenta;
    ExpectSurfaceIs(s, image);
    EXPECT_EQ(log.Calls("FillRect").size(), 198u);
    EXPECT_TRUE(log.Alive().empty());
  }
}

// --- The same picture built from whole rows ---

// A rectangle's gradient strip by strip and row by row: the same pixels, in
// a clipped DC too, where nothing outside the clip changes.
TEST(FillCornerGradientRows, PaintsWhatTheStripsPaint) {
  struct RectCase {
    TRect rect;
    bool clipped;
  };
  // Shapes that share out the 100 steps differently: 50 columns or 55 rows are too few for each
  // step to have one of its own. Empty and inverted rectangles must leave the surface alone.
  const RectCase cases[] = {
      {{0, 0, 688, 453}, false}, {{40, 30, 290, 190}, false}, {{0, 0, 50, 300}, false},
      {{5, 5, 300, 60}, false},  {{0, 0, 1920, 1080}, false}, {{0, 0, 688, 453}, true},
      {{0, 0, 0, 0}, false},     {{90, 90, 10, 10}, false},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right << ","
                                    << c.rect.Bottom << (c.clipped ? " clipped" : ""));
    const int width = c.rect.Right > 300 ? c.rect.Right : 300;
    const int height = c.rect.Bottom > 200 ? c.rect.Bottom : 200;
    PaintSurface strips(width, height), rows(width, height);
    strips.Fill(kMagenta);
    rows.Fill(kMagenta);
    TRegionObject clip(CreateRectRgn(100, 50, 400, 300));
    if (c.clipped) {
      SelectClipRgn(strips.Dc(), clip.Get());
      SelectClipRgn(rows.Dc(), clip.Get());
    }
    const DcState before = ReadDcState(rows.Dc());
    FillCornerGradient(strips.Dc(), c.rect, clWhite, clGreen);
    {
      GdiLog log;
      FillCornerGradient(rows.Dc(), c.rect, clWhite, clGreen, nullptr);
      EXPECT_EQ(log.Calls("CreateSolidBrush").size(), 100u);
      EXPECT_TRUE(log.Alive().empty());
      // One step brush at a time, each deleted before the next is made.
      std::vector<HANDLE> brushes;
      // Tracks only step brushes: the deletion of another object does not match the last brush and
      // pops nothing. A second brush made before the first is deleted takes the size to 2 and
      // fails.
      for (const GdiCall& call : log.Calls()) {
        if (call.name == "CreateSolidBrush") brushes.push_back(call.handle);
        const bool deletes_it = !brushes.empty() && brushes.back() == call.handle;
        if (call.name == "DeleteObject" && deletes_it) brushes.pop_back();
        EXPECT_LE(brushes.size(), 1u);
      }
    }
    ExpectSameDcState(rows.Dc(), before);
    std::vector<uint32_t> image(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image[static_cast<size_t>(y) * width + x] = strips.Pixel(x, y);
    ExpectSurfaceIs(rows, image);
    if (c.clipped) {
      EXPECT_EQ(rows.Pixel(600, 420), kMagenta);
    }
  }
}

// A step without a brush keeps what was there, or with a fallback brush
// shows its colour: what a fill of the whole rectangle in that colour before
// the gradient would have left.
TEST(FillCornerGradientRows, StepWithoutABrushTakesTheFallbackOrKeepsWhatWasThere) {
  const TRect rect{0, 0, 688, 453};
  const GradientSteps steps = CornerGradientSteps(rect, 0xFFFFFF, 0x008000);
  for (bool fallback : {false, true}) {
    for (int failing : {0, 1, 50, 98, 99}) {
      SCOPED_TRACE(testing::Message() << (fallback ? "fallback" : "none") << ", failing " << failing);
      PaintSurface s(688, 453);
      s.Fill(kMagenta);
      // Made before the log, so it takes no number in the count that fail_brush_at refers to and
      // is not listed as alive.
      TBrushObject blue(CreateSolidBrush(RGB(0, 0, 255)));
      {
        GdiLog log;
        log.fail_brush_at = failing;
        FillCornerGradient(s.Dc(), rect, clWhite, clGreen, fallback ? blue.Get() : nullptr);
        EXPECT_TRUE(log.Alive().empty());
      }
      std::vector<uint32_t> image = GradientImage(688, 453, rect, kMagenta);
      const uint32_t kept = fallback ? Rgb(0, 0, 255) : kMagenta;
      const GradientStep& step = steps[failing];
      for (const TRect* strip : {&step.RightStrip, &step.BottomStrip})
        for (int y = strip->Top; y < strip->Bottom; ++y)
          for (int x = strip->Left; x < strip->Right; ++x) image[static_cast<size_t>(y) * 688 + x] = kept;
      ExpectSurfaceIs(s, image);
    }
  }
}

// --- The whole preview ---

class DeckPaint : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Made once for the suite, as the module means copying and rewriting the program file. Sheet()
    // may be called only between set-up and tear-down.
    sheet_ = new std::vector<uint8_t>(MakeTestSheet());
    module_ = new SheetModule(sheet_);
    ASSERT_NE(module_->Handle(), nullptr);
  }
  static void TearDownTestSuite() {
    delete module_;
    delete sheet_;
  }
  static HINSTANCE Sheet() { return module_->Handle(); }

  // Paints a box of the given size with the test sheet.
  static void Paint(PaintSurface& s, HINSTANCE module = Sheet()) {
    TCanvas canvas(s.Dc());
    canvas.Brush().Color = clGreen;
    PaintDeckPreview(canvas, TRect{0, 0, s.Width(), s.Height()}, module);
  }

  // Every card's inside, away from its outline and cut corners, shows its
  // cell of the sheet pixel for pixel.
  static void ExpectCardInsides(const PaintSurface& s) {
    const CardLayout l = ComputeCardLayout(s.Width(), s.Height(), 639, 384);
    int wrong = 0;
    for (int r = 0; r < kSheetRows; ++r)
      for (int c = 0; c < kFaceColumns; ++c) {
        const TRect d = CardDestination(l, r, c);
        const TRect src = CardSource(l, r, c);
        // Later cards may cover this one where they overlap.
        const TRect next_right = c < 7 ? CardDestination(l, r, c + 1) : TRect{INT32_MAX, 0, 0, 0};
        // INT32_MAX stands for no neighbour, in the last column and row, and so never limits the
        // loops. At 500 x 300 the second card starts at column 62, so the first is checked from 3
        // to 61 rather than to 67.
        const TRect next_down = r < 3 ? CardDestination(l, r + 1, c) : TRect{0, INT32_MAX, 0, 0};
        // The 3-pixel margin skips the outline and cut corners; the surface bounds matter where
        // the last card runs past the edge.
        for (int y = d.Top + 3; y < d.Bottom - 3 && y < next_down.Top && y < s.Height(); ++y)
          for (int x = d.Left + 3; x < d.Right - 3 && x < next_right.Left && x < s.Width(); ++x) {
            const uint32_t want = TestSheetFacePixel(src.Left + x - d.Left, src.Top + y - d.Top);
            if (s.Pixel(x, y) != want && ++wrong <= 5)
              ADD_FAILURE() << "card " << r << "," << c << " pixel " << x << "," << y;
          }
      }
    EXPECT_EQ(wrong, 0);
  }

  static void ExpectNoBackShown(const PaintSurface& s) {
    // The back colour belongs to the sheet's ninth column, so it appears only when a copy reaches
    // past the faces. ASSERT stops at the first such pixel.
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        ASSERT_NE(s.Pixel(x, y), kTestSheetBackColour) << x << "," << y;
  }

  static std::vector<uint8_t>* sheet_;
  static SheetModule* module_;
};

std::vector<uint8_t>* DeckPaint::sheet_ = nullptr;
SheetModule* DeckPaint::module_ = nullptr;

TEST_F(DeckPaint, CardsShowTheirCellsInEveryLayout) {
  struct LayoutCase {
    int width, height;
    int gap_probe_x, gap_probe_y;  // just right of the first card
    bool gap_is_gradient;          // else the next card's outline
  };
  // At 688 x 453 eight cards of 71 leave 120 columns for nine margins and gaps, 13 each, and four
  // of 96 leave 69 rows for five, also 13. The first card then spans columns 13 to 83, so the
  // probe at 90 is in the gap before the second at 97.
  const LayoutCase cases[] = {
      {688, 453, 90, 50, true},  // margins and gaps of 13
      {568, 384, 71, 50, false},  // abutting: next outline at 71
      {576, 388, 71, 50, true},  // one-pixel gaps, no margin
      {577, 389, 72, 50, true},  // margins and gaps of 1
      {500, 300, 62, 50, false},  // overlapping: next outline at 62
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    PaintSurface s(c.width, c.height);
    Paint(s);
    ExpectCardInsides(s);
    ExpectNoBackShown(s);
    const std::vector<uint32_t> gradient =
        GradientImage(c.width, c.height, TRect{0, 0, c.width, c.height}, 0);
    const uint32_t probe = s.Pixel(c.gap_probe_x, c.gap_probe_y);
    EXPECT_EQ(probe, c.gap_is_gradient ? gradient[c.gap_probe_y * c.width + c.gap_probe_x] : kBlackRgb);
  }
}

TEST_F(DeckPaint, OutlinesAreBlackAndCutCornersKeepTheGradient) {
  PaintSurface s(688, 453);
  Paint(s);
  const std::vector<uint32_t> gradient = GradientImage(688, 453, TRect{0, 0, 688, 453}, 0);
  auto background = [&](int x, int y) { return gradient[y * 688 + x]; };
  struct Probe {
    int x, y;
    bool black;  // else the gradient
  };
  // Right and bottom edges are exclusive: the first card's outline is at columns 13 and 83, and 84
  // is gradient again. The last card starts at 13 + 7 * 84 = 601 and 13 + 3 * 109 = 340.
  const Probe probes[] = {
      // First card (13, 13, 84, 109): outline on its four sides...
      {40, 13, true}, {13, 60, true}, {83, 60, true}, {40, 108, true},
      // ...corners clipped away and outside the rounded outline...
      {13, 13, false}, {83, 13, false}, {13, 108, false}, {83, 108, false},
      // ...and nothing past its right and bottom edges.
      {84, 60, false}, {40, 109, false}, {12, 60, false}, {40, 12, false},
      // Last card (601, 340, 672, 436).
      {671, 388, true}, {636, 435, true}, {672, 388, false}, {636, 436, false},
      {671, 435, false}, {601, 340, false},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(s.Pixel(p.x, p.y), p.black ? kBlackRgb : background(p.x, p.y)) << p.x << "," << p.y;
  // Just inside a cut corner the card shows again.
  EXPECT_EQ(s.Pixel(16, 16), TestSheetFacePixel(3, 3));
}

TEST_F(DeckPaint, OverlappingCardsLieRowByRowLeftToRight) {
  // The cards need 568 x 384, so here they overlap; the probes lie where two cards meet and tell
  // the painting order.
  PaintSurface s(500, 300);
  Paint(s);
  // Card (1,0) at (0,68,71,164) lies over card (0,0) at (0,0,71,96).
  EXPECT_EQ(s.Pixel(30, 80), TestSheetFacePixel(30, 96 + 12));
  // Within a row the right card covers its left neighbour.
  EXPECT_EQ(s.Pixel(66, 40), TestSheetFacePixel(71 + 4, 40));
  EXPECT_EQ(s.Pixel(62, 40), kBlackRgb);
  // The last card (434, 204, 505, 300) runs past the right edge.
  EXPECT_EQ(s.Pixel(434, 250), kBlackRgb);
  // Within the card this is 499 - 434 = 65 and 250 - 204 = 46; its cell starts at 7 * 71 = 497 and
  // 3 * 96 = 288.
  EXPECT_EQ(s.Pixel(499, 250), TestSheetFacePixel(497 + 65, 288 + 46));
}

TEST_F(DeckPaint, LeavesTheDcAsItWasAndDeletesWhatItMade) {
  PaintSurface s(688, 453);
  // A clip region of the caller's, so that a paint which clips to each card must bring it back and
  // not just remove the clipping.
  const TRegionObject clip(CreateRectRgn(0, 0, 688, 453));
  SelectClipRgn(s.Dc(), clip.Get());
  const DcState before = ReadDcState(s.Dc());
  // Started after ReadDcState, whose own SaveDC and RestoreDC would otherwise add to the counts of
  // 32, one for each of the 4 x 8 cards.
  GdiLog log;
  {
    TCanvas canvas(s.Dc());
    canvas.Brush().Color = clGreen;
    PaintDeckPreview(canvas, TRect{0, 0, 688, 453}, Sheet());
    // Regions, sheet and its DC went within the paint; the canvas keeps the
    // brush of the first fill and its pen until it goes.
    EXPECT_EQ(log.Calls("CreatePolygonRgn").size(), 32u);
    EXPECT_EQ(log.Calls("SelectClipRgn").size(), 32u);
    EXPECT_EQ(log.Calls("SaveDC").size(), 32u);
    EXPECT_EQ(log.Calls("RestoreDC").size(), 32u);
    EXPECT_EQ(log.Calls("RoundRect").size(), 32u);
    const std::vector<HANDLE> alive = log.Alive();
    ASSERT_EQ(alive.size(), 2u);
    EXPECT_EQ(GetObjectType(alive[0]), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(alive[1]), static_cast<DWORD>(OBJ_PEN));
  }
  // The log outlives the canvas, so it also sees the canvas delete its brush and pen.
  EXPECT_TRUE(log.Alive().empty());
  ExpectAllDeleted(log.Created());
  ExpectSameDcState(s.Dc(), before);
}

TEST_F(DeckPaint, EachPaintLoadsTheSheetAfresh) {
  PaintSurface s(688, 453);
  GdiLog log;
  Paint(s);
  Paint(s);
  EXPECT_EQ(log.Calls("CreateDIBSection").size(), 2u);
  EXPECT_TRUE(log.Alive().empty());
}

// The window's sheet: loaded by its first paint, kept for the next ones,
// which paint what a paint with a fresh sheet paints.
TEST_F(DeckPaint, AKeptSheetLoadsOnceAndPaintsTheSame) {
  PaintSurface fresh(688, 453);
  Paint(fresh);
  TDeckSheet sheet(Sheet());
  PaintSurface surfaces[2] = {{688, 453}, {688, 453}};
  for (PaintSurface& s : surfaces) {
    // Told apart by address: the first paint must make a section and the second none, and the one
    // comparison below demands both.
    const bool first = &s == &surfaces[0];
    {
      GdiLog log;
      TCanvas canvas(s.Dc());
      canvas.Brush().Color = clGreen;
      PaintDeckPreview(canvas, TRect{0, 0, 688, 453}, sheet);
      // The sheet's picture is made by the first paint alone.
      EXPECT_EQ(log.Calls("CreateDIBSection").empty(), !first);
    }
    std::vector<uint32_t> image(688 * 453);
    for (int y = 0; y < 453; ++y)
      for (int x = 0; x < 688; ++x) image[static_cast<size_t>(y) * 688 + x] = fresh.Pixel(x, y);
    ExpectSurfaceIs(s, image);
  }
}

TEST_F(DeckPaint, AKeptSheetThatCannotLoadRaisesInEveryPaint) {
  const SheetModule missing(nullptr);
  TDeckSheet sheet(missing.Handle());
  // Twice with the same sheet object: a failed load must raise again rather than pass as a blank
  // sheet. Each paint still leaves the complete gradient.
  for (int paint = 0; paint < 2; ++paint) {
    PaintSurface s(688, 453);
    s.Fill(kMagenta);
    TCanvas canvas(s.Dc());
    canvas.Brush().Color = clGreen;
    EXPECT_THROW(PaintDeckPreview(canvas, TRect{0, 0, 688, 453}, sheet), EResNotFound);
    ExpectSurfaceIs(s, GradientImage(688, 453, TRect{0, 0, 688, 453}, kMagenta));
  }
}

TEST_F(DeckPaint, SheetErrorsComeAfterTheGradientAndLeaveNothingBehind) {
  const SheetModule missing(nullptr);
  std::vector<uint8_t> cut = MakeTestSheet();
  // One byte less: the header and colour table stay whole and only the last byte of pixel data is
  // gone.
  cut.resize(cut.size() - 1);
  const SheetModule truncated(&cut);
  std::vector<uint8_t> junk(5000, 0x5A);
  const SheetModule garbage(&junk);
  struct ErrorCase {
    const char* name;
    HINSTANCE module;
    std::string message;
  };
  const ErrorCase cases[] = {
      {"missing", missing.Handle(), "Resource PACK not found"},
      {"rows cut short", truncated.Handle(), "Bitmap image is not valid"},
      {"no bitmap at all", garbage.Handle(), "Bitmap image is not valid"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A null handle would find the test program's own sheet and raise nothing, so the module must
    // have loaded before the case means anything.
    ASSERT_NE(c.module, nullptr);
    PaintSurface s(688, 453);
    s.Fill(kMagenta);
    GdiLog log;
    try {
      Paint(s, c.module);
      ADD_FAILURE() << "no error raised";
    } catch (const EResNotFound& e) {
      // rfind at position 0 tests a prefix: the expected message also says which exception type
      // the case should raise.
      EXPECT_EQ(c.message.rfind("Resource", 0), 0u) << "raised EResNotFound";
      EXPECT_EQ(e.Message(), c.message);
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(c.message.rfind("Bitmap", 0), 0u) << "raised EInvalidGraphic";
      EXPECT_EQ(e.Message(), c.message);
    }
    // The gradient is complete and no card region was made, so the error came between the gradient
    // and the first card.
    ExpectSurfaceIs(s, GradientImage(688, 453, TRect{0, 0, 688, 453}, kMagenta));
    EXPECT_TRUE(log.Alive().empty());
    EXPECT_TRUE(log.Calls("CreatePolygonRgn").empty());
  }
}

TEST_F(DeckPaint, BoxColourShowsWhereAGradientStepFails) {
  PaintSurface s(688, 453);
  s.Fill(kMagenta);
  GdiLog log;
  log.fail_brush_at = 1;  // the first step's brush: the canvas's own comes before
  TCanvas canvas(s.Dc());
  canvas.Brush().Color = clBlue;
  PaintDeckPreview(canvas, TRect{0, 0, 688, 453}, Sheet());
  // The first step's strips run along the far right and bottom edges; they show the canvas's blue
  // and not the magenta, while the next step, at column 681, has its usual colour.
  EXPECT_EQ(s.Pixel(687, 0), Rgb(0, 0, 255));
  EXPECT_EQ(s.Pixel(0, 452), Rgb(0, 0, 255));
  EXPECT_EQ(s.Pixel(681, 0), Rgb(2, 129, 2));
}

TEST(DeckPaintOwnSheet, TheProgramsOwnSheetIsCopiedCellForCell) {
  TBitmap sheet;
  // A null module means the program itself. Its sheet follows no formula known here, so the paint
  // is compared with the loaded bitmap.
  sheet.LoadFromResourceName(nullptr, "PACK");
  ASSERT_EQ(sheet.Width(), 639);
  ASSERT_EQ(sheet.Height(), 384);
  PaintSurface s(688, 453);
  {
    TCanvas canvas(s.Dc());
    canvas.Brush().Color = clGreen;
    PaintDeckPreview(canvas, TRect{0, 0, 688, 453});
  }
  // The inside of the first and the last card against the sheet.
  const HDC sheet_dc = sheet.Canvas().Handle();
  int wrong = 0;
  // Offsets 3 to 67 and 3 to 92 stay three pixels inside a 71 x 96 card. The first card is at 13,
  // 13 with its cell at 0, 0; the last is at 601, 340 with its cell at 497, 288.
  for (int y = 3; y < 93; ++y)
    for (int x = 3; x < 68; ++x) {
      if (s.Pixel(13 + x, 13 + y) != GetPixel(sheet_dc, x, y)) ++wrong;
      if (s.Pixel(601 + x, 340 + y) != GetPixel(sheet_dc, 497 + x, 288 + y)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(CreateCardRegion, CoversTheCellWithoutItsCutCorners) {
  TRegionObject region(CreateCardRegion(TRect{13, 13, 84, 109}));
  ASSERT_TRUE(region);
  RECT box;
  // A plain rectangle would give SIMPLEREGION; COMPLEXREGION with a box equal to the cell means
  // that only parts of it are cut away.
  ASSERT_EQ(GetRgnBox(region.Get(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 13);
  EXPECT_EQ(box.top, 13);
  EXPECT_EQ(box.right, 84);
  EXPECT_EQ(box.bottom, 109);
  EXPECT_FALSE(PtInRegion(region.Get(), 13, 13));
  // The last pixel inside the cell, since right and bottom are exclusive.
  EXPECT_FALSE(PtInRegion(region.Get(), 83, 108));
  EXPECT_TRUE(PtInRegion(region.Get(), 20, 20));
  // On the top edge, so the cut takes at most two pixels of it.
  EXPECT_TRUE(PtInRegion(region.Get(), 15, 13));
}

}  // namespace
