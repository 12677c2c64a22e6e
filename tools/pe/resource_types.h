// The resources a pack's image carries, by the numbers and names the
// loader finds them by.
#pragma once

#include <cstdint>

namespace pe {

// Resource types (RT_*).
constexpr uint16_t kBitmapType = 2, kRcDataType = 10, kVersionType = 16, kManifestType = 24;
// The one resource of each type the setup program carries, when by number.
constexpr uint16_t kFirstId = 1;

constexpr uint16_t kNeutralLanguage = 0;
constexpr uint16_t kEnglishUs = 0x409;  // in every list of languages the loader tries

// The card sheet: a bitmap by this name, upper case as FindResource
// passes it on.
constexpr char kSheetResourceName[] = "PACK";

}  // namespace pe
