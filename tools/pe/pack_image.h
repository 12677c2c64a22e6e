// Reads a pack file the way the game does: the system's loader opens it as
// a data file and finds the bitmap PACK among its resources, which must be
// a card sheet of the right format. The kit writes a 32-bit image with PACK
// in the neutral language; what differs from that but still loads is a
// warning, not a fault. Portable (see pe_data_file.h), and written for
// hostile input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pe/byte_order.h"

// What keeps the game from reading the image's card sheet, in words a pack
// author can act on; empty when the game reads it. Each way the image
// differs from what the kit writes that the loader lets pass is added to
// *warnings, when given.
std::string CheckPackImage(const uint8_t* data, size_t size, std::vector<std::string>* warnings = nullptr);
// The same for a file as pe::Bytes::Mapped gives it.
std::string CheckPackImage(const pe::Bytes& mapped, std::vector<std::string>* warnings = nullptr);

// The same for the card sheet alone, as the resource holds it: a 40-byte
// info header, the colour table, the pixel rows.
std::string CheckCardSheet(const uint8_t* data, size_t size);
