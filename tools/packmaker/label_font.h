// The few glyphs the sheet template's labels need, as a 5 x 7 bitmap font
// of its own: the ranks (7 8 9 10 J Q K A), "back", and the four suits.
#pragma once

#include <cstdint>

constexpr int kGlyphWidth = 5, kGlyphHeight = 7;

// The suits' glyphs, named by characters no label uses otherwise.
constexpr char kSpadeGlyph = '\x01', kClubGlyph = '\x02', kDiamondGlyph = '\x03', kHeartGlyph = '\x04';

// The glyph's seven rows, top first, bit 4 its leftmost pixel; nullptr for
// a character the font does not have.
const uint8_t* GlyphRows(char c);
