// Packed bitmaps (info header, masks and colour table, rows) written byte
// by byte, for tests of bitmap loading on the host and under Wine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline void PutLE16(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  d[at] = static_cast<uint8_t>(v);
  d[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutLE32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An info header of header_size bytes (the fields past 40 left zero), then
// `table` (masks and colours) and `rows` as given.
inline std::vector<uint8_t> PackedDib(int32_t width, int32_t height, uint16_t bits,
                                      uint32_t compression, const std::vector<uint8_t>& table,
                                      const std::vector<uint8_t>& rows, uint32_t colors_used = 0,
                                      uint32_t header_size = 40) {
  std::vector<uint8_t> d(header_size);
  PutLE32(d, 0, header_size);
  PutLE32(d, 4, static_cast<uint32_t>(width));
  PutLE32(d, 8, static_cast<uint32_t>(height));
  PutLE16(d, 12, 1);
  PutLE16(d, 14, bits);
  PutLE32(d, 16, compression);
  PutLE32(d, 32, colors_used);
  d.insert(d.end(), table.begin(), table.end());
  d.insert(d.end(), rows.begin(), rows.end());
  return d;
}

// The same after the old 12-byte core header (3-byte colour entries).
inline std::vector<uint8_t> PackedCoreDib(uint16_t width, uint16_t height, uint16_t bits,
                                          const std::vector<uint8_t>& table,
                                          const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> d(12);
  PutLE32(d, 0, 12);
  PutLE16(d, 4, width);
  PutLE16(d, 6, height);
  PutLE16(d, 8, 1);
  PutLE16(d, 10, bits);
  d.insert(d.end(), table.begin(), table.end());
  d.insert(d.end(), rows.begin(), rows.end());
  return d;
}
