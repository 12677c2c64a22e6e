#include "ui/deck_preview_win.h"

#include "platform/application_win.h"
#include "platform/exceptions.h"
#include "ui/card_layout.h"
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
  canvas.RoundRect(dest.Left, dest.Top, dest.Right, dest.Bottom, 6, 6);
}

void ReportSheetError(bool& error_shown, const Exception& e) {
  if (error_shown) return;
  error_shown = true;
  if (Application) Application->ShowException(e);
}

}  // namespace

void PaintDeckPreview(TCanvas& canvas, const TRect& client, TDeckSheet& sheet) {
  const int32_t width = client.Width(), height = client.Height();
  const TRect box{0, 0, width, height};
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

  TBitmap& bitmap = sheet.For(canvas.Handle());
  const CardLayout layout = ComputeCardLayout(width, height, bitmap.Width(), bitmap.Height());
  for (int32_t row = 0; row < kSheetRows; ++row)
    for (int32_t column = 0; column < kFaceColumns; ++column)
      PaintCard(canvas, bitmap.Canvas(), CardDestination(layout, row, column),
                CardSource(layout, row, column));
}

void PaintDeckPreview(TCanvas& canvas, const TRect& client, HINSTANCE sheet_module) {
  TDeckSheet sheet(sheet_module);
  PaintDeckPreview(canvas, client, sheet);
}

void PaintBoxPaint(bool& error_shown, TCanvas& canvas, const TRect& client, TDeckSheet& sheet) {
  try {
    PaintDeckPreview(canvas, client, sheet);
  } catch (const EResNotFound& e) {
    ReportSheetError(error_shown, e);
  } catch (const EInvalidGraphic& e) {
    ReportSheetError(error_shown, e);
  }
}

void PaintBoxPaint(bool& error_shown, TCanvas& canvas, const TRect& client, HINSTANCE sheet_module) {
  TDeckSheet sheet(sheet_module);
  PaintBoxPaint(error_shown, canvas, client, sheet);
}
