// Paints the corner gradient onto a DC.
#pragma once

#include <windows.h>

#include "platform/geometry.h"

// 100 nested bands from `edge` along the right and bottom edges to nearly
// `corner` at the top-left. Fills with its own brushes only: nothing is
// selected into the DC and none of its attributes change.
void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge);
