// Fuzzes packcheck's reading of a pack file: the input as a whole PE image,
// and the same bytes as a card sheet on their own. Neither may read outside
// the input, loop, or take the bytes for a good pack by accident.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/packcheck/pack_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string image = CheckPackImage(data, size);
  const std::string sheet = CheckCardSheet(data, size);
  // A sheet alone is never also a valid image (no MZ header fits there).
  if (image.empty() && sheet.empty()) {
    std::fprintf(stderr, "broken: the same bytes pass as an image and as a sheet\n");
    std::abort();
  }
  return 0;
}
