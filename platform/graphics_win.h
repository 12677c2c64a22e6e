// Canvas and bitmap over GDI, and owners for the GDI handles they use.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/controls_win.h"
#include "platform/geometry.h"

// A system colour becomes its current value; an RGB value passes unchanged
// but for its top byte.
COLORREF ColorToRGB(TColor color);

RECT ToRECT(const TRect& r);

// Owns one GDI object (brush, pen, region, bitmap) and deletes it at the end.
template <class Handle>
class TGdiObject {
 public:
  TGdiObject() = default;
  explicit TGdiObject(Handle handle) : handle_(handle) {}
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  TGdiObject(TGdiObject&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  TGdiObject& operator=(TGdiObject&& other) noexcept {
    if (this != &other) {
      Reset(other.handle_);
      other.handle_ = nullptr;
    }
    return *this;
  }
  ~TGdiObject() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset(Handle handle = nullptr) {
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

using TBrushObject = TGdiObject<HBRUSH>;
using TPenObject = TGdiObject<HPEN>;
using TRegionObject = TGdiObject<HRGN>;
using TBitmapObject = TGdiObject<HBITMAP>;

// A memory DC compatible with the given DC (the screen for null).
class TMemoryDC {
 public:
  explicit TMemoryDC(HDC compatible_with = nullptr) : dc_(CreateCompatibleDC(compatible_with)) {}
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
  ~TMemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back at the end.
class TObjectSelection {
 public:
  TObjectSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  TObjectSelection(const TObjectSelection&) = delete;
  TObjectSelection& operator=(const TObjectSelection&) = delete;
  ~TObjectSelection() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Saves a DC's state and restores exactly that state at the end. A failed
// save restores nothing, so it never pops a state saved by someone else.
class TSavedDCState {
 public:
  explicit TSavedDCState(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
  TSavedDCState(const TSavedDCState&) = delete;
  TSavedDCState& operator=(const TSavedDCState&) = delete;
  ~TSavedDCState() {
    if (id_) RestoreDC(dc_, id_);
  }
  bool Saved() const { return id_ != 0; }

 private:
  HDC dc_;
  int id_;
};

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
  DWORD CopyMode() const { return copy_mode_; }
  void SetCopyMode(DWORD rop) { copy_mode_ = rop; }
  const TFontSpec& Font() const { return font_; }
  void SetFont(const TFontSpec& font) { font_ = font; }

  // Fills with the brush; a clear brush fills nothing.
  void FillRect(const TRect& r);
  // Copies the source rectangle onto the destination rectangle in the copy
  // mode, stretching when their sizes differ.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect);
  // Outline in the pen, filled with the brush (nothing for a clear brush).
  void RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t ellipse_width,
                 int32_t ellipse_height);

 private:
  HBRUSH BrushHandle();
  HPEN PenHandle();

  HDC dc_;
  TBrush brush_;
  TPen pen_;
  DWORD copy_mode_ = SRCCOPY;
  TFontSpec font_;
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
