// A card sheet picture (PNG in any encoding, BMP including run-length
// encoded ones) checked and converted to the 8-bit bitmap resource the game
// reads. Decoding is stb_image's; the checks around it are ours: the size is
// read from the header before anything is inflated, the PNG's chunks and
// the bytes its image data inflates to are bounded, and a fault says what to
// fix.
#pragma once

#include <cstddef>
#include <string>

#include "tools/pe/card_sheet.h"

// The resource bytes of a sheet: the card sheet as the kit writes it.
constexpr size_t kSheetResourceSize = sheet::kResourceSize;
// A picture file is at most this big (an uncompressed 639 x 384 at 64 bits
// per pixel is under 2 MB).
constexpr size_t kLargestPicture = 8 * 1024 * 1024;

// The resource bytes of the picture in *resource; what is wrong, empty when
// nothing.
std::string SheetFromPicture(const std::string& picture, std::string* resource);
