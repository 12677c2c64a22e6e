// The card's cut corners and outline as pixels, and the panel's place, on
// the worked examples of the window at its design size.
#include "ui/card_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "ui/card_layout.h"
#include "ui/main_form_design.h"

namespace {

using Pixel = std::pair<int32_t, int32_t>;

// The first card of the 688 by 453 layout. Its last pixels are column 83 and row 108, as Right and
// Bottom are exclusive.
const TRect kFirstCard{13, 13, 84, 109};

TEST(CardRegionRows, CutTwoPixelsAtTheTopCornersAndThreeAtTheBottom) {
  const std::vector<RowSpan> rows = CardRegionRows(kFirstCard);
  // One span for each of the cell's 96 rows, even those shortened by the corners.
  ASSERT_EQ(rows.size(), 96u);
  const RowSpan corners[] = {
      {13, 15, 82}, {14, 14, 83}, {15, 13, 84},     // top: the diagonal from (15,13) to (13,15)
      {106, 13, 84}, {107, 14, 83}, {108, 15, 82},  // bottom: from (13,106) to (16,109)
  };
  for (const RowSpan& want : corners) {
    SCOPED_TRACE(testing::Message() << "row " << want.Y);
    // Rows follow one another from the cell's top without holes, which the loop below checks, so Y
    // - 13 is the index.
    EXPECT_EQ(rows[static_cast<size_t>(want.Y - 13)], want);
  }
  size_t shown = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Y, 13 + static_cast<int32_t>(i));
    shown += static_cast<size_t>(rows[i].Right - rows[i].Left);
  }
  // Three pixels cut at each corner.
  EXPECT_EQ(shown, 71u * 96u - 12u);
}

TEST(PolygonRows, HalfOpenEdgesAndCrossingsRoundedUp) {
  // A right triangle whose slanted edge crosses rows between pixels.
  const TPoint triangle[] = {{0, 0}, {3, 2}, {0, 2}};
  const std::vector<RowSpan> rows = PolygonRows(triangle, 3);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (RowSpan{1, 0, 2}));  // x = 1.5 rounded up; row 0 is empty, row 2 is the bottom
  // All points at one height enclose no row, and two points enclose no area; both give an empty
  // list, not a failure.
  const TPoint flat[] = {{0, 5}, {9, 5}, {4, 5}};
  EXPECT_TRUE(PolygonRows(flat, 3).empty());
  EXPECT_TRUE(PolygonRows(triangle, 2).empty());
}

TEST(CardOutlinePixels, SidesInsideTheCellAndADiagonalAcrossEachCorner) {
  const std::vector<TPoint> outline = CardOutlinePixels(kFirstCard);
  // A set drops order and repeats, so only which pixels are covered counts.
  std::set<Pixel> pixels;
  for (const TPoint& p : outline) pixels.insert({p.X, p.Y});
  std::set<Pixel> want;
  // The top side ends at 81 because row 13 of the region is [15, 82). The sides stop at 106, and
  // one pixel per corner, such as (14,14), joins them diagonally.
  for (int32_t x = 15; x <= 81; ++x) {
    want.insert({x, 13});
    want.insert({x, 108});
  }
  for (int32_t y = 15; y <= 106; ++y) {
    want.insert({13, y});
    want.insert({83, y});
  }
  for (Pixel corner : {Pixel{14, 14}, Pixel{82, 14}, Pixel{14, 107}, Pixel{82, 107}}) want.insert(corner);
  EXPECT_EQ(pixels, want);
}

TEST(CardOutlinePixels, BoundTheRegionSoNoPictureShowsOutsideTheOutline) {
  for (const TRect& cell : {kFirstCard, TRect{601, 340, 672, 436}, TRect{-5, -7, 66, 89}}) {
    SCOPED_TRACE(testing::Message() << cell.Left << "," << cell.Top);
    std::set<Pixel> outline;
    for (const TPoint& p : CardOutlinePixels(cell)) outline.insert({p.X, p.Y});
    // The first and last pixel of each region row must belong to the outline. Right is exclusive,
    // hence the - 1.
    for (const RowSpan& row : CardRegionRows(cell)) {
      EXPECT_TRUE(outline.count({row.Left, row.Y})) << "row " << row.Y;
      EXPECT_TRUE(outline.count({row.Right - 1, row.Y})) << "row " << row.Y;
    }
  }
}

TEST(CardOutlinePixels, SmallAndEmptyCellsStayInsideThemselves) {
  // These cells are too small for the full corner cuts, have no width, or have Right before Left.
  // For the last two kinds no pixel can meet both X conditions, so the outline must be empty.
  for (const TRect& cell : {TRect{0, 0, 1, 1}, TRect{0, 0, 2, 5}, TRect{3, 3, 7, 6}, TRect{0, 0, 0, 9},
                            TRect{5, 5, 4, 9}}) {
    SCOPED_TRACE(testing::Message() << cell.Right << "x" << cell.Bottom);
    for (const TPoint& p : CardOutlinePixels(cell)) {
      EXPECT_GE(p.X, cell.Left);
      EXPECT_LT(p.X, cell.Right);
      EXPECT_GE(p.Y, cell.Top);
      EXPECT_LT(p.Y, cell.Bottom);
    }
  }
  EXPECT_FALSE(CardOutlinePixels(TRect{0, 0, 1, 1}).empty());
  EXPECT_TRUE(CardOutlinePixels(TRect{0, 0, 0, 9}).empty());
}

TEST(CentredPanel, DifferencesHalvedTowardZero) {
  struct Case {
    int32_t client_width, client_height;
    TRect panel;
  };
  // The panel is 513 by 201, so a client of 1000 by 700 leaves 487 and 499, halved to 243 and 249.
  // For negative differences a shift would not do: it rounds -513 down to -257.
  const Case cases[] = {
      {kFormClientWidth, kFormClientHeight, {87, 126, 600, 327}},
      {1000, 700, {243, 249, 756, 450}},
      {688, 376, {87, 87, 600, 288}},  // an odd difference loses its half pixel
      {0, 0, {-256, -100, 257, 101}},  // narrower than the panel: -513 / 2 is -256
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.client_width << "x" << c.client_height);
    EXPECT_EQ(CentredPanel(c.client_width, c.client_height, kPanelWidth, kPanelHeight), c.panel);
  }
}

}  // namespace
