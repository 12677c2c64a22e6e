/*
 * Runs ParseDib over bitmaps held in one block of memory: header, then masks or colour table, then
 * pixel rows. MakeDib and MakeCoreDib build well-formed blocks, and the tests pass these on whole,
 * cut short or with single fields overwritten. ParseDib either fills a DibLayout or returns false
 * and leaves it untouched. Whatever it accepts must satisfy PixelOffset + PixelBytes <= size, the
 * rule that lets pixels be read without further checks. The last test applies the shared format
 * check to the shipped sheet.
 */
#include "platform/dib_format.h"

#include "tests/common/card_sheet_format.h"
#include "tests/common/packed_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Zeroed masks, colour table and rows, of the sizes the header calls for.
std::vector<uint8_t> MakeDib(int32_t width, int32_t height, uint16_t bits,
                             uint32_t compression = kDibRgb, uint32_t header = 40,
                             uint32_t colors_used = 0) {
  // Up to 8 bits a count of 0 means a full table, 256 entries at 8 bits; above that a table is
  // optional and exists only if colors_used says so.
  const size_t colors = bits <= 8 ? (colors_used ? colors_used : 1u << bits) : colors_used;
  // Three 4-byte masks follow a 40-byte header; longer headers carry them inside.
  const size_t masks = compression == kDibBitfields && header == 40 ? 12 : 0;
  // Rows are padded to whole 4-byte units: 639 pixels of 8 bits are 5112 bits, (5112 + 31) / 32 =
  // 160 units, or 640 bytes.
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  // A negative height only marks top-down order; the number of rows is its absolute value.
  const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
  return PackedDib(width, height, bits, compression, std::vector<uint8_t>(masks + colors * 4),
                   std::vector<uint8_t>(stride * rows), colors_used, header);
}

// The core header is 12 bytes long and has no colour count, so the table is always full, with 3
// bytes per entry instead of 4: 256 * 3 = 768 bytes at 8 bits.
std::vector<uint8_t> MakeCoreDib(uint16_t width, uint16_t height, uint16_t bits) {
  const size_t colors = bits <= 8 ? 1u << bits : 0;
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  return PackedCoreDib(width, height, bits, std::vector<uint8_t>(colors * 3),
                       std::vector<uint8_t>(stride * height));
}

TEST(DibFormat, ReadsTheLayoutOfValidBitmaps) {
  struct ValidCase {
    const char* name;
    std::vector<uint8_t> data;
    int32_t width, height;
    bool top_down;
    uint16_t bits;
    size_t pixel_offset, stride;
  };
  const ValidCase cases[] = {
      {"8 bit like the card sheet", MakeDib(639, 384, 8), 639, 384, false, 8, 40 + 1024, 640},
      {"top-down rows", MakeDib(10, -3, 8), 10, 3, true, 8, 40 + 1024, 12},
      {"1 bit", MakeDib(33, 2, 1), 33, 2, false, 1, 40 + 8, 8},
      {"4 bit, short table", MakeDib(5, 5, 4, kDibRgb, 40, 3), 5, 5, false, 4, 40 + 12, 4},
      {"24 bit", MakeDib(3, 2, 24), 3, 2, false, 24, 40, 12},
      {"32 bit", MakeDib(3, 2, 32), 3, 2, false, 32, 40, 12},
      {"16 bit masks after the header", MakeDib(3, 2, 16, kDibBitfields), 3, 2, false, 16, 52, 8},
      {"32 bit masks inside a v5 header", MakeDib(3, 2, 32, kDibBitfields, 124), 3, 2, false, 32,
       124, 12},
      {"core header", MakeCoreDib(7, 2, 8), 7, 2, false, 8, 12 + 768, 8},
  };
  for (const ValidCase& c : cases) {
    SCOPED_TRACE(c.name);
    DibLayout l;
    ASSERT_TRUE(ParseDib(c.data.data(), c.data.size(), &l));
    EXPECT_EQ(l.Width, c.width);
    EXPECT_EQ(l.Height, c.height);
    EXPECT_EQ(l.TopDown, c.top_down);
    EXPECT_EQ(l.BitCount, c.bits);
    EXPECT_EQ(l.PixelOffset, c.pixel_offset);
    EXPECT_EQ(l.Stride, c.stride);
    EXPECT_EQ(l.PixelBytes, c.stride * static_cast<size_t>(c.height));
    // The makers put nothing behind the rows, so the end of the pixels must be the end of the
    // block.
    EXPECT_EQ(l.PixelOffset + l.PixelBytes, c.data.size());
  }
}

TEST(DibFormat, RejectsHeadersThatDoNotDescribeABitmapWithinTheData) {
  struct BadCase {
    const char* name;
    std::vector<uint8_t> data;
  };
  // Takes the block by value, so each case damages its own copy and good stays valid. wide selects
  // a 32-bit field; planes and bits per pixel are 16-bit.
  auto with = [](std::vector<uint8_t> d, size_t at, uint32_t v, bool wide) {
    if (wide) pe::Put32(d, at, v); else pe::Put16(d, at, static_cast<uint16_t>(v));
    return d;
  };
  // by must not exceed the size, or the unsigned difference wraps to a huge length.
  auto truncated = [](std::vector<uint8_t> d, size_t by) {
    d.resize(d.size() - by);
    return d;
  };
  const std::vector<uint8_t> good = MakeDib(639, 384, 8);
  // The offsets are header fields: 4 width, 8 height, 12 planes, 14 bits per pixel, 16
  // compression, 32 colours used. Several values aim at overflow: 0x80000000 has no positive
  // 32-bit counterpart, and 0xFFFFFFFF entries of 4 bytes do not fit in 32 bits. With the masks
  // missing, 43 of 56 bytes remain, only 3 of them masks.
  const BadCase cases[] = {
      {"empty", {}},
      {"shorter than the header", truncated(good, good.size() - 39)},
      {"unknown header size", with(good, 0, 41, true)},
      {"header size past the data", with(std::vector<uint8_t>(good.begin(), good.begin() + 60), 0, 124, true)},
      {"zero width", with(good, 4, 0, true)},
      {"negative width", with(good, 4, static_cast<uint32_t>(-5), true)},
      {"zero height", with(good, 8, 0, true)},
      {"most negative height", with(good, 8, 0x80000000u, true)},
      {"two planes", with(good, 12, 2, false)},
      {"7 bits per pixel", with(good, 14, 7, false)},
      {"run-length compressed", with(good, 16, 1, true)},
      {"embedded picture", with(good, 16, 4, true)},
      {"bit fields at 8 bits", with(good, 16, kDibBitfields, true)},
      {"more colours than 8 bits hold", with(good, 32, 257, true)},
      {"last row one byte short", truncated(good, 1)},
      {"colour table cut", std::vector<uint8_t>(good.begin(), good.begin() + 500)},
      {"rows far past the data", with(good, 8, 0x7FFFFFFF, true)},
      {"width times bits past 32 bits", with(MakeDib(1, 1, 32), 4, 0x7FFFFFFF, true)},
      {"huge optional table", with(MakeDib(2, 2, 24), 32, 0xFFFFFFFF, true)},
      {"masks missing", truncated(MakeDib(1, 1, 32, kDibBitfields), 13)},
      {"core header at 16 bits", MakeCoreDib(2, 2, 16)},
      {"core header with rows cut", truncated(MakeCoreDib(2, 2, 8), 1)},
  };
  for (const BadCase& c : cases) {
    DibLayout l;
    // A marker that no case contains, so a partly written layout shows up.
    l.Width = 12345;
    EXPECT_FALSE(ParseDib(c.data.data(), c.data.size(), &l)) << c.name;
    EXPECT_EQ(l.Width, 12345) << c.name << ": layout written on failure";
  }
  // Both pointers are null, so the call must fail before it touches either.
  EXPECT_FALSE(ParseDib(nullptr, 100, nullptr));
}

TEST(DibFormat, TrailingBytesAfterTheRowsAreIgnored) {
  std::vector<uint8_t> d = MakeDib(639, 384, 8);
  d.resize(d.size() + 14);
  DibLayout l;
  ASSERT_TRUE(ParseDib(d.data(), d.size(), &l));
  EXPECT_EQ(l.PixelOffset + l.PixelBytes, d.size() - 14);
}

// Every prefix and many single-byte changes of a valid bitmap: the parser
// must never read outside the data (the sanitizers watch) and must keep
// whatever it accepts within it.
TEST(DibFormat, DamagedDataNeverReadsOutside) {
  // 212 bytes: 40 of header, 16 colours of 4 bytes and 9 rows of 12.
  const std::vector<uint8_t> good = MakeDib(21, 9, 4, kDibRgb, 40, 0);
  for (size_t n = 0; n <= good.size(); ++n) {
    std::vector<uint8_t> prefix(good.begin(), good.begin() + n);  // exact size for ASan
    DibLayout l;
    if (ParseDib(prefix.data(), prefix.size(), &l)) {
      EXPECT_LE(l.PixelOffset + l.PixelBytes, n);
    }
  }
  // Covers each byte of the header. A changed block may still be valid, so acceptance is allowed
  // as long as the rows end within the data.
  for (size_t at = 0; at < 40; ++at)
    for (int v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::vector<uint8_t> d = good;
      d[at] = static_cast<uint8_t>(v);
      DibLayout l;
      if (ParseDib(d.data(), d.size(), &l)) {
        EXPECT_LE(l.PixelOffset + l.PixelBytes, d.size());
      }
    }
}

TEST(DibFormat, TheShippedCardSheetHasTheAgreedFormat) {
  ExpectTheAgreedCardSheetFormat(ReadShippedCardSheet());
}

}  // namespace
