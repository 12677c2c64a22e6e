// Packed bitmaps (info header, masks and colour table, rows) written byte
// by byte, for tests of bitmap loading on the host and under Wine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/pe/byte_order.h"
#include "tools/pe/card_sheet.h"

// An info header of header_size bytes (the fields past 40 left zero), then
// `table` (masks and colours) and `rows` as given.
inline std::vector<uint8_t> PackedDib(int32_t width, int32_t height, uint16_t bits,
                                      uint32_t compression, const std::vector<uint8_t>& table,
                                      const std::vector<uint8_t>& rows, uint32_t colors_used = 0,
                                      uint32_t header_size = 40) {
  pe::BitmapInfoHeader header;
  header.header_size = header_size;
  header.width = width;
  header.height = height;
  header.bit_count = bits;
  header.compression = compression;
  header.colours_used = colors_used;
  std::vector<uint8_t> d;
  header.Append(d);
  d.resize(header_size);
  d.insert(d.end(), table.begin(), table.end());
  d.insert(d.end(), rows.begin(), rows.end());
  return d;
}

// The same after the old 12-byte core header (3-byte colour entries).
inline std::vector<uint8_t> PackedCoreDib(uint16_t width, uint16_t height, uint16_t bits,
                                          const std::vector<uint8_t>& table,
                                          const std::vector<uint8_t>& rows) {
  pe::BitmapCoreHeader header;
  header.width = width;
  header.height = height;
  header.bit_count = bits;
  std::vector<uint8_t> d;
  header.Append(d);
  d.insert(d.end(), table.begin(), table.end());
  d.insert(d.end(), rows.begin(), rows.end());
  return d;
}
