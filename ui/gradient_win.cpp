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

// Copies the columns [left, right) (in the DC's coordinates) of the strips
// picture, whose column 0 lies at strips_left, onto the band: same sizes,
// so a plain copy of each row.
void CopyStrips(HDC dc, HDC strips, int32_t strips_left, int32_t left, int32_t right, const TRect& band) {
  if (right <= left) return;
  StretchBlt(dc, left, band.Top, right - left, band.Height(), strips, left - strips_left, 0, right - left,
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
  // A band of rows is its step's colour up to the band's right edge and,
  // beyond, the right strips of the steps before it, which run unchanged
  // from the top down. So each band is filled where it is one colour, wide
  // fills that are cheap, and what lies beyond is copied from a picture of
  // the right strips as high as the tallest band.
  const int32_t width = WrapSub(rect.Right, rect.Left);
  int32_t strips_high = 0;
  for (const GradientStep& step : steps)
    if (step.BottomStrip.Height() > strips_high) strips_high = step.BottomStrip.Height();
  const TMemoryDC strips(dc);
  const TBitmapObject strips_bitmap(width > 0 && strips_high > 0 ? CreateCompatibleBitmap(dc, width, strips_high)
                                                                  : nullptr);
  if (!strips || !strips_bitmap) {
    if (fallback) Fill(dc, rect, fallback);
    FillCornerGradient(dc, rect, corner, edge);
    return;
  }
  const TObjectSelection selected(strips.Get(), strips_bitmap.Get());
  std::array<bool, kGradientSteps> painted{};
  for (size_t j = 0; j < steps.size(); ++j) {
    const TRect& band = steps[j].BottomStrip;
    {
      const TBrushObject brush(CreateSolidBrush(steps[j].Color));
      const HBRUSH fill = brush ? brush.Get() : fallback;
      if (fill) {
        painted[j] = true;
        const TRect& strip = steps[j].RightStrip;
        Fill(strips.Get(), TRect{WrapSub(strip.Left, rect.Left), 0, WrapSub(strip.Right, rect.Left), strips_high},
             fill);
        Fill(dc, band, fill);
      }
    }
    if (band.Bottom <= band.Top) continue;
    // Copied a run of painted strips at a time, left to right: what has no
    // colour keeps what was there.
    int32_t run_left = band.Right;
    for (size_t i = j; i-- > 0;) {
      const TRect& strip = steps[i].RightStrip;
      if (painted[i]) continue;
      CopyStrips(dc, strips.Get(), rect.Left, run_left, strip.Left, band);
      run_left = strip.Right;
    }
    CopyStrips(dc, strips.Get(), rect.Left, run_left, rect.Right, band);
  }
}
