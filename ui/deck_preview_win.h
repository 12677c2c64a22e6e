// The paint box's picture: the corner gradient and the 32 card faces of the
// card sheet, 4 rows of 8.
#pragma once

#include <windows.h>

#include "platform/geometry.h"
#include "platform/handles_win.h"

class TCanvas;

// A card cell with its corners cut.
TRegionObject CreateCardRegion(const TRect& r);

// Paints onto the canvas, whose brush colour is the box's own colour. The
// sheet is the "PACK" bitmap of the module (0: the executable), loaded for
// this paint only. Loading errors propagate after the gradient is painted.
void PaintDeckPreview(TCanvas& canvas, const TRect& client, HINSTANCE sheet_module = nullptr);

// The paint handler's body: paints, and reports a sheet that cannot be
// loaded in the application's error box only while error_shown is false.
// The box dispatches paints of its own, so the flag is set before it shows.
void PaintBoxPaint(bool& error_shown, TCanvas& canvas, const TRect& client,
                   HINSTANCE sheet_module = nullptr);
