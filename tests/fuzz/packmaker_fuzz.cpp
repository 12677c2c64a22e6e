// Fuzzes packmaker's readers of what an author gives it: the first byte
// picks the description reader or the picture path, the rest is the file.
// Neither may read outside the input, loop, or let through a description
// or a sheet that breaks the rules it checks; a description's faults are
// printable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "identity/identity_record.h"
#include "tools/packmaker/description.h"
#include "tools/packmaker/picture.h"
#include "tools/packmaker/text_codes.h"
#include "tools/pe/pack_image.h"

namespace {

void Broken(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    PackDescription d;
    const auto faults = ParseDescription(
        bytes, "pack.ini", "pack", [](const std::string& p) { return p == "pack/s.png" ? PathKind::kFile : PathKind::kMissing; },
        &d);
    for (const std::string& fault : faults)
      if (PrintableText(fault) != fault) Broken("a fault shows what the author wrote unescaped");
    if (faults.empty()) {
      if (!IsPackTitle(d.title) || !IsPackTitleCyr(d.title_cyr) || d.number < 1) Broken("a bad description passed");
      IdentityRecord r{d.number, d.title, d.title_cyr}, back;
      const std::string record = FormatIdentityRecord(r);
      if (ParseIdentityRecord(record.data(), record.size(), &back)) Broken("its identity does not read back");
    }
  } else {
    std::string sheet;
    if (SheetFromPicture(bytes, &sheet).empty() &&
        !CheckCardSheet(reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size()).empty())
      Broken("a picture became a sheet the game cannot read");
  }
  return 0;
}
