// What a font looks like, independent of any device. Portable.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"

struct TFontSpec {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: character height in pixels at 96 dpi
  bool Bold = false;
  uint8_t Charset = 1;  // DEFAULT_CHARSET
  TColor Color = clWindowText;
  friend bool operator==(const TFontSpec& a, const TFontSpec& b) {
    return a.Name == b.Name && a.Height == b.Height && a.Bold == b.Bold &&
           a.Charset == b.Charset && a.Color == b.Color;
  }
};
