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
// each step fills the rows of its band (its colour up to its right edge,
// the right strips of the steps before it beyond) in a picture only as high
// as the tallest band, and copies them onto its bottom strip and beside it.
// Filling the tall, narrow right strips row by row costs several times a
// copy of the whole picture.
// A step whose brush cannot be made paints its strips with `fallback`, or
// with no fallback keeps what was there.
void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge, HBRUSH fallback);
