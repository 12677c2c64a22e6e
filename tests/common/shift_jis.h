// Names in Shift-JIS, the ANSI code page of Japanese systems (932), whose
// second bytes may equal a backslash: for the tests of paths taken apart by
// characters. The sources are UTF-8, so the names are spelt as escapes.
#pragma once

// The code page's lead bytes, as the system lists them.
inline bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// "Game", "soft" and "table"; the second bytes of SJIS_SO and SJIS_TABLE are
// 0x5C, a backslash's.
#define SJIS_GAME "\x83\x51\x81\x5B\x83\x80"  // katakana GE, long vowel mark, MU
#define SJIS_SO "\x83\x5C"                    // katakana SO
#define SJIS_SOFT SJIS_SO "\x83\x74\x83\x67"  // katakana SO, HU, TO
#define SJIS_TABLE "\x95\x5C"                 // the kanji for table
