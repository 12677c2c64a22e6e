#include "platform/frame_3d_win.h"

#include "platform/handles_win.h"

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  const TBrushObject brush(CreateSolidBrush(color));
  if (brush) FillRect(dc, &r, brush.Get());
}

void Frame3D(HDC dc, RECT& r, TBevelCut cut, int width) {
  if (cut == TBevelCut::None) return;
  // One-pixel rings: a raised one light above and left, a lowered one dark.
  const UINT edge = cut == TBevelCut::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER;
  for (int i = 0; i < width; ++i) DrawEdge(dc, &r, edge, BF_RECT | BF_ADJUST);
}
