/*
 * Works out where the parts of a packed bitmap lie and rejects data it cannot describe. ParseDib
 * picks a header reader by the size in the first four bytes; the reader fills in the dimensions,
 * depth and table position, from which ParseDib computes the pixel offset, stride and total. The
 * caller's layout is written only on success, so a failed call leaves it unchanged.
 */
#include "platform/dib_format.h"

#include <climits>

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

bool IsKnownBitCount(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The header sizes that share the 40-byte layout at their start.
bool IsInfoHeaderSize(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool ReadCoreHeader(const uint8_t* data, size_t size, DibLayout* l) {
  if (size < 12) return false;
  l->Width = ReadU16(data + 4);
  l->Height = ReadU16(data + 6);
  if (ReadU16(data + 8) != 1) return false;
  l->BitCount = ReadU16(data + 10);
  if (l->BitCount == 16 || l->BitCount == 32) return false;  // core header has neither
  l->Compression = kDibRgb;
  // The shift is made only for depths up to 8, so it stays in range. A depth such as 3 passes here
  // and is turned down later by ParseDib.
  l->ColorCount = l->BitCount <= 8 ? 1u << l->BitCount : 0;
  l->ColorEntrySize = 3;
  l->ColorTableOffset = 12;
  return true;
}

bool ReadInfoHeader(const uint8_t* data, size_t size, DibLayout* l) {
  if (!IsInfoHeaderSize(l->HeaderSize) || size < l->HeaderSize) return false;
  l->Width = ReadI32(data + 4);
  const int32_t height = ReadI32(data + 8);
  // INT32_MIN has no positive counterpart, so negating it below would overflow.
  if (height == INT32_MIN) return false;
  l->TopDown = height < 0;
  l->Height = l->TopDown ? -height : height;
  if (ReadU16(data + 12) != 1) return false;
  l->BitCount = ReadU16(data + 14);
  l->Compression = ReadU32(data + 16);
  if (l->Compression == kDibBitfields) {
    if (l->BitCount != 16 && l->BitCount != 32) return false;
  } else if (l->Compression != kDibRgb) {
    return false;  // run-length and embedded formats are not taken
  }
  const uint32_t used = ReadU32(data + 32);
  if (l->BitCount <= 8) {
    const uint32_t full = 1u << l->BitCount;
    if (used > full) return false;
    l->ColorCount = used == 0 ? full : used;
  } else {
    l->ColorCount = used;  // an optional table, unused for true colour
  }
  l->ColorEntrySize = 4;
  l->MasksOffset = l->HeaderSize;
  // After a 40-byte header the three masks come next, so the table starts at 52. A longer header
  // holds them itself at 40, so with 56 bytes the table starts at 56.
  size_t masks = 0;
  if (l->Compression == kDibBitfields && l->HeaderSize == 40) masks = 12;
  if (l->Compression == kDibBitfields && l->HeaderSize > 40) l->MasksOffset = 40;
  l->ColorTableOffset = l->HeaderSize + masks;
  return true;
}

}  // namespace

bool ParseDib(const uint8_t* data, size_t size, DibLayout* layout) {
  if (!data || !layout || size < 4) return false;
  DibLayout l;
  l.HeaderSize = ReadU32(data);
  const bool read = l.HeaderSize == 12 ? ReadCoreHeader(data, size, &l) : ReadInfoHeader(data, size, &l);
  if (!read) return false;
  if (l.Width <= 0 || l.Height <= 0 || !IsKnownBitCount(l.BitCount)) return false;

  // Sizes in 64 bits: none of these can wrap for 31-bit dimensions.
  const uint64_t table = static_cast<uint64_t>(l.ColorCount) * l.ColorEntrySize;
  const uint64_t pixel_offset = l.ColorTableOffset + table;
  // Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives
  // 4 units, so 16 bytes.
  const uint64_t stride = (static_cast<uint64_t>(l.Width) * l.BitCount + 31) / 32 * 4;
  const uint64_t pixel_bytes = stride * static_cast<uint64_t>(l.Height);
  // The offset is tested first, so the subtraction cannot wrap.
  if (pixel_offset > size || pixel_bytes > size - pixel_offset) return false;
  l.PixelOffset = static_cast<size_t>(pixel_offset);
  l.Stride = static_cast<size_t>(stride);
  l.PixelBytes = static_cast<size_t>(pixel_bytes);
  *layout = l;
  return true;
}
