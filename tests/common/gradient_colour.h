// The window's corner gradient as the steps' arithmetic gives it, for tests
// that read the real window's pixels.
#pragma once

#include <cstdint>

#include "ui/gradient.h"

// Colour of the white-to-green corner gradient of a width x height box at a
// point; 0xFFFFFFFF outside the box. The colour is plain RGB, red in the low
// byte; for this gradient red and blue are always equal, so it reads the same
// in either byte order.
inline uint32_t GradientColorAt(int width, int height, int x, int y) {
  for (const GradientStep& s : CornerGradientSteps(TRect{0, 0, width, height}, 0xFFFFFF, 0x008000))
    for (const TRect& r : {s.RightStrip, s.BottomStrip})
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return s.Color;
  return 0xFFFFFFFF;
}
