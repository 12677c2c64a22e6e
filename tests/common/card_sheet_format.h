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
  struct Field {
    const char* name;
    size_t offset;
    int size;  // 2 or 4 bytes
    uint32_t expected;
  };
  const Field fields[] = {
      {"header size", 0, 4, 40},           {"width", 4, 4, 639},
      {"height (bottom-up)", 8, 4, 384},   {"planes", 12, 2, 1},
      {"bits per pixel", 14, 2, 8},        {"compression", 16, 4, 0},
      {"image size", 20, 4, 245760},       {"x pixels per metre", 24, 4, 3780},
      {"y pixels per metre", 28, 4, 3780}, {"colours used", 32, 4, 0},
      {"colours important", 36, 4, 0},
  };
  for (const Field& f : fields) {
    uint32_t value = 0;
    for (int i = f.size - 1; i >= 0; --i) value = value << 8 | d[f.offset + static_cast<size_t>(i)];
    EXPECT_EQ(value, f.expected) << f.name;
  }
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
