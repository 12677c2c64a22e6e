/*
 * Brings a pack's description and its card sheet together and gathers the faults of both.
 * ReadPackInputs parses the text, and when the Sheet line is sound it has SheetOf load either the
 * generator's resource or a picture to convert. Results are built in locals and handed over only
 * when no fault was found.
 */
#include "tools/packmaker/pack_inputs.h"

#include <cstdint>

#include "tools/packmaker/picture.h"
#include "tools/packmaker/text_codes.h"
#include "tools/pe/pack_image.h"

namespace {

// Takes either slash as a separator: "packs/frost/pack.ini" gives "packs/frost", "/pack.ini" keeps
// its root "/", and a bare "pack.ini" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// The card sheet resource the Sheet line leads to; what is wrong, at that
// line, otherwise.
std::string SheetOf(const SheetLine& line, const std::string& ini, const std::string& drawn_sheet,
                    const PackFiles& files, std::string* sheet) {
  const std::string at = ini + ":" + std::to_string(line.line) + ": Sheet: " + line.name;
  std::string fault;
  if (!line.style.empty()) {
    // The art generator's bytes go in as they are, checked as packcheck
    // would check them.
    if (drawn_sheet.empty())
      return at + " is drawn by the build's art generator; give a .png or .bmp file beside pack.ini";
    // A failed read sets the fault and skips the check; otherwise the check sets it. It is told
    // under the resource's own name, as the bytes at fault are not in the description.
    if (!files.read(drawn_sheet, kSheetResourceSize, sheet, &fault) ||
        !(fault = CheckCardSheet(reinterpret_cast<const uint8_t*>(sheet->data()), sheet->size())).empty())
      return drawn_sheet + ": " + fault;
    return "";
  }
  if (!drawn_sheet.empty()) return at + " names a picture already; --sheet is for generated:<style> sheets";
  std::string picture;
  if (!files.read(line.path, kLargestPicture, &picture, &fault) || !(fault = SheetFromPicture(picture, sheet)).empty())
    return at + ": " + fault;
  return "";
}

}  // namespace

std::vector<std::string> ReadPackInputs(const std::string& ini_text, const std::string& ini,
                                        const std::string& drawn_sheet, const PackFiles& files,
                                        PackDescription* description, std::string* sheet) {
  PackDescription read;
  SheetLine line;
  std::vector<std::string> faults = ParseDescription(ini_text, ini, FolderOf(ini), files.kind_of, &read, &line);
  std::string made;
  if (line.line) {
    const std::string fault = SheetOf(line, ini, drawn_sheet, files, &made);
    if (!fault.empty()) faults.push_back(PrintableText(fault));
  }
  if (faults.empty()) {
    *description = read;
    *sheet = made;
  }
  return faults;
}
