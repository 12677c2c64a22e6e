#include "ui/gradient_win.h"

#include <array>

#include "platform/graphics_win.h"
#include "platform/int32_wrap.h"
#include "ui/gradient.h"

namespace {

bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

void Fill(HDC dc, const TRect& r, HBRUSH brush) {
  // FillRect would paint an inverted strip mirrored, outside the rectangle;
  // an empty one fills nothing anyway.
  if (IsEmpty(r)) return;
  const RECT rc = ToRECT(r);
  FillRect(dc, &rc, brush);
}

GradientSteps StepsFor(const TRect& rect, TColor corner, TColor edge) {
  return CornerGradientSteps(rect, ColorToRGB(corner), ColorToRGB(edge));
}

// Copies the columns [left, right) (in the DC's coordinates) of the rows
// picture down the band: same sizes, so a plain copy of each row.
void CopyDown(HDC dc, HDC rows, int32_t rows_left, int32_t left, int32_t right, const TRect& band) {
  if (right <= left) return;
  StretchBlt(dc, left, band.Top, right - left, band.Height(), rows, left - rows_left, 0, right - left,
             band.Height(), SRCCOPY);
}

}  // namespace

void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge) {
  for (const GradientStep& step : StepsFor(rect, corner, edge)) {
    const TBrushObject brush(CreateSolidBrush(step.Color));
    // Without a brush the step keeps what was there: FillRect would take a
    // null brush for a system colour.
    if (!brush) continue;
    Fill(dc, step.RightStrip, brush.Get());
    Fill(dc, step.BottomStrip, brush.Get());
  }
}

void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge, HBRUSH fallback) {
  const GradientSteps steps = StepsFor(rect, corner, edge);
  // The right strips as the rows of the tallest bottom strip, so each band
  // is copied without stretching.
  const int32_t width = WrapSub(rect.Right, rect.Left);
  int32_t rows_high = 0;
  for (const GradientStep& step : steps)
    if (step.BottomStrip.Height() > rows_high) rows_high = step.BottomStrip.Height();
  const TMemoryDC rows(dc);
  const TBitmapObject rows_bitmap(width > 0 && rows_high > 0 ? CreateCompatibleBitmap(dc, width, rows_high)
                                                              : nullptr);
  if (!rows || !rows_bitmap) {
    if (fallback) Fill(dc, rect, fallback);
    FillCornerGradient(dc, rect, corner, edge);
    return;
  }
  const TObjectSelection selected(rows.Get(), rows_bitmap.Get());
  std::array<bool, kGradientSteps> painted{};
  for (size_t i = 0; i < steps.size(); ++i) {
    const GradientStep& step = steps[i];
    const TBrushObject brush(CreateSolidBrush(step.Color));
    const HBRUSH fill = brush ? brush.Get() : fallback;
    if (!fill) continue;
    painted[i] = true;
    const TRect in_rows{WrapSub(step.RightStrip.Left, rect.Left), 0, WrapSub(step.RightStrip.Right, rect.Left),
                        rows_high};
    Fill(rows.Get(), in_rows, fill);
    Fill(dc, step.BottomStrip, fill);
  }
  // Right of each bottom strip lie the right strips of the steps before it,
  // the same in each of its rows. An unpainted strip is left as it was.
  for (size_t j = 1; j < steps.size(); ++j) {
    const TRect& band = steps[j].BottomStrip;
    if (band.Bottom <= band.Top) continue;
    int32_t run_left = band.Right;
    for (size_t i = j; i-- > 0;) {
      const TRect& strip = steps[i].RightStrip;
      if (painted[i]) continue;
      CopyDown(dc, rows.Get(), rect.Left, run_left, strip.Left, band);
      run_left = strip.Right;
    }
    CopyDown(dc, rows.Get(), rect.Left, run_left, rect.Right, band);
  }
}
