/*
 * Tests CornerGradientSteps, which splits a rectangle into kGradientSteps one-colour bands, each
 * made of a strip along the right edge and a strip along the bottom. Step 0 lies outermost, and
 * later steps close in on the top left corner. Some tests pin exact coordinates and colours.
 * Others check properties that hold for many sizes: strip sizes add up, the bands cover the
 * rectangle, and moving the rectangle only shifts the strips. Every test computes its own steps,
 * so they share no state and may run in any order.
 */
#include "ui/gradient.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr uint32_t kGreen = 0x008000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Red goes in the lowest byte and blue in the third, so Rgb(0, 128, 0) equals kGreen. Nothing is
// masked: an argument above 255 would spill into the next channel.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// Compares edges instead of subtracting them, so coordinates near INT_MIN and INT_MAX cannot
// overflow. A reversed rectangle counts as empty too.
bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// One expected row: the index of the step, its two strips and its band colour.
struct StepCase {
  int step;
  TRect right;
  TRect bottom;
  uint32_t color;
};

TEST(CornerGradient, WindowSizeStepsMatchWorkedExample) {
  // Step 12 by hand: the 12 steps before it took 12 * 6 = 72 columns and 12 * 4 = 48 rows, so it
  // ends at 688 - 72 = 616 and 453 - 48 = 405. Its red is 255 * 12 div 100 = 30, its green (255 *
  // 12 + 128 * 88) div 100 = 143.
  const GradientSteps steps = CornerGradientSteps(TRect{0, 0, 688, 453}, kWhite, kGreen);
  const StepCase cases[] = {
      {0, {682, 0, 688, 453}, {0, 449, 688, 453}, Rgb(0, 128, 0)},
      {1, {676, 0, 682, 449}, {0, 445, 682, 449}, Rgb(2, 129, 2)},
      {12, {609, 0, 616, 405}, {0, 401, 616, 405}, Rgb(30, 143, 30)},
      {99, {0, 0, 7, 5}, {0, 0, 7, 5}, Rgb(252, 253, 252)},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(steps[c.step].RightStrip, c.right);
    EXPECT_EQ(steps[c.step].BottomStrip, c.bottom);
    EXPECT_EQ(steps[c.step].Color, c.color);
  }
}

TEST(CornerGradient, RemaindersMoveInwardAndStripsAddUp) {
  const GradientSteps steps = CornerGradientSteps(TRect{0, 0, 688, 453}, kWhite, kGreen);
  int32_t width_sum = 0, height_sum = 0;
  for (int i = 0; i < kGradientSteps; ++i) {
    SCOPED_TRACE(i);
    // 688 = 6 * 100 + 88 and 453 = 4 * 100 + 53: the last 88 (53) steps get one more.
    EXPECT_EQ(steps[i].RightStrip.Width(), i < 12 ? 6 : 7);
    // 100 - 53 = 47 steps keep the smaller height: 47 * 4 + 53 * 5 = 453.
    EXPECT_EQ(steps[i].BottomStrip.Height(), i < 47 ? 4 : 5);
    width_sum += steps[i].RightStrip.Width();
    height_sum += steps[i].BottomStrip.Height();
  }
  EXPECT_EQ(width_sum, 688);
  EXPECT_EQ(height_sum, 453);
}

// Paints the bands into a grid of step numbers and checks that every pixel
// of the rectangle belongs to exactly one band and nothing lies outside it.
void ExpectBandsTile(const TRect& rect) {
  const GradientSteps steps = CornerGradientSteps(rect, kWhite, kGreen);
  const int32_t w = rect.Width(), h = rect.Height();
  // One cell per pixel, row by row; -1 means not painted yet. The cast comes first so that the
  // product is computed in size_t, not in 32 bits.
  std::vector<int> owner(static_cast<size_t>(w) * h, -1);
  for (int i = 0; i < kGradientSteps; ++i) {
    for (const TRect* strip : {&steps[i].RightStrip, &steps[i].BottomStrip}) {
      // A side shorter than 100 pixels leaves some steps without a strip; those paint nothing, so
      // their position does not matter.
      if (IsEmpty(*strip)) continue;
      ASSERT_GE(strip->Left, rect.Left);
      ASSERT_GE(strip->Top, rect.Top);
      ASSERT_LE(strip->Right, rect.Right);
      ASSERT_LE(strip->Bottom, rect.Bottom);
      for (int32_t y = strip->Top; y < strip->Bottom; ++y)
        for (int32_t x = strip->Left; x < strip->Right; ++x) {
          // The grid starts at 0, so the rectangle's own corner is subtracted; {-40, -20, 61, 333}
          // would otherwise give negative indexes.
          int& o = owner[static_cast<size_t>(y - rect.Top) * w + (x - rect.Left)];
          // The two strips of one step may overlap: at 688 x 453, step 0 covers the corner from
          // 682,449 to 688,453 twice. An overlap between different steps is a fault.
          ASSERT_TRUE(o == -1 || o == i) << "pixel " << x << "," << y << " in steps " << o
                                         << " and " << i;
          o = i;
        }
    }
  }
  for (size_t p = 0; p < owner.size(); ++p)
    ASSERT_NE(owner[p], -1) << "pixel " << p % w << "," << p / w << " never painted";
}

TEST(CornerGradient, BandsTileTheRectangleExactly) {
  // Sizes below, at and above one pixel per step: 50 x 30 leaves steps empty, 100 x 100 gives each
  // step one pixel, and 199 has the largest possible remainder, 99. The sixth is 101 x 353 with a
  // negative origin.
  const TRect rects[] = {{0, 0, 688, 453}, {0, 0, 50, 30},  {0, 0, 1, 1},
                         {0, 0, 100, 100}, {0, 0, 199, 7},  {-40, -20, 61, 333},
                         {5, 9, 1925, 1089}};
  for (const TRect& r : rects) {
    SCOPED_TRACE(testing::Message() << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom);
    ExpectBandsTile(r);
  }
}

TEST(CornerGradient, NarrowRectangleHasOnlyBottomStripsFirst) {
  const GradientSteps steps = CornerGradientSteps(TRect{0, 0, 50, 300}, kWhite, kGreen);
  for (int i = 0; i < kGradientSteps; ++i) {
    SCOPED_TRACE(i);
    // 50 = 0 * 100 + 50, so the remainder gives one column to each of the last 50 steps and none
    // to the first 50.
    EXPECT_EQ(steps[i].RightStrip.Width(), i < 50 ? 0 : 1);
    EXPECT_EQ(steps[i].BottomStrip.Height(), 3);
    // The bottom strip still includes its own step's column, so it is 50 wide up to step 50 and
    // shrinks from step 51 on: 100 - 51 = 49.
    EXPECT_EQ(steps[i].BottomStrip.Width(), i <= 50 ? 50 : 100 - i);
  }
}

TEST(CornerGradient, ZeroSizedRectanglePaintsNothing) {
  const TRect rects[] = {{0, 0, 0, 0}, {10, 10, 10, 500}, {10, 10, 500, 10}};
  for (const TRect& r : rects) {
    const GradientSteps steps = CornerGradientSteps(r, kWhite, kGreen);
    for (const GradientStep& s : steps) {
      EXPECT_TRUE(IsEmpty(s.RightStrip));
      EXPECT_TRUE(IsEmpty(s.BottomStrip));
    }
  }
}

TEST(CornerGradient, InvertedRectanglePaintsNothing) {
  // The width is -50 and the height -40; neither may turn into a strip with a positive area.
  const GradientSteps steps = CornerGradientSteps(TRect{100, 100, 50, 60}, kWhite, kGreen);
  for (const GradientStep& s : steps) {
    EXPECT_TRUE(IsEmpty(s.RightStrip));
    EXPECT_TRUE(IsEmpty(s.BottomStrip));
  }
}

// Sizes that overflow 32 bits wrap as on the target machine; the sanitizers
// of the host build catch any undefined arithmetic here.
TEST(CornerGradient, ExtremeCoordinatesDoNotOverflow) {
  // The first rectangle's width, INT_MIN - INT_MAX, wraps to 1, and the second's, INT_MAX -
  // INT_MIN, wraps to -1.
  const TRect rects[] = {{INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                         {INT_MIN, 0, INT_MIN + 1, 1}};
  for (const TRect& r : rects) {
    const GradientSteps steps = CornerGradientSteps(r, kWhite, kGreen);
    // Step 0 takes the edge colour unmixed, whatever the rectangle, so this holds for wrapped
    // sizes too.
    EXPECT_EQ(steps[0].Color, kGreen);
  }
}

TEST(CornerGradient, RectangleAwayFromOriginIsTheSamePictureShifted) {
  const GradientSteps at_origin = CornerGradientSteps(TRect{0, 0, 688, 453}, kWhite, kGreen);
  // The same 688 x 453 size, moved by -30 and +200.
  const GradientSteps shifted = CornerGradientSteps(TRect{-30, 200, 658, 653}, kWhite, kGreen);
  auto shift = [](TRect r) { return TRect{r.Left - 30, r.Top + 200, r.Right - 30, r.Bottom + 200}; };
  for (int i = 0; i < kGradientSteps; ++i) {
    EXPECT_EQ(shifted[i].RightStrip, shift(at_origin[i].RightStrip));
    EXPECT_EQ(shifted[i].BottomStrip, shift(at_origin[i].BottomStrip));
    EXPECT_EQ(shifted[i].Color, at_origin[i].Color);
  }
  // The last step must reach the rectangle's own left and top edges, not 0,0.
  EXPECT_EQ(shifted[99].RightStrip.Left, -30);
  EXPECT_EQ(shifted[99].RightStrip.Top, 200);
}

TEST(CornerGradient, ColoursMixPerChannelAndIgnoreTheTopByte) {
  struct ColourCase {
    uint32_t corner, edge;
    int step;
    uint32_t expected;
  };
  const ColourCase cases[] = {
      // Equal colours give a uniform fill.
      {Rgb(17, 99, 200), Rgb(17, 99, 200), 0, Rgb(17, 99, 200)},
      {Rgb(17, 99, 200), Rgb(17, 99, 200), 57, Rgb(17, 99, 200)},
      {Rgb(17, 99, 200), Rgb(17, 99, 200), 99, Rgb(17, 99, 200)},
      // Channels do not carry into each other: 255*99 div 100 = 252 each.
      {Rgb(255, 255, 255), Rgb(0, 0, 0), 99, Rgb(252, 252, 252)},
      {Rgb(0, 0, 255), Rgb(255, 0, 0), 50, Rgb(127, 0, 127)},
      // Top bytes (system colour marks) never reach the band colour.
      {0xFF000000u | Rgb(255, 255, 255), 0x12000000u | kGreen, 0, kGreen},
      {0xFF000000u | Rgb(255, 255, 255), 0x12000000u | kGreen, 99, Rgb(252, 253, 252)},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.step);
    // At 10 x 10 the steps 0 to 89 have empty strips, yet their colours must be computed all the
    // same.
    EXPECT_EQ(CornerGradientSteps(TRect{0, 0, 10, 10}, c.corner, c.edge)[c.step].Color, c.expected);
  }
}

}  // namespace
