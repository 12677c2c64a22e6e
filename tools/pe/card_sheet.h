// The card sheet as the game reads it from a pack's bitmap resource PACK:
// a packed 8-bit bitmap of 9 x 4 cards of 71 x 96 pixels, stored bottom-up,
// and the bitmap headers it and the pictures it is made from are read by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/pe/byte_order.h"

namespace sheet {

constexpr int kWidth = 639, kHeight = 384;
constexpr int kColumns = 9, kRows = 4;
constexpr int kCellWidth = kWidth / kColumns, kCellHeight = kHeight / kRows;
constexpr uint32_t kStride = (kWidth + 3) / 4 * 4;
constexpr uint32_t kPixelBytes = kStride * kHeight;
constexpr uint32_t kBitsPerPixel = 8;
constexpr uint32_t kColours = 256;  // the table the kit writes: every entry
constexpr uint32_t kPixelsPerMetre = 3780;
// The bytes a sheet carries after its rows; nothing reads them.
constexpr uint32_t kTrailer = 14;
// The most of a sheet anything reads: header, 256 colours, rows.
constexpr uint32_t kMostRead = 40 + 4 * kColours + kPixelBytes;
// What the kit writes: 40-byte info header, 256 colours, 384 rows of 640
// bytes, the trailer.
constexpr size_t kResourceSize = kMostRead + kTrailer;

// The cards by row and column; the last column holds the backs.
inline constexpr const char* kSuits[kRows] = {"spades", "clubs", "diamonds", "hearts"};
inline constexpr const char* kRanks[kColumns - 1] = {"7", "8", "9", "10", "jack", "queen", "king", "ace"};

// The cells, as (row, column), of one colour throughout: a card or a back
// not drawn. colour(x, y) counts y from the picture's top.
template <typename ColourAt>
std::vector<std::pair<int, int>> OneColourCells(const ColourAt& colour) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const int x0 = column * kCellWidth, y0 = row * kCellHeight;
      const auto first = colour(x0, y0);
      bool one_colour = true;
      for (int y = y0; y < y0 + kCellHeight && one_colour; ++y)
        for (int x = x0; x < x0 + kCellWidth && one_colour; ++x) one_colour = colour(x, y) == first;
      if (one_colour) cells.emplace_back(row, column);
    }
  return cells;
}

}  // namespace sheet

namespace pe {

// BITMAPFILEHEADER: "BM", then where the pixel rows start.
struct BitmapFileHeader {
  static constexpr uint64_t kSize = 14;
  static constexpr uint64_t kSignatureAt = 0, kFileSizeAt = 2, kPixelsAt = 10;
  static constexpr uint16_t kBm = 'B' | 'M' << 8;

  uint16_t signature = kBm;
  uint32_t file_size = 0;
  uint32_t pixels = 0;  // offset of the rows in the file

  template <typename Self, typename Io>
  static void Fields(Self& h, const Io& io) {
    io(kSignatureAt, h.signature);
    io(kFileSizeAt, h.file_size);
    io(kPixelsAt, h.pixels);
  }
  template <typename Buffer>
  void Append(Buffer& d) const {
    AppendFields(*this, d);
  }
};

// BITMAPINFOHEADER, the 40-byte info header (and the first 40 bytes of
// the longer ones).
struct BitmapInfoHeader {
  static constexpr uint64_t kSize = 40;
  static constexpr uint64_t kHeaderSizeAt = 0, kWidthAt = 4, kHeightAt = 8, kPlanesAt = 12, kBitCountAt = 14,
                            kCompressionAt = 16, kImageSizeAt = 20, kXPixelsPerMetreAt = 24,
                            kYPixelsPerMetreAt = 28, kColoursUsedAt = 32, kColoursImportantAt = 36;

  uint32_t header_size = kSize;
  int32_t width = 0, height = 0;  // height < 0: stored top-down
  uint16_t planes = 1, bit_count = 0;
  uint32_t compression = 0, image_size = 0;
  uint32_t x_pixels_per_metre = 0, y_pixels_per_metre = 0;
  uint32_t colours_used = 0, colours_important = 0;

  template <typename Self, typename Io>
  static void Fields(Self& h, const Io& io) {
    io(kHeaderSizeAt, h.header_size);
    io(kWidthAt, h.width);
    io(kHeightAt, h.height);
    io(kPlanesAt, h.planes);
    io(kBitCountAt, h.bit_count);
    io(kCompressionAt, h.compression);
    io(kImageSizeAt, h.image_size);
    io(kXPixelsPerMetreAt, h.x_pixels_per_metre);
    io(kYPixelsPerMetreAt, h.y_pixels_per_metre);
    io(kColoursUsedAt, h.colours_used);
    io(kColoursImportantAt, h.colours_important);
  }
  static bool Parse(const Bytes& d, uint64_t at, BitmapInfoHeader* h) { return ParseFields(d, at, kSize, h); }
  template <typename Buffer>
  void Append(Buffer& d) const {
    AppendFields(*this, d);
  }
};

// BITMAPCOREHEADER, the old 12-byte header: 16-bit sizes, no compression.
struct BitmapCoreHeader {
  static constexpr uint64_t kSize = 12;
  static constexpr uint64_t kHeaderSizeAt = 0, kWidthAt = 4, kHeightAt = 6, kPlanesAt = 8, kBitCountAt = 10;

  uint32_t header_size = kSize;
  uint16_t width = 0, height = 0;
  uint16_t planes = 1, bit_count = 0;

  template <typename Self, typename Io>
  static void Fields(Self& h, const Io& io) {
    io(kHeaderSizeAt, h.header_size);
    io(kWidthAt, h.width);
    io(kHeightAt, h.height);
    io(kPlanesAt, h.planes);
    io(kBitCountAt, h.bit_count);
  }
  static bool Parse(const Bytes& d, uint64_t at, BitmapCoreHeader* h) { return ParseFields(d, at, kSize, h); }
  template <typename Buffer>
  void Append(Buffer& d) const {
    AppendFields(*this, d);
  }
};

// The card sheet's header as the kit writes it.
inline BitmapInfoHeader CardSheetHeader() {
  BitmapInfoHeader h;
  h.width = sheet::kWidth;
  h.height = sheet::kHeight;
  h.bit_count = sheet::kBitsPerPixel;
  h.image_size = sheet::kPixelBytes;
  h.x_pixels_per_metre = h.y_pixels_per_metre = sheet::kPixelsPerMetre;
  return h;
}

}  // namespace pe
