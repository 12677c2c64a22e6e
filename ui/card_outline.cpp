#include "ui/card_outline.h"

#include <algorithm>
#include <array>

#include "ui/card_layout.h"

namespace {

// The smallest whole number not below n / d, for d > 0.
int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

}  // namespace

std::vector<RowSpan> PolygonRows(const TPoint* points, size_t count) {
  std::vector<RowSpan> rows;
  if (count < 3) return rows;
  int32_t top = points[0].Y, bottom = points[0].Y;
  for (size_t i = 1; i < count; ++i) {
    top = std::min(top, points[i].Y);
    bottom = std::max(bottom, points[i].Y);
  }
  std::vector<int64_t> crossings;
  for (int64_t y = top; y < bottom; ++y) {
    crossings.clear();
    for (size_t i = 0; i < count; ++i) {
      const TPoint& a = points[i];
      const TPoint& b = points[(i + 1) % count];
      if (a.Y == b.Y) continue;
      const TPoint& upper = a.Y < b.Y ? a : b;
      const TPoint& lower = a.Y < b.Y ? b : a;
      // An edge holds its upper end and not its lower one, so a vertex
      // between two edges is crossed once.
      if (y < upper.Y || y >= lower.Y) continue;
      const int64_t dy = static_cast<int64_t>(lower.Y) - upper.Y;
      crossings.push_back(upper.X + CeilDiv((y - upper.Y) * (static_cast<int64_t>(lower.X) - upper.X), dy));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      if (crossings[i] < crossings[i + 1])
        rows.push_back(RowSpan{static_cast<int32_t>(y), static_cast<int32_t>(crossings[i]),
                               static_cast<int32_t>(crossings[i + 1])});
  }
  return rows;
}

std::vector<RowSpan> CardRegionRows(const TRect& cell) {
  const std::array<TPoint, 8> corners = CardRegionPoints(cell);
  return PolygonRows(corners.data(), corners.size());
}

std::vector<TPoint> CardOutlinePixels(const TRect& cell) {
  std::vector<TPoint> pixels;
  // In 64 bits: a cell may lie anywhere a 32-bit rectangle reaches.
  const int64_t left = cell.Left, top = cell.Top;
  // The pen runs along the last column and row inside the cell.
  const int64_t right = static_cast<int64_t>(cell.Right) - 1, bottom = static_cast<int64_t>(cell.Bottom) - 1;
  if (right < left || bottom < top) return pixels;
  // Each corner's diagonal takes this many pixels of both sides it joins.
  const int64_t corner = std::min<int64_t>({kCardCornerEllipse / 2, (right - left) / 2 + 1, (bottom - top) / 2 + 1});
  auto put = [&](int64_t x, int64_t y) { pixels.push_back(TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)}); };
  for (int64_t x = left + corner - 1; x <= right - corner + 1; ++x) {
    put(x, top);
    put(x, bottom);
  }
  for (int64_t y = top + corner - 1; y <= bottom - corner + 1; ++y) {
    put(left, y);
    put(right, y);
  }
  for (int64_t i = 1; i < corner - 1; ++i) {
    put(left + i, top + corner - 1 - i);
    put(right - i, top + corner - 1 - i);
    put(left + i, bottom - corner + 1 + i);
    put(right - i, bottom - corner + 1 + i);
  }
  return pixels;
}
