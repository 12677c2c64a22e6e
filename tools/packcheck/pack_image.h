// Reads a pack file the way the game does: a 32-bit PE image whose
// resources carry the card sheet, the bitmap PACK in the neutral language.
// Portable, and written for hostile input: every offset, size and count is
// checked against the bytes that are there before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What keeps the game from reading the image's card sheet, in words a pack
// author can act on; empty when there is nothing wrong.
std::string CheckPackImage(const uint8_t* data, size_t size);

// The same for the card sheet alone, as the resource holds it: a 40-byte
// info header, the colour table, the pixel rows.
std::string CheckCardSheet(const uint8_t* data, size_t size);
