// The corner gradient as numbers: 100 nested L-shaped bands from the edge
// colour along the right and bottom edges to nearly the corner colour at the
// top-left corner. Portable; the Win32 part only fills what this yields.
#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"

constexpr int kGradientSteps = 100;

struct GradientStep {
  uint32_t Color = 0;  // plain RGB, red in the low byte
  TRect RightStrip;
  TRect BottomStrip;  // spans the whole remaining width
};

using GradientSteps = std::array<GradientStep, kGradientSteps>;

// Colours are plain RGB values; their top bytes take no part in the mix.
GradientSteps CornerGradientSteps(const TRect& rect, uint32_t corner_rgb, uint32_t edge_rgb);
