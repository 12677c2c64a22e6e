#include "ui/deck_preview_win.h"

#include "ui/card_layout.h"
#include "ui/card_outline.h"
#include "ui/gradient_win.h"

TBitmap& TDeckSheet::For(HDC target) {
  if (!loaded_) {
    bitmap_.LoadFromResourceName(module_, "PACK");
    bitmap_.MatchDevice(target);
    loaded_ = true;
  }
  return bitmap_;
}

TRegionObject CreateCardRegion(const TRect& r) {
  const std::array<TPoint, 8> corners = CardRegionPoints(r);
  POINT points[8];
  for (size_t i = 0; i < corners.size(); ++i) points[i] = POINT{corners[i].X, corners[i].Y};
  return TRegionObject(CreatePolygonRgn(points, 8, WINDING));
}

namespace {

void PaintCard(TCanvas& canvas, TCanvas& sheet, const TRect& dest, const TRect& source) {
  const HDC dc = canvas.Handle();
  TRegionObject region = CreateCardRegion(dest);
  {
    const TSavedDCState saved(dc);
    // Clipping is only set inside a saved state, so it never outlives the card.
    if (saved.Saved()) SelectClipRgn(dc, region.Get());
    canvas.SetCopyMode(SRCCOPY);
    canvas.CopyRect(dest, sheet, source);
  }
  region.Reset();
  // After the restore: the outline is not clipped to the cut corners.
  canvas.RoundRect(dest.Left, dest.Top, dest.Right, dest.Bottom, kCardCornerEllipse, kCardCornerEllipse);
}

void PaintBackground(TCanvas& canvas, const TRect& client) {
  const TRect box{0, 0, client.Width(), client.Height()};
  canvas.Brush().Style = bsSolid;
  if (client == box) {
    // The gradient covers the whole box: the box's colour shows only in the
    // strips of a step without a brush, and is painted there alone.
    FillCornerGradient(canvas.Handle(), client, clWhite, clGreen, canvas.BrushHandle());
  } else {
    canvas.FillRect(box);
    FillCornerGradient(canvas.Handle(), client, clWhite, clGreen, nullptr);
  }
  canvas.Brush().Style = bsClear;
  canvas.Pen().Width = 1;
  canvas.Pen().Color = clBlack;
}

void PaintCards(TCanvas& canvas, const TRect& client, TBitmap& sheet) {
  const CardLayout layout = ComputeCardLayout(client.Width(), client.Height(), sheet.Width(), sheet.Height());
  for (int32_t row = 0; row < kSheetRows; ++row)
    for (int32_t column = 0; column < kFaceColumns; ++column)
      PaintCard(canvas, sheet.Canvas(), CardDestination(layout, row, column), CardSource(layout, row, column));
}

}  // namespace

void PaintDeckPreview(TCanvas& canvas, const TRect& client, TDeckSheet& sheet) {
  PaintBackground(canvas, client);
  PaintCards(canvas, client, sheet.For(canvas.Handle()));
}

void PaintDeckPreview(TCanvas& canvas, const TRect& client, HINSTANCE sheet_module) {
  PaintBackground(canvas, client);
  // For this paint only: in the sheet's own format, whose cells convert as
  // they are copied, which is quicker than converting the whole sheet.
  TBitmap sheet;
  sheet.LoadFromResourceName(sheet_module, "PACK");
  PaintCards(canvas, client, sheet);
}
