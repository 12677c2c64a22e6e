/*
 * Sums the image as little-endian 16-bit words, folds the carries back in and adds the file's
 * length.
 */
#include "tools/pe/pe_headers.h"

namespace pe {

uint32_t ImageChecksum(const std::string& image, uint64_t checksum_at) {
  uint64_t sum = 0;
  for (size_t i = 0; i < image.size(); i += 2) {
    if (i == checksum_at || i == checksum_at + 2) continue;
    uint32_t word = static_cast<unsigned char>(image[i]);
    // An odd last byte counts as a low byte alone.
    if (i + 1 < image.size()) word |= static_cast<uint32_t>(static_cast<unsigned char>(image[i + 1])) << 8;
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

}  // namespace pe
