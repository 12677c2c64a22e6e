// Paints the corner gradient onto a DC.
#pragma once

#include <windows.h>

#include "platform/geometry.h"

// 100 nested bands from `edge` along the right and bottom edges to nearly
// `corner` at the top-left. Fills with its own brushes only: nothing is
// selected into the DC and none of its attributes change. A step whose brush
// cannot be made keeps what was there.
void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge);

// The same picture, with the same one brush a step, built from whole rows:
// each step fills its bottom strip, and its right strip in a picture only as
// high as the tallest bottom strip, whose rows are then copied down beside
// the bottom strips. Filling the tall, narrow right strips row by row costs
// several times a copy of the whole picture.
// A step whose brush cannot be made paints its strips with `fallback`, or
// with no fallback keeps what was there.
void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge, HBRUSH fallback);
