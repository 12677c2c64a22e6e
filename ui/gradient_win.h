// Paints the corner gradient onto a DC.
#pragma once

#include <windows.h>

#include "platform/geometry.h"

// 100 nested bands from `edge` along the right and bottom edges to nearly
// `corner` at the top-left. Fills with its own brushes only: nothing is
// selected into the DC and none of its attributes change. A step whose brush
// cannot be made keeps what was there.
void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge);

// The same picture, with the same one brush a step, built band by band:
// each step fills its bottom strip directly, and its right strip in a
// picture of the right strips only as high as the tallest band; beside each
// bottom strip, the right strips of the steps before it are copied from
// that picture. A fill of a tall, narrow right strip goes row by row, which
// on a processor that runs the code natively costs more than the copies.
// A step whose brush cannot be made paints its strips with `fallback`, or
// with no fallback keeps what was there.
void FillCornerGradient(HDC dc, TRect rect, TColor corner, TColor edge, HBRUSH fallback);
