// Rectangles and colours shared by layout and painting. Portable.
#pragma once

#include <cstdint>

// Right and Bottom are exclusive, as in Win32.
struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect& a, const TRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
  }
};

struct TPoint {
  int32_t X = 0, Y = 0;
  friend bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
};

// Platform colour: an RGB value (red in the low byte) or, with the top byte
// 0xFF, a system colour index in the low byte.
using TColor = int32_t;

constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clNavy = RGBColor(0, 0, 128);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clBtnFace = clSystemColor | 15;    // COLOR_BTNFACE
constexpr TColor clWindow = clSystemColor | 5;      // COLOR_WINDOW
constexpr TColor clWindowText = clSystemColor | 8;  // COLOR_WINDOWTEXT

constexpr uint8_t GetRValue32(uint32_t rgb) { return rgb & 0xFF; }
constexpr uint8_t GetGValue32(uint32_t rgb) { return (rgb >> 8) & 0xFF; }
constexpr uint8_t GetBValue32(uint32_t rgb) { return (rgb >> 16) & 0xFF; }
