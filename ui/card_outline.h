// What a card's cell leaves of its picture and what its outline covers, as
// pixels: the window lets GDI clip to the cut corners and draw the rounded
// outline; the kit's preview sets the same pixels itself. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"

// The width and height of the ellipse that rounds the outline's corners.
constexpr int32_t kCardCornerEllipse = 6;

// One row of a region: the pixels [Left, Right) of row Y.
struct RowSpan {
  int32_t Y = 0, Left = 0, Right = 0;
  friend bool operator==(const RowSpan& a, const RowSpan& b) {
    return a.Y == b.Y && a.Left == b.Left && a.Right == b.Right;
  }
};

// The rows of a polygon region as GDI fills it: each row y from the top
// vertex down to, not including, the bottom one, between the edges' crossings
// of y, left ones included and right ones not (the region of
// CreatePolygonRgn; even-odd, which for a convex polygon is also winding).
// Crossings between whole pixels are rounded up.
std::vector<RowSpan> PolygonRows(const TPoint* points, size_t count);

// The rows of the cell that its cut-corner region (CardRegionPoints) shows.
std::vector<RowSpan> CardRegionRows(const TRect& cell);

// The pixels of the cell's outline, a 1-pixel pen around it with corners
// rounded by a kCardCornerEllipse ellipse: along the cell's edges, the right
// and bottom ones inside it, and across each corner a diagonal of
// kCardCornerEllipse / 2 pixels. Corners are what a system draws its own way;
// these are the ones Wine draws.
std::vector<TPoint> CardOutlinePixels(const TRect& cell);
