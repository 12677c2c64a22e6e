// The card sheet the installer carries (ui/art/pack.dib) and the one format
// agreed for it: the game takes these bytes as they are, so every header
// field is fixed, not only what a bitmap reader needs.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dib_format.h"
#include "tools/pe/card_sheet.h"

// Empty, and the calling test failed, when the file cannot be read.
inline std::vector<uint8_t> ReadShippedCardSheet() {
  const std::string path = std::string(VELMORINE_SOURCE_DIR) + "/ui/art/pack.dib";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path << " missing";
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The header field by field, what the bitmap parser makes of it, and the
// zeros after the rows.
inline void ExpectTheAgreedCardSheetFormat(const std::vector<uint8_t>& d) {
  ASSERT_EQ(d.size(), 246838u);
  pe::BitmapInfoHeader h;
  ASSERT_TRUE(pe::BitmapInfoHeader::Parse(pe::Bytes(d.data(), d.size()), 0, &h));
  struct Field {
    const char* name;
    int64_t value;
    int64_t expected;
  };
  const Field fields[] = {
      {"header size", h.header_size, 40},
      {"width", h.width, 639},
      {"height (bottom-up)", h.height, 384},
      {"planes", h.planes, 1},
      {"bits per pixel", h.bit_count, 8},
      {"compression", h.compression, 0},
      {"image size", h.image_size, 245760},
      {"x pixels per metre", h.x_pixels_per_metre, 3780},
      {"y pixels per metre", h.y_pixels_per_metre, 3780},
      {"colours used", h.colours_used, 0},
      {"colours important", h.colours_important, 0},
  };
  for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
  for (size_t i = 40 + 1024 + 245760; i < d.size(); ++i) EXPECT_EQ(d[i], 0) << "trailing byte " << i;

  DibLayout l;
  ASSERT_TRUE(ParseDib(d.data(), d.size(), &l));
  EXPECT_EQ(l.HeaderSize, 40u);
  EXPECT_EQ(l.Width, 639);
  EXPECT_EQ(l.Height, 384);
  EXPECT_FALSE(l.TopDown);
  EXPECT_EQ(l.BitCount, 8);
  EXPECT_EQ(l.ColorCount, 256u);
  EXPECT_EQ(l.PixelOffset, 1064u);
  EXPECT_EQ(l.Stride, 640u);
  EXPECT_EQ(d.size() - (l.PixelOffset + l.PixelBytes), 14u);
}
