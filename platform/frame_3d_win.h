// Solid fills and the 3D frames of panels and bevels.
#pragma once

#include <windows.h>

enum class TBevelCut { None, Lowered, Raised };

// Fills with a brush of its own; nothing in the DC changes.
void FillSolid(HDC dc, const RECT& r, COLORREF color);
// Raised: light top-left, dark bottom-right; lowered the other way round.
// Draws `width` rings inside r and moves r inside them.
void Frame3D(HDC dc, RECT& r, TBevelCut cut, int width);
