#include "ui/gradient_win.h"

#include "platform/graphics_win.h"
#include "ui/gradient.h"

void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge) {
  const GradientSteps steps = CornerGradientSteps(rect, ColorToRGB(corner), ColorToRGB(edge));
  for (const GradientStep& step : steps) {
    const TBrushObject brush(CreateSolidBrush(step.Color));
    // Without a brush the step keeps what was there: FillRect would take a
    // null brush for a system colour.
    if (!brush) continue;
    for (const TRect* strip : {&step.RightStrip, &step.BottomStrip}) {
      // FillRect would paint an inverted strip mirrored, outside the
      // rectangle; an empty one fills nothing anyway.
      if (strip->Right <= strip->Left || strip->Bottom <= strip->Top) continue;
      const RECT r = ToRECT(*strip);
      FillRect(dc, &r, brush.Get());
    }
  }
}
