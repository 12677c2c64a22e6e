// UTF-8 read strictly, and Windows-1251 written from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The code points of valid UTF-8 (no overlong forms, no surrogates);
// false with the offset of the first bad byte otherwise.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>* code_points, size_t* bad_at);

// The Windows-1251 byte for a code point; false when it has none.
bool ToWindows1251(uint32_t code_point, unsigned char* byte);

// The code point back in UTF-8.
std::string EncodeUtf8(uint32_t code_point);

// Text to show on a terminal as it is written: control and invisible
// format characters (a NUL, an escape, a right-to-left override) become
// \xNN or \uNNNN, and bytes that are not UTF-8 \xNN; the rest stays.
std::string PrintableText(const std::string& text);
