// The generated art in ui/art: exact resource formats, and enough of the
// pictures' content to catch a broken or misplaced generator output.
#include "platform/dib_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/card_sheet_format.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened fails the test but still returns, with no bytes, because gtest's
// ASSERT macros cannot be used in a function that returns a value. Tests therefore check the size
// before reading on.
Bytes ReadArt(const char* name) {
  const std::string path = std::string(VELMORINE_SOURCE_DIR) + "/ui/art/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first: 0x34, 0x12 reads as 0x1234. Reading past the end throws, through at(), instead
// of returning stray memory.
uint32_t U16(const Bytes& d, size_t at) { return d.at(at) | d.at(at + 1) << 8; }

uint32_t U32(const Bytes& d, size_t at) {
  return U16(d, at) | static_cast<uint32_t>(U16(d, at + 2)) << 16;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

// The 16-colour palette of 4-bit bitmaps.
const std::array<Rgb, 16> kStandard16 = {{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
    {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// Read access to an uncompressed bottom-up bitmap of 4 or 8 bits per pixel
// whose info header starts at `info`.
class Bitmap {
 public:
  // Keeps a reference to the bytes, so they must outlive the bitmap. The offsets are those of the
  // fields in a 40-byte BITMAPINFOHEADER.
  Bitmap(const Bytes& data, size_t info) : d_(data), info_(info) {
    width_ = static_cast<int>(U32(d_, info + 4));
    height_ = static_cast<int>(U32(d_, info + 8));
    bits_ = static_cast<int>(U16(d_, info + 14));
    // A colour count of 0 in the header stands for a full palette: 16 entries at 4 bits, 256 at 8.
    colours_ = U32(d_, info + 32) ? U32(d_, info + 32) : 1u << bits_;
    // Rows are padded to whole 4-byte units: 130 pixels at 4 bits are 520 bits, (520 + 31) / 32 =
    // 17 units, 68 bytes.
    stride_ = (static_cast<size_t>(width_) * bits_ + 31) / 32 * 4;
  }
  // For icons, whose header counts the colour image and the mask together.
  void SetHeight(int height) { height_ = height; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels follow the header and the palette, at 4 bytes an entry: 104 bytes past the header's
  // start for 16 colours.
  size_t PixelOffset() const { return info_ + 40 + 4 * colours_; }
  size_t PixelBytes() const { return stride_ * height_; }

  // Palette entries are stored blue, green, red and a spare byte, hence the reversed order.
  Rgb Colour(uint32_t index) const {
    const size_t at = info_ + 40 + 4 * index;
    return {d_.at(at + 2), d_.at(at + 1), d_.at(at)};
  }
  // (x, y) counted from the top left of the picture as displayed.
  uint32_t Index(int x, int y) const {
    // The bottom row is stored first, so in a picture 34 rows high y = 0 reads stored row 33.
    const size_t row = PixelOffset() + stride_ * (height_ - 1 - y);
    if (bits_ == 8) return d_.at(row + x);
    // One byte holds two pixels, the left one in the high four bits.
    const uint8_t two = d_.at(row + x / 2);
    return x % 2 == 0 ? two >> 4 : two & 15;
  }
  Rgb At(int x, int y) const { return Colour(Index(x, y)); }

 private:
  const Bytes& d_;
  size_t info_;
  int width_ = 0, height_ = 0, bits_ = 0;
  uint32_t colours_ = 0;
  size_t stride_ = 0;
};

struct Field {
  const char* name;
  size_t offset;
  int size;  // 2 or 4 bytes
  uint32_t expected;
};

// Goes on after a mismatch, so one run names every wrong field.
void ExpectFields(const Bytes& d, const std::vector<Field>& fields) {
  for (const Field& f : fields) {
    const uint32_t value = f.size == 2 ? U16(d, f.offset) : U32(d, f.offset);
    EXPECT_EQ(value, f.expected) << f.name;
  }
}

// ---------------------------------------------------------------- card sheet
constexpr int kCellW = 71, kCellH = 96;

TEST(PackSheet, IsThePackedBitmapTheResourceCarries) {
  ExpectTheAgreedCardSheetFormat(ReadArt("pack.dib"));
}

TEST(PackSheet, PaletteIsMadeForTheArtNotTheEightBasicColours) {
  const Bytes d = ReadArt("pack.dib");
  ASSERT_EQ(d.size(), 246838u);
  const Bitmap sheet(d, 0);
  // Marks the entries that pixels really use, so white or black merely listed in the palette does
  // not satisfy the test.
  std::vector<bool> used(256);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) used[sheet.Index(x, y)] = true;
  int in_use = 0;
  bool white = false, black = false;
  for (uint32_t i = 0; i < 256; ++i) {
    if (!used[i]) continue;
    ++in_use;
    white = white || sheet.Colour(i) == kWhite;
    black = black || sheet.Colour(i) == kBlack;
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(black);
  // Anti-aliased edges and the court figures need many shades.
  EXPECT_GT(in_use, 100);
}

// Between the limits of IsRed and IsDark lie shades that are neither, such as mid grey, so blended
// edge pixels need not count as a suit's colour.
bool IsRed(const Rgb& c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool IsDark(const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 70; }
// The weights add up to 1000, so white gives 255, black 0 and pure red 76.
int Luma(const Rgb& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

struct CellCount {
  int red = 0, dark = 0, not_white = 0;
};

// Row 1, column 2 covers x from 142 to 212 and y from 96 to 191.
CellCount Count(const Bitmap& sheet, int row, int column) {
  CellCount n;
  for (int y = row * kCellH; y < (row + 1) * kCellH; ++y)
    for (int x = column * kCellW; x < (column + 1) * kCellW; ++x) {
      const Rgb c = sheet.At(x, y);
      n.red += IsRed(c);
      n.dark += IsDark(c);
      n.not_white += c != kWhite;
    }
  return n;
}

TEST(PackSheet, FacesShowTheirSuitColourOnALightCard) {
  const Bytes d = ReadArt("pack.dib");
  ASSERT_EQ(d.size(), 246838u);
  const Bitmap sheet(d, 0);
  const char* suits[] = {"spades", "clubs", "diamonds", "hearts"};
  for (int row = 0; row < 4; ++row) {
    const bool red_suit = row >= 2;
    for (int column = 0; column < 8; ++column) {
      SCOPED_TRACE(std::string(suits[row]) + ", column " + std::to_string(column));
      const CellCount n = Count(sheet, row, column);
      EXPECT_GT(n.not_white, 300) << "blank face";
      // Court figures may mix red and dark, so the colour limits below leave columns 4 to 6 out.
      const bool court = column >= 4 && column <= 6;
      if (!court) {
        // Number cards and aces carry only the suit's own colour.
        EXPECT_GT(red_suit ? n.red : n.dark, 100);
        EXPECT_EQ(red_suit ? n.dark : n.red, 0);
      }
      // The outline the preview draws covers the cell's edge; underneath it
      // the card must be light, never part of the picture.
      for (int i = 0; i < kCellW; ++i) {
        EXPECT_GT(Luma(sheet.At(column * kCellW + i, row * kCellH)), 200);
        EXPECT_GT(Luma(sheet.At(column * kCellW + i, row * kCellH + kCellH - 1)), 200);
      }
      for (int i = 0; i < kCellH; ++i) {
        EXPECT_GT(Luma(sheet.At(column * kCellW, row * kCellH + i)), 200);
        EXPECT_GT(Luma(sheet.At(column * kCellW + kCellW - 1, row * kCellH + i)), 200);
      }
    }
  }
}

TEST(PackSheet, FourDifferentBacks) {
  const Bytes d = ReadArt("pack.dib");
  ASSERT_EQ(d.size(), 246838u);
  const Bitmap sheet(d, 0);
  // The backs stand in the ninth column, from x = 568.
  const int x0 = 8 * kCellW;
  for (int row = 0; row < 4; ++row) EXPECT_GT(Count(sheet, row, 8).not_white, kCellW * kCellH / 2);
  // Compares each pair once; more than half of a cell's 6816 pixels must differ.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      int differing = 0;
      for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x)
          differing += sheet.At(x0 + x, a * kCellH + y) != sheet.At(x0 + x, b * kCellH + y);
      EXPECT_GT(differing, kCellW * kCellH / 2) << "backs " << a << " and " << b;
    }
}

// ------------------------------------------------------------------- frieze
Bytes CheckFriezeFile(const char* name) {
  SCOPED_TRACE(name);
  Bytes d = ReadArt(name);
  const size_t stride = 68;  // 130 pixels at 4 bits, padded to 4 bytes
  EXPECT_EQ(d.size(), 14u + 40 + 64 + stride * 34);
  // Too short for both headers and the palette: the empty result fails the caller's check, and the
  // reads below are not tried.
  if (d.size() < 14 + 40 + 64) return {};
  EXPECT_EQ(d[0], 'B');
  EXPECT_EQ(d[1], 'M');
  ExpectFields(d, {
      {"file size", 2, 4, static_cast<uint32_t>(d.size())}, {"reserved", 6, 4, 0},
      {"pixel offset", 10, 4, 14 + 40 + 64}, {"header size", 14, 4, 40},
      {"width", 18, 4, 130}, {"height (bottom-up)", 22, 4, 34}, {"planes", 26, 2, 1},
      {"bits per pixel", 28, 2, 4}, {"compression", 30, 4, 0},
  });
  // The info header comes after the 14-byte file header.
  const Bitmap pic(d, 14);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(pic.Colour(i), kStandard16[i]) << "palette entry " << i;
  return d;
}

TEST(Frieze, BothFilesAreSixteenColourBitmaps) {
  EXPECT_FALSE(CheckFriezeFile("frieze_left.bmp").empty());
  EXPECT_FALSE(CheckFriezeFile("frieze_right.bmp").empty());
}

TEST(Frieze, BlackAndWhiteInAFrameAndMirroredPixelForPixel) {
  const Bytes left_data = ReadArt("frieze_left.bmp");
  const Bytes right_data = ReadArt("frieze_right.bmp");
  ASSERT_EQ(left_data.size(), 14u + 40 + 64 + 68 * 34);
  ASSERT_EQ(right_data.size(), left_data.size());
  const Bitmap left(left_data, 14), right(right_data, 14);
  int black_inside = 0, white_inside = 0;
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 130; ++x) {
      const Rgb c = left.At(x, y);
      // ASSERT stops at the first wrong pixel instead of reporting thousands.
      ASSERT_TRUE(c == kBlack || c == kWhite) << x << "," << y;
      // Compares palette indices, not just colours: column 0 on the left must equal column 129 on
      // the right.
      ASSERT_EQ(left.Index(x, y), right.Index(129 - x, y)) << x << "," << y;
      const bool edge = x == 0 || y == 0 || x == 129 || y == 33;
      if (edge) {
        EXPECT_EQ(c, kBlack) << "frame at " << x << "," << y;
      } else {
        black_inside += c == kBlack;
        white_inside += c == kWhite;
      }
    }
  // Figures on a white ground: black, but much less than half.
  EXPECT_GT(black_inside, 300);
  // The inside has 128 * 32 = 4096 pixels, each black or white by now, so this holds for at most
  // 1365 black ones.
  EXPECT_GT(white_inside, 2 * black_inside);
}

// --------------------------------------------------------------------- icon
TEST(Icon, OneThirtyTwoPixelSixteenColourImageWithMask) {
  const Bytes d = ReadArt("velmorine.ico");
  // The 6-byte icon header and one 16-byte directory entry.
  ASSERT_GE(d.size(), 22u);
  ExpectFields(d, {{"reserved", 0, 2, 0}, {"type: icon", 2, 2, 1}, {"image count", 4, 2, 1}});
  EXPECT_EQ(d[6], 32) << "width";
  EXPECT_EQ(d[7], 32) << "height";
  EXPECT_EQ(d[8], 16) << "colour count";
  EXPECT_EQ(d[9], 0) << "reserved";
  const uint32_t bytes = U32(d, 14), offset = U32(d, 18);
  // A row is 16 bytes in the colour image and 4 in the mask, so with header and palette the image
  // takes 40 + 64 + 512 + 128 = 744 bytes.
  const uint32_t xor_bytes = 16 * 32, and_bytes = 4 * 32;
  EXPECT_EQ(bytes, 40u + 64 + xor_bytes + and_bytes);
  // The image must end exactly where the file does.
  ASSERT_EQ(d.size(), static_cast<size_t>(offset) + bytes);
  ExpectFields(d, {
      {"header size", offset, 4, 40}, {"width", offset + 4, 4, 32},
      {"height (image and mask)", offset + 8, 4, 64}, {"planes", offset + 12, 2, 1},
      {"bits per pixel", offset + 14, 2, 4}, {"compression", offset + 16, 4, 0},
  });
  Bitmap icon(d, offset);
  // With the header's 64, Index would look for the top row at stored row 63 instead of 31, beyond
  // the colour image.
  icon.SetHeight(32);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(icon.Colour(i), kStandard16[i]) << "palette entry " << i;

  // The mask follows the colour image: 1 lets the background through, and
  // a transparent pixel has colour 0 so it shows the background unchanged.
  const size_t mask = icon.PixelOffset() + xor_bytes;
  int clear = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // One bit a pixel, leftmost in the high bit, rows bottom-up like the colours: x = 10, y = 0
      // is bit 0x20 of byte 4 * 31 + 1.
      const bool transparent = d[mask + 4 * (31 - y) + x / 8] & (0x80 >> (x % 8));
      clear += transparent;
      if (transparent) {
        EXPECT_EQ(icon.Index(x, y), 0u) << x << "," << y;
      }
    }
  EXPECT_GT(clear, 0);
  // Some of the icon must be see-through, but fewer than 341 of its 1024 pixels.
  EXPECT_LT(clear, 32 * 32 / 3);
}

}  // namespace
