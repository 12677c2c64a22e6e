// Fuzzes packcheck's reading of a pack file: the input as a whole PE image,
// its certificate table, and the same bytes as a card sheet on their own.
// None may read outside the input, loop, or take the bytes for a good pack
// by accident.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/pe/pack_image.h"
#include "tools/packcheck/signature_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string image = CheckPackImage(data, size);
  const std::string sheet = CheckCardSheet(data, size);
  const SignatureTable table = ReadSignatureTable(data, size);
  // A sound table is always the file's last bytes, after its 8-byte header
  // at least.
  if (table.state == SignatureTable::State::kSigned && (table.entries == 0 || size < 8 * table.entries)) {
    std::fprintf(stderr, "broken: a table of %u entries in %zu bytes\n", table.entries, size);
    std::abort();
  }
  // A sheet alone is never also a valid image (no MZ header fits there).
  if (image.empty() && sheet.empty()) {
    std::fprintf(stderr, "broken: the same bytes pass as an image and as a sheet\n");
    std::abort();
  }
  return 0;
}
