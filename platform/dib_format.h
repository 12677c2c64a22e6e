// Reads the layout of a packed device-independent bitmap, as bitmap
// resources hold it: an info header, optional colour masks, the colour table
// and the pixel rows, with no file header. Portable.
#pragma once

#include <cstddef>
#include <cstdint>

struct DibLayout {
  uint32_t HeaderSize = 0;     // 12 for the old core header, 40 or more otherwise
  int32_t Width = 0;           // always > 0
  int32_t Height = 0;          // always > 0; TopDown tells the row order
  bool TopDown = false;
  uint16_t BitCount = 0;       // 1, 4, 8, 16, 24 or 32
  uint32_t Compression = 0;    // kDibRgb or kDibBitfields
  size_t MasksOffset = 0;      // three 32-bit masks, for kDibBitfields only
  size_t ColorTableOffset = 0;
  uint32_t ColorCount = 0;     // entries of the colour table
  uint32_t ColorEntrySize = 0;  // 3 after a core header, else 4
  size_t PixelOffset = 0;
  size_t Stride = 0;           // bytes per row, padded to 4
  size_t PixelBytes = 0;       // Stride * Height
};

constexpr uint32_t kDibRgb = 0;
constexpr uint32_t kDibBitfields = 3;

// False when the data does not describe an uncompressed (or bit-field)
// bitmap whose header, table and rows all lie within size bytes. Bytes after
// the rows are allowed and ignored.
bool ParseDib(const uint8_t* data, size_t size, DibLayout* layout);
