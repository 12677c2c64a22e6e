// The paint box's picture: the corner gradient and the 32 card faces of the
// card sheet, 4 rows of 8.
#pragma once

#include <windows.h>

#include "platform/geometry.h"
#include "platform/graphics_win.h"
#include "platform/handles_win.h"

// The "PACK" bitmap of a module (0: the executable), loaded by the first
// paint that shows it and kept for the next ones, in the pixel format of the
// DC it is painted on, so each paint only copies its cells.
class TDeckSheet {
 public:
  explicit TDeckSheet(HINSTANCE module = nullptr) : module_(module) {}
  TDeckSheet(const TDeckSheet&) = delete;
  TDeckSheet& operator=(const TDeckSheet&) = delete;

  // Raises the loading error at every call until the sheet loads.
  TBitmap& For(HDC target);

 private:
  HINSTANCE module_;
  TBitmap bitmap_;
  bool loaded_ = false;
};

// A card cell with its corners cut.
TRegionObject CreateCardRegion(const TRect& r);

// Paints onto the canvas, whose brush colour is the box's own colour.
// Loading errors of the sheet propagate after the gradient is painted.
void PaintDeckPreview(TCanvas& canvas, const TRect& client, TDeckSheet& sheet);
// The same with the module's sheet loaded for this paint only.
void PaintDeckPreview(TCanvas& canvas, const TRect& client, HINSTANCE sheet_module = nullptr);
