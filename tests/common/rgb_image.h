// Pictures as the preview tests compare them: rows from the top, three
// bytes a pixel (red, green, blue), as packmaker's RgbPicture holds them,
// each pixel read back as plain RGB, red in the low byte, as the window's
// colours are.
#pragma once

#include <stb/stb_image.h>

#include <cstdint>
#include <string>

#include "tools/packmaker/rgb_picture.h"

struct RgbImage : RgbPicture {
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  // A pixel after the last one, given as At() reads it.
  void Append(uint32_t colour) {
    for (int shift : {0, 8, 16}) rgb.push_back(static_cast<uint8_t>(colour >> shift));
  }
};

// A PNG file's pixels; an empty image when it cannot be read.
inline RgbImage DecodePng(const std::string& png) {
  RgbImage image;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                          &image.width, &image.height, &channels, 3);
  if (!pixels) return RgbImage();
  image.rgb.assign(pixels, pixels + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
  stbi_image_free(pixels);
  return image;
}
