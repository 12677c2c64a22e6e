#include "platform/frame_3d_win.h"

#include "platform/handles_win.h"

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  const TBrushObject brush(CreateSolidBrush(color));
  if (brush) FillRect(dc, &r, brush.Get());
}

void Frame3D(HDC dc, RECT& r, TBevelCut cut, int width) {
  if (cut == TBevelCut::None) return;
  COLORREF top_left = GetSysColor(cut == TBevelCut::Raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
  COLORREF bottom_right = GetSysColor(cut == TBevelCut::Raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  for (int i = 0; i < width; ++i) {
    FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
    InflateRect(&r, -1, -1);
  }
}
