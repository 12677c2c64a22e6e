#include "ui/card_layout.h"

#include "platform/int32_wrap.h"

namespace {

struct Spacing {
  int32_t Gap = 0;
  int32_t Margin = 0;
};

// Shares the slack as equal spaces (a leading margin and the gaps) while each
// space gets at least a pixel; otherwise the cells start at the edge and the
// gaps alone absorb the slack, negative when the cells must overlap.
Spacing ShareSlack(int32_t slack, int32_t spaces, int32_t gaps) {
  const int32_t q = slack / spaces;
  if (q > 0) return Spacing{q, q};
  return Spacing{slack / gaps, 0};
}

}  // namespace

CardLayout ComputeCardLayout(int32_t box_width, int32_t box_height, int32_t sheet_width,
                             int32_t sheet_height) {
  CardLayout layout;
  layout.CellWidth = sheet_width / kSheetColumns;
  layout.CellHeight = sheet_height / kSheetRows;
  const int32_t sx = WrapSub(box_width, WrapMul(kFaceColumns, layout.CellWidth));
  const Spacing columns = ShareSlack(sx, kFaceColumns + 1, kFaceColumns - 1);
  layout.GapX = columns.Gap;
  layout.MarginX = columns.Margin;
  const int32_t sy = WrapSub(box_height, WrapMul(kSheetRows, layout.CellHeight));
  const Spacing rows = ShareSlack(sy, kSheetRows + 1, kSheetRows - 1);
  layout.GapY = rows.Gap;
  layout.MarginY = rows.Margin;
  return layout;
}

TRect CardDestination(const CardLayout& layout, int32_t row, int32_t column) {
  TRect d;
  d.Left = WrapAdd(layout.MarginX, WrapMul(column, WrapAdd(layout.CellWidth, layout.GapX)));
  d.Top = WrapAdd(layout.MarginY, WrapMul(row, WrapAdd(layout.CellHeight, layout.GapY)));
  d.Right = WrapAdd(d.Left, layout.CellWidth);
  d.Bottom = WrapAdd(d.Top, layout.CellHeight);
  return d;
}

TRect CardSource(const CardLayout& layout, int32_t row, int32_t column) {
  return TRect{WrapMul(column, layout.CellWidth), WrapMul(row, layout.CellHeight),
               WrapMul(column + 1, layout.CellWidth), WrapMul(row + 1, layout.CellHeight)};
}

std::array<TPoint, 8> CardRegionPoints(const TRect& r) {
  return {{
      {WrapAdd(r.Left, 2), r.Top},
      {WrapSub(r.Right, 2), r.Top},
      {r.Right, WrapAdd(r.Top, 2)},
      {r.Right, WrapSub(r.Bottom, 3)},
      {WrapSub(r.Right, 3), r.Bottom},
      {WrapAdd(r.Left, 3), r.Bottom},
      {r.Left, WrapSub(r.Bottom, 3)},
      {r.Left, WrapAdd(r.Top, 2)},
  }};
}
