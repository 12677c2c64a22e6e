// A pack's description and its picture checked together, so the author
// hears of every fault at once: the picture whenever the Sheet line itself
// is sound, even when other fields are not, its faults told at that line
// like the description's. Portable: the files come through the functions
// given, so it can be tested without them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/packmaker/description.h"

struct PackFiles {
  std::function<PathKind(const std::string&)> kind_of;
  // false with the reason when the file cannot be read or is over the limit.
  std::function<bool(const std::string& path, size_t limit, std::string* bytes, std::string* fault)> read;
};

// ini_text: pack.ini's bytes, ini its name; drawn_sheet: the card sheet
// resource the art generator drew (--sheet), for Sheet=generated:<style>,
// or empty. The faults, each printable; when there are none, *description
// and *sheet (the card sheet resource) are filled.
std::vector<std::string> ReadPackInputs(const std::string& ini_text, const std::string& ini,
                                        const std::string& drawn_sheet, const PackFiles& files,
                                        PackDescription* description, std::string* sheet);
