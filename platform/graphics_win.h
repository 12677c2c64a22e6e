// Canvas and bitmap over GDI, colours, fonts and dpi scaling.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/font_spec.h"
#include "platform/geometry.h"
#include "platform/handles_win.h"

// A system colour becomes its current value; an RGB value passes unchanged
// but for its top byte.
COLORREF ColorToRGB(TColor color);

RECT ToRECT(const TRect& r);

// Scales a 96-dpi length to the given dpi, as MulDiv rounds.
int ScaleForDpi(int value, int dpi);
// Scales position and size, so a control keeps its scaled size wherever it lies.
TRect ScaleBoundsForDpi(const TRect& r, int dpi);

// A GDI font of the look, its height scaled to the dpi.
TFontObject MakeFont(const TFontSpec& look, int dpi);

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  friend bool operator==(const TBrush& a, const TBrush& b) {
    return a.Color == b.Color && a.Style == b.Style;
  }
};

// Always solid.
struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  friend bool operator==(const TPen& a, const TPen& b) {
    return a.Color == b.Color && a.Width == b.Width;
  }
};

// Draws on a DC it does not own. Brush and pen are selected only for the
// call that draws with them, so between calls the DC is as its owner left it.
class TCanvas {
 public:
  explicit TCanvas(HDC dc) : dc_(dc) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  HDC Handle() const { return dc_; }
  TBrush& Brush() { return brush_; }
  TPen& Pen() { return pen_; }
  // The raster operation of CopyRect; the card preview sets it before each
  // copy, nothing reads it back.
  void SetCopyMode(DWORD rop) { copy_mode_ = rop; }

  // Fills with the brush; a clear brush fills nothing.
  void FillRect(const TRect& r);
  // Copies the source rectangle onto the destination rectangle in the copy
  // mode, stretching when their sizes differ.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect);
  // Outline in the pen, filled with the brush (nothing for a clear brush).
  void RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t ellipse_width,
                 int32_t ellipse_height);
  // The brush as it is now, made on demand and kept by the canvas; the
  // stock null brush for a clear one, null when it cannot be made.
  HBRUSH BrushHandle();

 private:
  HPEN PenHandle();

  HDC dc_;
  TBrush brush_;
  TPen pen_;
  DWORD copy_mode_ = SRCCOPY;
  // Made for the brush and pen as they were at the last draw.
  TBrushObject brush_object_;
  TBrush brush_made_;
  TPenObject pen_object_;
  TPen pen_made_;
};

// A bitmap and, on demand, a canvas to copy from it.
class TBitmap {
 public:
  TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  ~TBitmap();

  // Loads the RT_BITMAP resource of the module (0: the executable). Raises
  // EResNotFound when it is missing, EInvalidGraphic when its data is no
  // bitmap; the bitmap is then left as it was.
  void LoadFromResourceName(HINSTANCE instance, const char* name);
  // Loads a packed DIB, as a bitmap resource holds it.
  void LoadFromDib(const void* data, size_t size);
  // Keeps the picture in the pixel format of the DC's device (or of the
  // bitmap selected into a memory DC), so copies onto it convert nothing.
  // Left as it was when that bitmap cannot be made.
  void MatchDevice(HDC dc);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  HBITMAP Handle() const { return bitmap_.Get(); }
  // A memory DC with the bitmap selected; it goes with the bitmap.
  TCanvas& Canvas();

 private:
  struct CanvasParts;

  TBitmapObject bitmap_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<CanvasParts> canvas_;  // after bitmap_: released before it
};
