// A picture packmaker draws (the preview, the sheet template) as plain RGB,
// and the PNG file it is written as.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rows from the top, three bytes a pixel: red, green, blue.
struct RgbPicture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// The picture as a PNG file's bytes; empty when it cannot be made.
std::string PngOfPicture(const RgbPicture& picture);
