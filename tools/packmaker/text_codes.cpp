/*
 * Converts between UTF-8, code points and Windows-1251, and escapes text for display. DecodeUtf8
 * is the one place that decides what counts as valid UTF-8; PrintableText hands it one character
 * at a time and escapes what it refuses. The Windows-1251 side handles ASCII directly and searches
 * a table of the upper 128 bytes for the rest.
 */
#include "tools/packmaker/text_codes.h"

#include <cstdio>

namespace {

// Windows-1251's upper half; 0 where it assigns nothing (0x98).
constexpr uint16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

}  // namespace

// On failure code_points keeps what was decoded before the bad sequence, and bad_at is the offset
// of that sequence's lead byte, even when a later byte is the one that fails. On success bad_at is
// left untouched.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>* code_points, size_t* bad_at) {
  code_points->clear();
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t c = 0, least = 0;
    // The lead byte gives the length, its payload bits and the least value that needs that length.
    // 0xC0 and 0xC1 are refused because they could only start overlong ASCII, and 0xF5 and above
    // because they would pass 0x10FFFF.
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07, least = 0x10000;
    } else {
      *bad_at = i;
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      // The end of the text is tested first, so a sequence cut short is refused without reading
      // past it.
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        *bad_at = i;
        return false;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // Catches what the byte patterns let through: E0 80 AF decodes to 0x2F, below the 0x800 that
    // three bytes are for.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      *bad_at = i;
      return false;
    }
    code_points->push_back(c);
    i += length;
  }
  return true;
}

bool ToWindows1251(uint32_t code_point, unsigned char* byte) {
  if (code_point < 0x80) {
    *byte = static_cast<unsigned char>(code_point);
    return true;
  }
  // The index is the byte less 0x80: 0x20AC is found at 8 and becomes 0x88.
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[i] != 0 && kUpperHalf[i] == code_point) {
      *byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  return false;
}

// Expects a valid code point, such as DecodeUtf8 yields, and does not check it. 0x416 becomes D0
// 96.
std::string EncodeUtf8(uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

namespace {

// Characters that draw nothing themselves but move or hide the text around
// them: the C0 and C1 controls, and Unicode's invisible format characters.
bool Invisible(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

}  // namespace

std::string PrintableText(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    std::vector<uint32_t> one;
    size_t bad = 0;
    // A character's length from its lead byte; a sequence that is not UTF-8
    // shows its lead byte escaped, and the next byte starts afresh.
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // Only a guess at how much to cut out; a stray continuation byte gets length 1 and is then
    // refused by DecodeUtf8.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char escape[16];
    if (at + length > text.size() || !DecodeUtf8(text.substr(at, length), &one, &bad) || one.size() != 1) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(lead));
      out += escape;
      // Moves on by one byte, not by the guessed length, so E2 followed by "A" shows as \xE2 and
      // keeps the A.
      ++at;
      continue;
    }
    const uint32_t c = one[0];
    if (Invisible(c)) {
      std::snprintf(escape, sizeof escape, c < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out;
}
