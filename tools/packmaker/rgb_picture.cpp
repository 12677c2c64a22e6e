/*
 * Encodes a picture as PNG through stb_image_write, whose callback appends the encoded bytes to
 * the string passed as its context; a failed encode returns an empty string.
 */
#include "tools/packmaker/rgb_picture.h"

#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace {

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string PngOfPicture(const RgbPicture& picture) {
  std::string png;
  if (!stbi_write_png_to_func(AppendBytes, &png, picture.width, picture.height, 3, picture.rgb.data(),
                              picture.width * 3))
    png.clear();
  return png;
}
