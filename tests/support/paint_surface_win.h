// A 32-bit top-down DIB section in a memory DC, to paint on and read back.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/handles_win.h"

class PaintSurface {
 public:
  PaintSurface(int width, int height);
  PaintSurface(const PaintSurface&) = delete;
  PaintSurface& operator=(const PaintSurface&) = delete;

  // False when the system gave no DIB: nothing can be drawn or read.
  bool Ready() const { return static_cast<bool>(bitmap_); }
  HDC Dc() const { return dc_.Get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Plain RGB, red in the low byte.
  uint32_t Pixel(int x, int y) const;
  // The pixels row by row from the top, as the DIB holds them: 0x00RRGGBB.
  const uint32_t* Bits() const;
  void Fill(uint32_t rgb);

 private:
  int width_, height_;
  uint32_t* bits_ = nullptr;
  // Given back in reverse: the DIB selected out, deleted, then the DC.
  TMemoryDC dc_;
  TBitmapObject bitmap_;
  TObjectSelection selection_;
};
