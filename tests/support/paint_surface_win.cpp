/*
 * Gives tests a bitmap that GDI draws on and that they read or fill directly in memory. GdiFlush
 * comes before each direct access, since GDI may still hold batched drawing.
 */
#include "tests/support/paint_surface_win.h"

namespace {

HBITMAP TopDownDib(HDC dc, int width, int height, uint32_t** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first, which the y * width_ + x index relies on.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* start = nullptr;
  const HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &start, nullptr, 0);
  *bits = static_cast<uint32_t*>(start);
  return dib;
}

}  // namespace

// Initialization follows member order: bits_ is nulled before TopDownDib sets it, and dc_ exists
// before it is used.
PaintSurface::PaintSurface(int width, int height)
    : width_(width), height_(height), bitmap_(TopDownDib(dc_.Get(), width, height, &bits_)),
      selection_(dc_.Get(), bitmap_.Get()) {}

uint32_t PaintSurface::Pixel(int x, int y) const {
  GdiFlush();
  const uint32_t bgr = bits_[static_cast<size_t>(y) * width_ + x];
  // Swaps red and blue: 0x00112233 in the DIB comes back as 0x00332211.
  return ((bgr >> 16) & 0xFF) | (bgr & 0xFF00) | ((bgr & 0xFF) << 16);
}

const uint32_t* PaintSurface::Bits() const {
  GdiFlush();
  return bits_;
}

void PaintSurface::Fill(uint32_t rgb) {
  GdiFlush();
  const uint32_t bgr = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i) bits_[i] = bgr;
}
