#include "ui/gradient.h"

#include "platform/int32_wrap.h"

namespace {

uint32_t MixChannel(uint32_t corner, uint32_t edge, int shift, int32_t corner_weight) {
  const uint32_t c = (corner >> shift) & 0xFF;
  const uint32_t e = (edge >> shift) & 0xFF;
  const uint32_t k = static_cast<uint32_t>(kGradientSteps - corner_weight);
  const uint32_t i = static_cast<uint32_t>(corner_weight);
  return ((e * k + c * i) / kGradientSteps) << shift;
}

}  // namespace

GradientSteps CornerGradientSteps(const TRect& rect, uint32_t corner_rgb, uint32_t edge_rgb) {
  GradientSteps steps;
  int32_t w = WrapSub(rect.Right, rect.Left);
  int32_t h = WrapSub(rect.Bottom, rect.Top);
  for (int32_t i = 0; i < kGradientSteps; ++i) {
    const int32_t k = kGradientSteps - i;
    GradientStep& step = steps[i];
    step.Color = MixChannel(corner_rgb, edge_rgb, 0, i) | MixChannel(corner_rgb, edge_rgb, 8, i) |
                 MixChannel(corner_rgb, edge_rgb, 16, i);
    // Each strip takes the remaining size over the steps left, so the
    // remainders move inward and the last step takes the whole rest.
    const int32_t dx = w / k;
    const int32_t dy = h / k;
    const int32_t right = WrapAdd(rect.Left, w);
    const int32_t bottom = WrapAdd(rect.Top, h);
    step.RightStrip = TRect{WrapSub(right, dx), rect.Top, right, bottom};
    step.BottomStrip = TRect{rect.Left, WrapSub(bottom, dy), right, bottom};
    w -= dx;  // dx has w's sign and no larger size: cannot overflow
    h -= dy;
  }
  return steps;
}
