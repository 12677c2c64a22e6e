/*
 * Turns the bytes of a PNG or BMP picture into an 8-bit bitmap resource, or returns a sentence
 * saying what is wrong with it. SheetFromPicture tells the format by its first bytes and runs
 * CheckPng or CheckBmp before stb_image decodes anything; a run-length encoded BMP is first
 * rewritten uncompressed, and that copy is decoded instead. The decoded pixels are then numbered
 * by colour, checked cell by cell and written out behind a header and colour table. Throughout, an
 * empty string means success, and later steps rely on what the earlier checks have established, so
 * their order matters.
 */
#include "tools/packmaker/picture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "tools/pe/byte_order.h"
#include "tools/pe/card_sheet.h"
#include "tools/pe/text_format.h"

namespace {

using pe::Format;

// The tail of the size messages in CheckPng, CheckBmp and SheetFromPicture, which each begin with
// the size that was found.
constexpr char kSizeRule[] = "it must be 639 x 384 pixels (9 x 4 cells of 71 x 96)";

// Highest byte first, as PNG stores its numbers. Each byte goes through unsigned char, since a
// signed char of 0x80 or more would spread its sign over the upper bits. The caller makes sure
// that four bytes are there.
uint32_t Be32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8 | static_cast<unsigned char>(d[at + 3]);
}
void PutBe32(std::string* d, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) d->push_back(static_cast<char>(v >> shift & 0xFF));
}

// The CRC-32 that PNG uses, over the n bytes from at. The table of 256 remainders is made on the
// first call and kept for the later ones.
uint32_t Crc32(const std::string& d, size_t at, size_t n) {
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // The polynomial is in its bit-reversed form, so bits leave at the low end and the shift is
      // to the right.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    made = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = at; i < at + n; ++i) c = table[(c ^ static_cast<unsigned char>(d[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The filtered bytes a non-interlaced or interlaced PNG's image data holds.
uint64_t PngRawSize(uint32_t width, uint32_t height, uint32_t bits_per_pixel, bool interlaced) {
  // A row is packed into whole bytes and has one filter byte before it: 639 pixels at 4 bits are
  // 2556 bits, so 320 bytes and 1 more, 321. An interlace pass without columns or rows holds
  // nothing, not even filter bytes.
  auto size = [&](uint64_t w, uint64_t h) { return w && h ? h * ((w * bits_per_pixel + 7) / 8 + 1) : 0; };
  if (!interlaced) return size(width, height);
  // The seven Adam7 passes: each starts at column x0, row y0 and takes every dx-th column and
  // dy-th row.
  static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  uint64_t total = 0;
  for (int p = 0; p < 7; ++p) {
    // Rounded up, as a pass has a pixel at its start and one at each step after it: for 639
    // columns, pass 0 takes (639 + 7) / 8 = 80, columns 0 to 632. The comparison keeps the
    // unsigned subtraction from wrapping when the picture ends before the pass starts.
    const uint64_t w = width > static_cast<uint32_t>(x0[p]) ? (width - x0[p] + dx[p] - 1) / dx[p] : 0;
    const uint64_t h = height > static_cast<uint32_t>(y0[p]) ? (height - y0[p] + dy[p] - 1) / dy[p] : 0;
    total += size(w, h);
  }
  return total;
}

// What CheckPng learns from the header and palette chunks and CheckPaletteIndices needs later.
// palette_colours stays 0 for a PNG without a palette.
struct PngFacts {
  int colour_type = -1;
  int depth = 0;
  uint32_t palette_colours = 0;
};

// The PNG's chunks checked (lengths, checksums, order) and its image data
// inflated into a buffer of exactly the size the header asks for, so a bomb
// stops at that size; stb_image then decodes what is known to be sound.
std::string CheckPng(const std::string& d, PngFacts* facts) {
  // Past the 8-byte signature, which the caller has already compared, so the file is at least this
  // long.
  size_t at = 8;
  std::string idat;
  uint32_t bits = 0, width = 0, height = 0;
  bool interlaced = false, first = true, has_palette = false;
  int colour_type = -1;
  for (;;) {
    // The smallest chunk is 12 bytes: length, name and checksum around an empty body. The
    // subtraction cannot wrap, as at only moves over chunks found to lie within the file.
    if (d.size() - at < 12) return "the PNG is cut short (no IEND chunk)";
    const uint32_t length = Be32(d, at);
    const std::string kind = d.substr(at + 4, 4);
    for (char c : kind)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "the PNG is damaged (a chunk has no name)";
    // Compared by subtraction, so that a huge length cannot overflow a sum and pass.
    if (length > d.size() - at - 12) return "the PNG is cut short (in a " + kind + " chunk)";
    // The checksum covers the name and the body but not the length, hence the start at at + 4 and
    // the 4 added to the length.
    if (Crc32(d, at + 4, 4 + length) != Be32(d, at + 8 + length))
      return "the PNG is damaged (the " + kind + " chunk's checksum is wrong)";
    if (first) {
      if (kind != "IHDR" || length != 13) return "the PNG is damaged (it does not start with its IHDR header)";
      width = Be32(d, at + 8);
      height = Be32(d, at + 12);
      const int depth = static_cast<unsigned char>(d[at + 16]);
      colour_type = static_cast<unsigned char>(d[at + 17]);
      // Samples per pixel by colour type. Types 1 and 5 do not exist; the test of the type and
      // depth below comes before the table is indexed, so a type above 6 never reaches it.
      const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
      const bool defined = (colour_type == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                           (colour_type == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                           ((colour_type == 2 || colour_type == 4 || colour_type == 6) && (depth == 8 || depth == 16));
      if (!defined)
        return Format("the PNG has colour type %lld at %lld bits, which PNG does not define", colour_type, depth);
      // Must stay ahead of the inflating: the fixed size bounds the buffer made below. At the
      // most, 64 bits per pixel without interlacing, it is 384 rows of 5113 bytes, 1,963,392 in
      // all.
      if (width != sheet::kWidth || height != sheet::kHeight)
        return Format("it is %lld x %lld pixels; ", static_cast<long>(width), static_cast<long>(height)) + kSizeRule;
      if (d[at + 18] != 0 || d[at + 19] != 0) return "the PNG uses an unknown compression or filter method";
      if (static_cast<unsigned char>(d[at + 20]) > 1) return "the PNG uses an unknown interlace method";
      bits = static_cast<uint32_t>(channels[colour_type] * depth);
      facts->colour_type = colour_type;
      facts->depth = depth;
      interlaced = d[at + 20] == 1;
      first = false;
    } else if (kind == "PLTE") {
      if (length == 0 || length % 3 || length > 768)
        return "the PNG is damaged (its palette is not a whole number of colours, 1 to 256)";
      has_palette = true;
      facts->palette_colours = length / 3;
    } else if (kind == "IDAT") {
      // The image data is one zlib stream that may be split between chunks at any byte, so the
      // pieces are joined before inflating.
      idat.append(d, at + 8, length);
    } else if (kind == "IEND") {
      break;
    }
    // Chunks of other kinds are passed over once their name, length and checksum have been
    // checked.
    at += 12 + length;
  }
  if (colour_type == 3 && !has_palette) return "the PNG is damaged (a palette image without its palette)";
  if (idat.empty()) return "the PNG holds no image data";
  const uint64_t expected = PngRawSize(width, height, bits, interlaced);
  // One byte more than belongs there: a stream one byte too long is still counted and fails the
  // comparison below, and a longer one makes the decoder give up with a negative result.
  std::vector<char> raw(expected + 1);
  const int got = stbi_zlib_decode_buffer(raw.data(), static_cast<int>(raw.size()), idat.data(),
                                          static_cast<int>(idat.size()));
  if (got < 0)
    return Format("the PNG is damaged (its image data does not inflate to the %llu bytes the picture holds)",
                  expected);
  if (static_cast<uint64_t>(got) != expected)
    return Format("the PNG is damaged (%lld bytes of image data where %lld belong)", got, static_cast<long>(expected));
  return "";
}

void PutChunk(std::string* png, const std::string& kind, const std::string& body) {
  PutBe32(png, static_cast<uint32_t>(body.size()));
  // Where the name starts, since the checksum is taken from the bytes just appended, after the
  // length.
  const size_t named = png->size();
  *png += kind + body;
  PutBe32(png, Crc32(*png, named, 4 + body.size()));
}

// A sound palette PNG again with the palette (i, 0, 0) for every index i
// its depth can hold and no transparency: decoded, its red is each pixel's
// palette index, which stb_image does not tell.
std::string WithIndexPalette(const std::string& d, int depth) {
  std::string out = d.substr(0, 8);
  // Walks the chunks without any bounds checks and ends only at IEND, so it must be given a PNG
  // that CheckPng has passed.
  for (size_t at = 8;;) {
    const uint32_t length = Be32(d, at);
    const std::string kind = d.substr(at + 4, 4);
    if (kind == "PLTE") {
      std::string indices;
      // Every index the depth allows gets an entry, 16 of them at 4 bits, so a pixel past the
      // original palette still decodes to its own number.
      for (int i = 0; i < 1 << depth; ++i) indices += {static_cast<char>(i), '\0', '\0'};
      PutChunk(&out, kind, indices);
    } else if (kind == "IHDR" || kind == "IDAT" || kind == "IEND") {
      // Copied whole, their checksums still being right. Whatever is not listed is dropped, the
      // transparency chunk among them.
      out.append(d, at, 12 + length);
    }
    if (kind == "IEND") return out;
    at += 12 + length;
  }
}

// Lets unique_ptr give stb_image's pixels back on every return path.
struct StbFree {
  void operator()(unsigned char* p) const { stbi_image_free(p); }
};

// The first pixel whose palette index lies past the PNG's palette, which
// stb_image would show as transparent black.
std::string CheckPaletteIndices(const std::string& png, const PngFacts& facts) {
  // Call it after the picture itself has decoded at the sheet's size: the loop below walks the
  // sheet's width and height and does not look at the ones returned here.
  const std::string indexed = WithIndexPalette(png, facts.depth);
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<unsigned char, StbFree> red(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(indexed.data()),
                                                                    static_cast<int>(indexed.size()), &width, &height,
                                                                    &channels, 3));
  if (!red) return std::string("the PNG is damaged (") + stbi_failure_reason() + ")";
  for (int y = 0; y < sheet::kHeight; ++y)
    for (int x = 0; x < sheet::kWidth; ++x) {
      const unsigned index = red.get()[(static_cast<size_t>(y) * sheet::kWidth + x) * 3];
      // With a palette of 200 colours, indices 0 to 199 are good and 200 is the first refused.
      if (index >= facts.palette_colours)
        return Format("pixel %lld, %lld uses palette index %lld, past the PNG's palette of ", x, y, index) +
               std::to_string(facts.palette_colours) + " colours";
    }
  return "";
}

// The pixels start after the headers (and the bit masks a 40-byte header
// has after it) and the colour table; an offset before that end is wrong,
// whatever else the file holds.
std::string CheckPixelOffset(uint32_t offset, uint64_t headers_end, uint64_t colours, uint64_t table_end) {
  // Tested ahead of the colour table so that the message names the part the offset really falls
  // in. For a 40-byte header with 256 colours, the headers end at byte 54 and the table at 54 +
  // 1024 = 1078.
  if (offset < headers_end)
    return Format("the BMP's pixel data offset, %lld, is wrong: it lies inside its headers, which end at byte %lld",
                  static_cast<long>(offset), static_cast<long>(headers_end));
  if (offset < table_end)
    return Format(
        "the BMP's pixel data offset, %lld, is wrong (or its colour count, %lld, is): it lies inside its "
        "colour table, which ends at byte %lld",
        static_cast<long>(offset), static_cast<long>(colours), static_cast<long>(table_end));
  return "";
}

// A run-length encoded BMP (8 or 4 bits) as the same picture uncompressed
// at 8 bits, which stb_image reads.
std::string ExpandRle(const std::string& d, uint32_t header, int bits, uint32_t colours, std::string* plain) {
  const pe::Bytes b = pe::Bytes::Of(d);
  const uint32_t offset = b.U32(pe::BitmapFileHeader::kPixelsAt);
  const int32_t height = static_cast<int32_t>(b.U32(pe::BitmapFileHeader::kSize + pe::BitmapInfoHeader::kHeightAt));
  if (height < 0) return "the BMP is damaged (a run-length encoded picture stored top-down)";
  const uint64_t table = 14ull + header;
  const std::string fault = CheckPixelOffset(offset, table, colours, table + 4ull * colours);
  if (!fault.empty()) return fault;
  // The table is copied from the file at the end, so all of it must be there.
  if (table + 4ull * colours > d.size()) return "the BMP is cut short (in its colour table)";
  // Starts as index 0 throughout, which is what pixels the data skips over keep.
  std::vector<unsigned char> pixels(static_cast<size_t>(sheet::kStride) * sheet::kHeight, 0);
  uint64_t at = offset;
  int x = 0, y = 0;  // y counts stored rows, from the bottom
  // The one place that writes pixels: it refuses a position outside the sheet or an index beyond
  // the table before it stores anything, and moves x on after each pixel.
  auto put = [&](unsigned index) {
    if (x >= sheet::kWidth || y >= sheet::kHeight) return false;
    if (index >= colours) return false;
    pixels[static_cast<size_t>(y) * sheet::kStride + x++] = static_cast<unsigned char>(index);
    return true;
  };
  const std::string overrun = "the BMP is damaged (its run-length data runs past a row or uses a colour beyond "
                              "its table)";
  for (;;) {
    if (at + 2 > d.size()) return "the BMP is cut short (its run-length data has no end mark)";
    const unsigned count = static_cast<unsigned char>(d[at]), value = static_cast<unsigned char>(d[at + 1]);
    at += 2;
    if (count > 0) {
      // A run of one value. At 4 bits the value holds two pixels used in turn, high half first:
      // count 5 with 0x12 gives 1, 2, 1, 2, 1.
      for (unsigned i = 0; i < count; ++i)
        if (!put(bits == 8 ? value : (i % 2 ? value & 0xF : value >> 4))) return overrun;
    } else if (value == 0) {
      // End of the row: whatever is left of it stays 0.
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (at + 2 > d.size()) return "the BMP is cut short (in its run-length data)";
      // A jump to the right and, as rows are stored from the bottom, up the picture.
      x += static_cast<unsigned char>(d[at]);
      y += static_cast<unsigned char>(d[at + 1]);
      at += 2;
    } else {
      // Values from 3 up announce that many literal pixels. At 4 bits two share a byte, so 5
      // pixels take 3 bytes.
      const uint64_t bytes = bits == 8 ? value : (value + 1) / 2;
      if (at + bytes > d.size()) return "the BMP is cut short (in its run-length data)";
      for (unsigned i = 0; i < value; ++i) {
        const unsigned byte = static_cast<unsigned char>(d[at + (bits == 8 ? i : i / 2)]);
        if (!put(bits == 8 ? byte : (i % 2 ? byte & 0xF : byte >> 4))) return overrun;
      }
      // Literal pixels are padded to an even number of bytes: after 3 the next code starts 4
      // further on.
      at += (bytes + 1) / 2 * 2;
    }
    // y may equal the height, since the last row can have its own end-of-row code before the end
    // mark; put refuses any pixel there.
    if (y > sheet::kHeight) return overrun;
  }
  plain->clear();
  // The pixels follow the two headers and a table of as many colours as the original's, even where
  // that is fewer than 256; colours_used below tells the reader so.
  const uint32_t pixels_at = pe::BitmapFileHeader::kSize + pe::BitmapInfoHeader::kSize + 4 * colours;
  pe::BitmapFileHeader file;
  file.file_size = pixels_at + static_cast<uint32_t>(pixels.size());
  file.pixels = pixels_at;
  file.Append(*plain);
  pe::BitmapInfoHeader info;
  info.width = sheet::kWidth;
  info.height = sheet::kHeight;
  info.bit_count = 8;
  info.image_size = static_cast<uint32_t>(pixels.size());
  info.x_pixels_per_metre = info.y_pixels_per_metre = 2835;
  info.colours_used = colours;
  info.Append(*plain);
  plain->append(d, static_cast<size_t>(table), 4 * colours);
  plain->append(pixels.begin(), pixels.end());
  return "";
}

// The BMP's header checked; a run-length encoded one expanded into *plain.
std::string CheckBmp(const std::string& d, std::string* plain) {
  constexpr uint64_t kInfo = pe::BitmapFileHeader::kSize;  // where the info header starts
  // Enough to read the info header's size field and to hold the shortest header, 12 bytes; the
  // longer ones are measured next.
  if (d.size() < kInfo + 16) return "the BMP is damaged (too short for its headers)";
  const pe::Bytes b = pe::Bytes::Of(d);
  const uint32_t header = b.U32(kInfo + pe::BitmapInfoHeader::kHeaderSizeAt);
  if ((header != 12 && header != 40 && header != 52 && header != 56 && header != 108 && header != 124) ||
      14ull + header > d.size())
    return Format("the BMP has an unknown or cut-short header (%llu bytes)", header);
  int32_t width, height;
  uint32_t bits, compression = 0, used = 0;
  // The header is there, whole: checked above.
  if (header == pe::BitmapCoreHeader::kSize) {
    pe::BitmapCoreHeader core;
    pe::BitmapCoreHeader::Parse(b, kInfo, &core);
    width = core.width;
    height = core.height;
    bits = core.bit_count;
  } else {
    pe::BitmapInfoHeader info;
    pe::BitmapInfoHeader::Parse(b, kInfo, &info);
    width = info.width;
    height = info.height;
    bits = info.bit_count;
    compression = info.compression;
    used = info.colours_used;
  }
  // A negative height means that the rows are stored from the top down; the size is its magnitude.
  const long shown_height = height < 0 ? -static_cast<long>(height) : height;
  if (width != sheet::kWidth || shown_height != sheet::kHeight)
    return Format("it is %lld x %lld pixels; ", width, shown_height) + kSizeRule;
  // Methods 1 and 2 are the run-length encodings for 8-bit and 4-bit pixels.
  if (compression == 1 || compression == 2) {
    if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4))
      return Format("the BMP is damaged (run-length method %lld at %lld bits per pixel)", static_cast<long>(compression),
                    static_cast<long>(bits));
    // A count of 0 stands for the full table, 256 colours at 8 bits or 16 at 4.
    const uint32_t colours = used ? used : 1u << bits;
    if (colours > (1u << bits))
      return Format("the BMP's colour table claims %lld colours at %lld bits", static_cast<long>(colours),
                    static_cast<long>(bits));
    return ExpandRle(d, header, static_cast<int>(bits), colours, plain);
  }
  // Methods 3 and 6 are uncompressed pixels whose channels are described by bit masks.
  if (compression != 0 && compression != 3 && compression != 6)
    return Format("the BMP is compressed with method %lld, which it cannot hold a card sheet in; save it uncompressed "
                  "or run-length encoded",
                  static_cast<long>(compression));
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Format("the BMP is damaged (%lld bits per pixel)", static_cast<long>(bits));
  const uint32_t offset = b.U32(pe::BitmapFileHeader::kPixelsAt);
  // An OS/2 header's table is as long as the offset leaves room for.
  const uint32_t colours = bits <= 8 && header != 12 ? (used ? used : 1u << bits) : 0;
  if (bits <= 8 && colours > (1u << bits))
    return Format("the BMP's colour table claims %lld colours at %lld bits", static_cast<long>(colours),
                  static_cast<long>(bits));
  // Three or four masks of 4 bytes follow a 40-byte header; the longer headers have them inside.
  const uint64_t masks = header != 40 ? 0 : compression == 3 ? 12 : compression == 6 ? 16 : 0;
  const std::string fault = CheckPixelOffset(offset, 14ull + header + masks, colours, 14ull + header + 4ull * colours);
  if (!fault.empty()) return fault;
  // stb_image reads past the end as zeros; a cut-short file is refused here.
  const uint64_t stride = (static_cast<uint64_t>(sheet::kWidth) * bits + 31) / 32 * 4;
  // Rows are padded to 4 bytes: at 24 bits a row is 1917 bytes, stored as 1920, and the sheet
  // takes 737,280. The offset is compared first, so that the subtraction cannot wrap.
  if (offset > d.size() || stride * sheet::kHeight > d.size() - offset)
    return Format("the BMP is cut short (%lld bytes of pixels where %lld belong)",
                  static_cast<long>(offset > d.size() ? 0 : d.size() - offset), static_cast<long>(stride * sheet::kHeight));
  if (colours) {
    // stb_image takes an index beyond the table for black; the sheet's
    // author should hear of it instead.
    for (int row = 0; row < sheet::kHeight; ++row)
      for (int x = 0; x < sheet::kWidth; ++x) {
        // The leftmost pixel is in a byte's highest bits. At 4 bits, x = 3 is in byte 1 with a
        // shift of 8 - 4 - 4 = 0, the low half.
        const unsigned byte = static_cast<unsigned char>(d[offset + row * stride + x * bits / 8]);
        const unsigned index = (byte >> (8 - bits - (x * bits) % 8)) & ((1u << bits) - 1);
        // The message counts rows from the top, so for a picture stored bottom-up, stored row 0 is
        // named as row 383.
        if (index >= colours)
          return Format("pixel %lld, %lld uses colour %lld of a ", x, height < 0 ? row : sheet::kHeight - 1 - row, index) +
                 std::to_string(colours) + "-colour table";
      }
  }
  return "";
}

// A cell of one colour throughout is a card (or back) not drawn, which
// packcheck refuses in an installer: told here, of the picture, naming
// each such cell, before anything is built.
std::string CheckCells(const std::vector<unsigned char>& indices) {
  // Comparing indices is comparing colours here, as each colour has one index of its own. That
  // holds only once the caller has refused more than 256 colours.
  const std::vector<std::pair<int, int>> blank =
      sheet::OneColourCells([&](int x, int y) { return indices[static_cast<size_t>(y) * sheet::kWidth + x]; });
  if (blank.size() == static_cast<size_t>(sheet::kRows * sheet::kColumns))
    return "it is blank: every cell is one colour throughout";
  std::string named;
  for (const auto& [row, column] : blank) {
    // The last column holds the backs, which have no rank to name.
    const std::string card = column == sheet::kColumns - 1
                                 ? "a card back"
                                 : std::string("the ") + sheet::kRanks[column] + " of " + sheet::kSuits[row];
    named += (named.empty() ? "" : ", ") + card + Format(" (row %lld, column %lld)", row + 1, column + 1);
  }
  if (!blank.empty()) return "cells of one colour throughout, where a card must be drawn: " + named;
  return "";
}

}  // namespace

std::string SheetFromPicture(const std::string& picture, std::string* resource) {
  // This limit also keeps the sizes handed to stb_image within an int.
  if (picture.size() > kLargestPicture)
    return "it is " + std::to_string(picture.size()) + " bytes; a card sheet picture is at most " +
           std::to_string(kLargestPicture);
  // A file shorter than the signature compares unequal, so an empty or tiny one ends up as neither
  // format.
  const bool png = picture.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
  const bool bmp = !png && picture.compare(0, 2, "BM") == 0;
  if (!png && !bmp) return "it is neither a PNG nor a BMP file";
  std::string plain;
  PngFacts facts;
  std::string fault = png ? CheckPng(picture, &facts) : CheckBmp(picture, &plain);
  if (!fault.empty()) return fault;
  // plain is filled for a run-length encoded BMP and stays empty otherwise.
  const std::string& bytes = plain.empty() ? picture : plain;

  int width = 0, height = 0, channels = 0;
  // Four channels are asked for whatever the file holds, so that transparency shows up in the
  // alpha byte tested below.
  std::unique_ptr<unsigned char, StbFree> rgba(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                            &height, &channels, 4));
  if (!rgba) return std::string("the ") + (png ? "PNG" : "BMP") + " is damaged (" + stbi_failure_reason() + ")";
  if (width != sheet::kWidth || height != sheet::kHeight)
    return Format("it is %lld x %lld pixels; ", width, height) + kSizeRule;
  if (png && facts.colour_type == 3 && !(fault = CheckPaletteIndices(picture, facts)).empty()) return fault;

  // Colours in the order they first appear, top-down and left to right.
  const unsigned char* p = rgba.get();
  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, int> index_of;
  std::vector<unsigned char> indices(static_cast<size_t>(sheet::kWidth) * sheet::kHeight);
  for (int y = 0; y < sheet::kHeight; ++y)
    for (int x = 0; x < sheet::kWidth; ++x, p += 4) {
      if (p[3] != 255)
        return Format("pixel %lld, %lld is not fully opaque (alpha %lld); the sheet may have no transparency", x, y, p[3]);
      const uint32_t colour = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
      // emplace leaves a known colour's entry alone and returns it; a new one gets the next free
      // index, the palette's size before it is added.
      auto found = index_of.emplace(colour, static_cast<int>(palette.size()));
      if (found.second) palette.push_back(colour);
      // From the 257th colour on the index wraps, 256 being stored as 0. The loop still runs on so
      // that the message can give the full count, and the test after it refuses the picture before
      // a wrapped index is used.
      indices[static_cast<size_t>(y) * sheet::kWidth + x] = static_cast<unsigned char>(found.first->second & 0xFF);
    }
  if (palette.size() > sheet::kColours)
    return "it has " + std::to_string(palette.size()) +
           " colours; at most 256 are allowed (save it with an 8-bit palette)";
  fault = CheckCells(indices);
  if (!fault.empty()) return fault;

  std::string out;
  out.reserve(sheet::kResourceSize);
  pe::CardSheetHeader().Append(out);
  // Unused entries are filled with black, so the table has its full length and the rows start at a
  // fixed place.
  palette.resize(sheet::kColours, 0);
  for (uint32_t c : palette) pe::Append32(out, c);  // blue, green, red, 0
  // The bitmap stores its bottom row first, so the rows, kept top-down until now, are written in
  // reverse, each padded with zeros to the stride.
  for (int y = sheet::kHeight - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(&indices[static_cast<size_t>(y) * sheet::kWidth]), sheet::kWidth);
    out.append(sheet::kStride - sheet::kWidth, '\0');
  }
  out.append(sheet::kTrailer, '\0');
  *resource = out;
  return "";
}
