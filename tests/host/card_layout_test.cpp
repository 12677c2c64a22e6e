/*
 * Pins down the integer arithmetic that spreads 4 rows of 8 card cells over a box.
 * ComputeCardLayout takes the box's width and height, then the sheet's; its result feeds
 * CardDestination, which gives a cell's place in the box, and CardSource, which gives its place on
 * the sheet. A destination rectangle in turn goes to CardRegionPoints, which cuts its corners.
 * Right and Bottom lie one past the last pixel, so widths are plain differences. The tests go from
 * worked examples through positive and negative slack to sizes that overflow 32 bits.
 */
#include "ui/card_layout.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Holds the destinations of cells (0,0) and (3,7), opposite corners of the grid: the first shows
// the margins alone, the last adds up seven column gaps and three row gaps, so a gap wrong by one
// moves it by 7 or 3 pixels.
struct LayoutCase {
  int32_t width, height;
  int32_t gap_x, margin_x, gap_y, margin_y;
  TRect first, last;
};

TEST(CardLayout, WorkedExamplesWithTheRealSheet) {
  // First row traced: the cells take 8 * 71 = 568 of 688, and the slack of 120 over nine spaces is
  // 13. The last card then starts at 13 + 7 * (71 + 13) = 601. In the last row the slack is -68,
  // and -68 / 7 = -9 makes neighbouring cards overlap by 9 pixels.
  const LayoutCase cases[] = {
      {688, 453, 13, 13, 13, 13, {13, 13, 84, 109}, {601, 340, 672, 436}},
      {568, 384, 0, 0, 0, 0, {0, 0, 71, 96}, {497, 288, 568, 384}},
      {576, 388, 1, 0, 1, 0, {0, 0, 71, 96}, {504, 291, 575, 387}},
      {577, 389, 1, 1, 1, 1, {1, 1, 72, 97}, {505, 292, 576, 388}},
      {500, 300, -9, 0, -28, 0, {0, 0, 71, 96}, {434, 204, 505, 300}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const CardLayout l = ComputeCardLayout(c.width, c.height, 639, 384);
    EXPECT_EQ(l.CellWidth, 71);
    EXPECT_EQ(l.CellHeight, 96);
    EXPECT_EQ(l.GapX, c.gap_x);
    EXPECT_EQ(l.MarginX, c.margin_x);
    EXPECT_EQ(l.GapY, c.gap_y);
    EXPECT_EQ(l.MarginY, c.margin_y);
    EXPECT_EQ(CardDestination(l, 0, 0), c.first);
    EXPECT_EQ(CardDestination(l, 3, 7), c.last);
    EXPECT_EQ(CardSource(l, 0, 0), (TRect{0, 0, 71, 96}));
    EXPECT_EQ(CardSource(l, 3, 7), (TRect{497, 288, 568, 384}));
  }
}

TEST(CardLayout, SlackBecomesGapAndMargin) {
  struct SlackCase {
    int32_t slack, gap, margin;
  };
  // Columns: nine spaces while each gets a pixel, else seven gaps and no margin.
  const SlackCase columns[] = {{120, 13, 13}, {9, 1, 1}, {8, 1, 0},   {7, 1, 0},   {6, 0, 0},
                               {1, 0, 0},     {0, 0, 0}, {-1, 0, 0},  {-6, 0, 0},  {-7, -1, 0},
                               {-8, -1, 0},   {-13, -1, 0}, {-14, -2, 0}, {-68, -9, 0}};
  // Division truncates toward zero on both sides: 8 / 9 is 0, so 8 falls back to 8 / 7 = 1 without
  // a margin, while -13 / 7 is -1 and a gap of -2 starts only at -14.
  for (const SlackCase& c : columns) {
    SCOPED_TRACE(testing::Message() << "column slack " << c.slack);
    // The height stays at exactly four cells, so only the columns have slack to share out.
    const CardLayout l = ComputeCardLayout(568 + c.slack, 384, 639, 384);
    EXPECT_EQ(l.GapX, c.gap);
    EXPECT_EQ(l.MarginX, c.margin);
  }
  // Rows: five spaces, else three gaps.
  const SlackCase rows[] = {{69, 13, 13}, {5, 1, 1}, {4, 1, 0},   {3, 1, 0},  {2, 0, 0},
                            {0, 0, 0},    {-2, 0, 0}, {-3, -1, 0}, {-84, -28, 0}};
  for (const SlackCase& c : rows) {
    SCOPED_TRACE(testing::Message() << "row slack " << c.slack);
    const CardLayout l = ComputeCardLayout(568, 384 + c.slack, 639, 384);
    EXPECT_EQ(l.GapY, c.gap);
    EXPECT_EQ(l.MarginY, c.margin);
  }
}

// Seven gaps of slack / 7 take up all but the remainder, which is at most 6. With slack -10 the
// gap is -1 and the last card ends at 7 * 70 + 71 = 561, 3 pixels past the width of 558.
TEST(CardLayout, LastCardStaysWithinSixPixelsOfANarrowBox) {
  for (int32_t slack = -300; slack < 0; ++slack) {
    const int32_t width = 568 + slack;
    const TRect last = CardDestination(ComputeCardLayout(width, 384, 639, 384), 0, 7);
    const int32_t overhang = last.Right - width;
    EXPECT_GE(overhang, 0) << "slack " << slack;
    EXPECT_LE(overhang, 6) << "slack " << slack;
    // Up to here the gap is still 0, so the last card ends at 568 and the whole shortage sticks
    // out.
    if (slack >= -6) {
      EXPECT_EQ(overhang, -slack) << "slack " << slack;
    }
  }
}

TEST(CardLayout, RightAndBottomMarginsAreAtLeastTheLeftAndTop) {
  // 9 is the smallest slack that gives both directions a margin. What the division leaves over
  // ends up at the right and bottom: slack 10 gives a margin of 1 at the left and 2 at the right.
  for (int32_t slack = 9; slack < 400; ++slack) {
    const CardLayout l = ComputeCardLayout(568 + slack, 384 + slack, 639, 384);
    const TRect last = CardDestination(l, 3, 7);
    EXPECT_GE(568 + slack - last.Right, l.MarginX) << "slack " << slack;
    EXPECT_GE(384 + slack - last.Bottom, l.MarginY) << "slack " << slack;
  }
}

TEST(CardLayout, CardsGoRowByRowLeftToRight) {
  const CardLayout l = ComputeCardLayout(688, 453, 639, 384);
  for (int32_t r = 0; r < kSheetRows; ++r)
    for (int32_t c = 0; c < kFaceColumns; ++c) {
      const TRect d = CardDestination(l, r, c);
      // The steps are cell plus gap, 71 + 13 = 84 across and 96 + 13 = 109 down; on the sheet the
      // cells touch.
      EXPECT_EQ(d, (TRect{13 + c * 84, 13 + r * 109, 13 + c * 84 + 71, 13 + r * 109 + 96}));
      EXPECT_EQ(CardSource(l, r, c), (TRect{c * 71, r * 96, c * 71 + 71, r * 96 + 96}));
    }
}

TEST(CardLayout, CellsComeFromWholeSheetDivisions) {
  struct SheetCase {
    int32_t width, height, cell_width, cell_height;
  };
  // A cell is a ninth of the sheet's width and a quarter of its height, rounded down: 647 / 9 is
  // still 71, 648 / 9 is 72. A sheet of 8 by 3 gives empty cells.
  const SheetCase cases[] = {{639, 384, 71, 96}, {640, 384, 71, 96}, {647, 387, 71, 96},
                             {648, 388, 72, 97}, {8, 3, 0, 0},       {0, 0, 0, 0}};
  for (const SheetCase& c : cases) {
    const CardLayout l = ComputeCardLayout(688, 453, c.width, c.height);
    EXPECT_EQ(l.CellWidth, c.cell_width) << c.width;
    EXPECT_EQ(l.CellHeight, c.cell_height) << c.height;
    // The column beyond 9 cells is never read.
    EXPECT_LE(CardSource(l, 3, 7).Right, 8 * c.cell_width);
  }
}

// Sizes past what the arithmetic holds wrap around as 32-bit integers do,
// worked by hand. (Every pair of extreme sizes runs under the sanitizers,
// which fail the test on an overflow.)
TEST(CardLayout, ExtremeSizesWrapAround) {
  // 2147483647 / 9 = 238609294; the column slack 238609295 is nine spaces
  // of 26512143. The row slack 3 is too little for five: three gaps of 1.
  CardLayout l = ComputeCardLayout(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  EXPECT_EQ(l.CellWidth, 238609294);
  EXPECT_EQ(l.CellHeight, 536870911);
  EXPECT_EQ(l.GapX, 26512143);
  EXPECT_EQ(l.MarginX, 26512143);
  EXPECT_EQ(l.GapY, 1);
  EXPECT_EQ(l.MarginY, 0);
  // Nothing wraps here yet: the last row starts at 3 * (536870911 + 1) = 1610612736 and ends
  // exactly at INT_MAX.
  EXPECT_EQ(CardDestination(l, 3, 7), (TRect{1882362202, 1610612736, 2120971496, INT_MAX}));
  // A box of INT_MIN: its slack, INT_MIN less the cells, wraps to 238609296
  // across and to 4 down.
  l = ComputeCardLayout(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(l.GapX, 26512144);
  EXPECT_EQ(l.MarginX, 26512144);
  EXPECT_EQ(l.GapY, 1);
  EXPECT_EQ(l.MarginY, 0);
  EXPECT_EQ(CardDestination(l, 0, 0), (TRect{26512144, 0, 265121438, 536870911}));
  // The cell's corners past the ends of the range.
  const std::array<TPoint, 8> inverted = CardRegionPoints(TRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
  // Moving two or three pixels inward crosses the range here: INT_MAX + 2 becomes INT_MIN + 1, and
  // INT_MIN - 3 becomes INT_MAX - 2.
  const std::array<TPoint, 8> wrapped = {{{INT_MIN + 1, INT_MAX},
                                          {INT_MAX - 1, INT_MAX},
                                          {INT_MIN, INT_MIN + 1},
                                          {INT_MIN, INT_MAX - 2},
                                          {INT_MAX - 2, INT_MIN},
                                          {INT_MIN + 2, INT_MIN},
                                          {INT_MAX, INT_MAX - 2},
                                          {INT_MAX, INT_MIN + 1}}};
  EXPECT_EQ(inverted, wrapped);

  const int32_t sizes[] = {INT_MIN, -1, 0, INT_MAX};
  for (int32_t box : sizes)
    for (int32_t sheet : sizes) {
      const CardLayout any = ComputeCardLayout(box, box, sheet, sheet);
      (void)CardSource(any, 3, 7);
      (void)CardRegionPoints(CardDestination(any, 3, 7));
    }
}

TEST(CardLayout, RegionCutsTwoPixelsAtTheTopAndThreeAtTheBottom) {
  // The points run clockwise from the top left. The rows of the region stop before Bottom, so
  // three at the bottom takes away as many pixels as two at the top.
  const std::array<TPoint, 8> points = CardRegionPoints(TRect{13, 13, 84, 109});
  const std::array<TPoint, 8> expected = {
      {{15, 13}, {82, 13}, {84, 15}, {84, 106}, {81, 109}, {16, 109}, {13, 106}, {13, 15}}};
  EXPECT_EQ(points, expected);
}

}  // namespace
