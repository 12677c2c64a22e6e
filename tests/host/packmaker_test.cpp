// packmaker: every description and picture an author may get wrong is
// refused with the file, the line, the field and what is really wrong,
// printably, all at once; no value is cut without a word; good pictures in
// any encoding become the same resource bytes; the installer is the setup
// program with the pack's resources, its headers true, the same bytes every
// time; a damaged setup program is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "identity/identity_record.h"
#include "tests/host/temp_dir.h"
#include "tests/host/tool_run.h"
#include "tools/packmaker/description.h"
#include "tools/packmaker/files.h"
#include "tools/packmaker/installer.h"
#include "tools/packmaker/pack_inputs.h"
#include "tools/packmaker/pe_image.h"
#include "tools/packmaker/picture.h"
#include "tools/pe/byte_order.h"
#include "tools/pe/card_sheet.h"
#include "tools/pe/pack_image.h"
#include "tools/pe/pe_headers.h"
#include "tools/pe/resource_tree.h"
#include "tools/pe/resource_types.h"

namespace {

// Files the descriptions may name: sheet.png and sheet.bmp exist, art/ is
// a folder.
PathKind FakeKind(const std::string& path) {
  // Paths are compared byte for byte, so "Sheet.PNG" is listed on its own to let a description use
  // an upper-case extension. Anything not listed here, such as pack/other.png, counts as not
  // there.
  if (path == "pack/sheet.png" || path == "pack/sheet.bmp" || path == "pack/Sheet.PNG") return PathKind::kFile;
  // The folder carries a .png extension so that the check of the extension passes and its being a
  // folder is what gets it refused.
  if (path == "pack/art.png") return PathKind::kFolder;
  return PathKind::kMissing;
}

// Returns the faults, an empty list meaning the description was accepted. The file name and folder
// are fixed, which is why the expected faults below begin with "pack/pack.ini". A null `out` sends
// the fields to a throwaway, for tests that care about the faults alone.
std::vector<std::string> Parse(const std::string& text, PackDescription* out = nullptr) {
  PackDescription ignored;
  return ParseDescription(text, "pack/pack.ini", "pack", FakeKind, out ? out : &ignored);
}

std::string Ini(const std::string& number = "9", const std::string& title = "Frostmere",
                const std::string& cyr = "\xD0\xA4\xD1\x80\xD0\xBE\xD1\x81\xD1\x82", const std::string& sheet = "sheet.png") {
  return "[Pack]\nNumber=" + number + "\nTitle=" + title + "\nTitleCyr=" + cyr + "\nSheet=" + sheet + "\n";
}

// An accepted description has to give an empty fault list as well as the right fields. ASSERT is
// used for the list because the fields mean nothing once parsing has been refused.
TEST(PackmakerDescription, GoodDescriptionsAreRead) {
  PackDescription d;
  ASSERT_EQ(Parse(Ini(), &d), std::vector<std::string>());
  EXPECT_EQ(d.number, 9);
  EXPECT_EQ(d.title, "Frostmere");
  // The title is given in UTF-8 and kept in Windows-1251, one byte a letter: the first letter,
  // U+0424, is D0 A4 in the file and D4 here.
  EXPECT_EQ(d.title_cyr, "\xD4\xF0\xEE\xF1\xF2");
  // The sheet is kept with the pack's folder in front, not as the bare name written in the file.
  EXPECT_EQ(d.sheet, "pack/sheet.png");

  struct Case {
    const char* what;
    std::string text;
    const char* title;
  };
  // Two of these values hold " ;" inside their quotes and all four have a real comment after the
  // closing quote, so a parser that looks for the comment before it looks for the quotes would cut
  // them.
  const std::string every_field_quoted =
      "[Pack]\nNumber=\"77\" ; slot\nTitle=\"Ice ;Fire\" ; name\nTitleCyr=\"\xD0\x97 ;\xD0\x97\" ; name\n"
      "Sheet=\"sheet.png\" ; picture\n";
  // The cases turn on what follows a ';'. After a space or tab it starts a comment if a space, a
  // tab or the line's end comes next, so "Winter ; the Latin name" gives "Winter". In "Ice;Fire"
  // no space stands before it, so it belongs to the title. Within quotes it is plain text. The
  // byte order mark case also mixes the case of section and key names, which must not matter.
  const Case cases[] = {
      {"hostile but allowed title", Ini("9", "Ice;Fire #1 $ ' & % x"), "Ice;Fire #1 $ ' & % x"},
      {"quoted, spaces kept", Ini("9", "\"Two  Words\""), "Two  Words"},
      {"comment after a space", Ini("9", "Winter ; the Latin name"), "Winter"},
      {"comment at the line's end", Ini("9", "Winter ;"), "Winter"},
      {"comment after a tab, a tab after its ';'", Ini("9", "Winter\t;\tthe Latin name"), "Winter"},
      {"quoted, ' ;' kept", Ini("9", "\"Rock ;Roll\""), "Rock ;Roll"},
      {"quoted, ' ; ' kept, then a comment", Ini("9", "\"Rock ; Roll\" ; the Latin name"), "Rock ; Roll"},
      {"quoted, a comment right after the quote", Ini("9", "\"Rock\";the Latin name"), "Rock"},
      {"quoted on every line, each with a comment", every_field_quoted, "Ice ;Fire"},
      {"a byte order mark and CR LF line ends, as Windows editors save",
       "\xEF\xBB\xBF[pack]\r\nnumber = 12\r\nTITLE=Winter\r\nTitleCyr=\xD0\x97\r\nSheet=Sheet.PNG\r\n", "Winter"},
      {"comments and blank lines", "; a pack\n# more\n\n" + Ini(), "Frostmere"},
      {"largest number", Ini("2147483647"), "Frostmere"},
      {"generated sheet", Ini("9", "Frostmere", "\xD0\x97", "generated:frostmere"), "Frostmere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh description for each case, so a title left from the case before cannot make a parser
    // that sets nothing look right.
    PackDescription read;
    ASSERT_EQ(Parse(c.text, &read), std::vector<std::string>());
    EXPECT_EQ(read.title, c.title);
  }
  // Quotes work alike in every field: each value whole, its comment gone.
  ASSERT_EQ(Parse(every_field_quoted, &d), std::vector<std::string>());
  // The number was written as "77" in quotes; they must be gone before it is read as decimal.
  EXPECT_EQ(d.number, 77);
  // U+0417 is D0 97 in UTF-8 and C7 in Windows-1251. The " ;" between the two letters survives
  // because it stood inside the quotes.
  EXPECT_EQ(d.title_cyr, "\xC7 ;\xC7");
  EXPECT_EQ(d.sheet, "pack/sheet.png");
}

// Whole fault lists are compared, so a case fails on a changed word, a wrong line number, a fault
// too many or faults in another order.
TEST(PackmakerDescription, EveryBadDescriptionIsRefusedNamingFileLineAndField) {
  struct Case {
    const char* what;
    std::string text;
    // Faults tied to a line come as file:line; those about something absent, such as a field or
    // the section, carry the file name alone.
    std::vector<std::string> faults;  // in order
  };
  // Taken from the parser's own constant, so the wording of the title rule is written down in one
  // place and the cases check that it is quoted after the particular fault.
  const std::string allowed_title = kTitleAllowed;
  // The cases that use this have ';' after a space but no space after it, as in "Rock ;Roll". That
  // could be a title or a comment, so it is refused with both ways out instead of being cut to
  // 'Rock'.
  const std::string cut = "a ';' after a space starts a comment, which would cut the value to ";
  // Two literals need care when edited. The key with a NUL is built with its length, 12, because a
  // plain C string would end at the NUL. The title with a C1 control is split before its B, since
  // B is a hex digit and "\x85B" would be read as one escape. Number cases test both sides of the
  // range: 0 and 2147483648 are refused here, while 2147483647 is accepted in the test above.
  const Case cases[] = {
      {"empty file",
       "",
       {"pack/pack.ini: no [Pack] section; a description is a [Pack] section with Number, Title, TitleCyr, Sheet"}},
      {"keys outside a section",
       "Number=9\n",
       {"pack/pack.ini:1: Number comes before the [Pack] section",
        "pack/pack.ini: no [Pack] section; a description is a [Pack] section with Number, Title, TitleCyr, Sheet"}},
      {"another section",
       Ini() + "[Art]\nx=1\n",
       {"pack/pack.ini:6: unknown section [Art]; a description has only [Pack]"}},
      {"a second [Pack]", Ini() + "[Pack]\n", {"pack/pack.ini:6: a second [Pack] section; a description has one"}},
      {"unknown key",
       Ini() + "Colour=red\n",
       {"pack/pack.ini:6: unknown key 'Colour'; allowed: Number, Title, TitleCyr, Sheet"}},
      {"key given twice", Ini() + "Title=B\n", {"pack/pack.ini:6: Title is given twice (first on line 3)"}},
      {"no equals sign", Ini() + "Colour red\n", {"pack/pack.ini:6: 'Colour red' is no 'Key=value' line"}},
      {"unclosed section",
       "[Pack\n",
       {"pack/pack.ini:1: a section header needs its closing ']'",
        "pack/pack.ini: no [Pack] section; a description is a [Pack] section with Number, Title, TitleCyr, Sheet"}},
      {"missing field",
       "[Pack]\nNumber=9\nTitle=A\nTitleCyr=B\n",
       {"pack/pack.ini: Sheet is missing; allowed: Number, Title, TitleCyr, Sheet"}},
      {"not UTF-8", "[Pack]\nTitle=\xFF\n", {"pack/pack.ini:2: not UTF-8 text (byte 0xFF); save the file as UTF-8"}},
      {"overlong UTF-8",
       "[Pack]\nTitle=\xC0\xAF\n",
       {"pack/pack.ini:2: not UTF-8 text (byte 0xC0); save the file as UTF-8"}},
      {"too big", std::string(70000, ';'), {"pack/pack.ini: it is 70000 bytes; a description is at most 65536"}},
      {"number zero", Ini("0"), {"pack/pack.ini:2: Number: 0 is out of range; allowed: 1 to 2147483647"}},
      {"number too large",
       Ini("2147483648"),
       {"pack/pack.ini:2: Number: 2147483648 is out of range; allowed: 1 to 2147483647"}},
      {"negative number",
       Ini("-1"),
       {"pack/pack.ini:2: Number: '-1' is not a decimal number; allowed: 1 to 2147483647"}},
      {"hexadecimal",
       Ini("0x10"),
       {"pack/pack.ini:2: Number: '0x10' is not a decimal number; allowed: 1 to 2147483647"}},
      {"leading zero",
       Ini("06"),
       {"pack/pack.ini:2: Number: '06' has a leading zero; write it in plain decimal (1 to 2147483647)"}},
      {"empty number", Ini(""), {"pack/pack.ini:2: Number: '' is not a decimal number; allowed: 1 to 2147483647"}},
      {"empty title", Ini("9", ""), {"pack/pack.ini:3: Title: it is empty; allowed: " + allowed_title}},
      {"65 characters",
       Ini("9", std::string(65, 'A')),
       {"pack/pack.ini:3: Title: it has 65 characters; allowed: " + allowed_title}},
      {"leading space",
       Ini("9", "\" Frost\""),
       {"pack/pack.ini:3: Title: ' Frost' starts or ends with a space or a dot; allowed: " + allowed_title}},
      {"trailing dot",
       Ini("9", "Frost."),
       {"pack/pack.ini:3: Title: 'Frost.' starts or ends with a space or a dot; allowed: " + allowed_title}},
      {"control character",
       Ini("9", "Fr\x01ost"),
       {"pack/pack.ini:3: Title: it holds the control character U+0001; allowed: " + allowed_title}},
      {"tab",
       Ini("9", "Fr\tost"),
       {"pack/pack.ini:3: Title: it holds the control character U+0009; allowed: " + allowed_title}},
      {"not ASCII",
       Ini("9", "Fr\xC3\xB8st"),
       {"pack/pack.ini:3: Title: '\xC3\xB8' (U+00F8) is not printable ASCII; allowed: " + allowed_title}},
      {"file name character",
       Ini("9", "A|B"),
       {"pack/pack.ini:3: Title: '|' may not be in a file name; allowed: " + allowed_title}},
      {"colon", Ini("9", "A:B"), {"pack/pack.ini:3: Title: ':' may not be in a file name; allowed: " + allowed_title}},
      {"device name",
       Ini("9", "CON"),
       {"pack/pack.ini:3: Title: 'CON' is the device name CON; allowed: " + allowed_title}},
      {"device name with extension",
       Ini("9", "Com1.pack"),
       {"pack/pack.ini:3: Title: 'Com1.pack' is the device name COM1; allowed: " + allowed_title}},
      {"device name, space, extension",
       Ini("9", "LPT9 .x"),
       {"pack/pack.ini:3: Title: 'LPT9 .x' is the device name LPT9; allowed: " + allowed_title}},
      {"empty Cyrillic title",
       Ini("9", "A", ""),
       {"pack/pack.ini:4: TitleCyr: it is empty; allowed: text in Windows-1251 (Cyrillic and Latin letters, digits, "
        "punctuation)"}},
      {"outside Windows-1251",
       Ini("9", "A", "\xD0\x97\xE4\xB8\xAD"),
       {"pack/pack.ini:4: TitleCyr: '\xE4\xB8\xAD' (U+4E2D) has no Windows-1251 code; allowed: Cyrillic and Latin "
        "letters, digits and the punctuation of Windows-1251"}},
      {"control in Cyrillic title",
       Ini("9", "A", "\xD0\x97\x7F"),
       {"pack/pack.ini:4: TitleCyr: it holds the control character U+007F"}},
      {"bad style",
       Ini("9", "A", "B", "generated:Summer!"),
       {"pack/pack.ini:5: Sheet: no art style 'Summer!'; a style is a lower-case name of the art generator "
        "(tools/art)"}},
      {"sheet in a folder",
       Ini("9", "A", "B", "art/sheet.png"),
       {"pack/pack.ini:5: Sheet: 'art/sheet.png' is not a file beside pack.ini; allowed: a .png or .bmp file beside "
        "pack.ini, or generated:<style>"}},
      {"sheet above",
       Ini("9", "A", "B", "..\\sheet.bmp"),
       {"pack/pack.ini:5: Sheet: '..\\sheet.bmp' is not a file beside pack.ini; allowed: a .png or .bmp file beside "
        "pack.ini, or generated:<style>"}},
      {"sheet on another drive",
       Ini("9", "A", "B", "C:sheet.bmp"),
       {"pack/pack.ini:5: Sheet: 'C:sheet.bmp' is not a file beside pack.ini; allowed: a .png or .bmp file beside "
        "pack.ini, or generated:<style>"}},
      {"sheet of another kind",
       Ini("9", "A", "B", "sheet.gif"),
       {"pack/pack.ini:5: Sheet: 'sheet.gif' is neither .png nor .bmp; allowed: a .png or .bmp file beside pack.ini, "
        "or generated:<style>"}},
      {"sheet not there",
       Ini("9", "A", "B", "other.png"),
       {"pack/pack.ini:5: Sheet: other.png not found beside pack.ini"}},
      {"sheet is a folder",
       Ini("9", "A", "B", "art.png"),
       {"pack/pack.ini:5: Sheet: 'art.png' is a folder, not a picture; allowed: a .png or .bmp file beside pack.ini, "
        "or generated:<style>"}},
      {"empty sheet",
       Ini("9", "A", "B", ""),
       {"pack/pack.ini:5: Sheet: it is empty; allowed: a .png or .bmp file beside pack.ini, or generated:<style>"}},
      {"every field at once",
       Ini("0", "CON", "\xE4\xB8\xAD", "x.gif"),
       {"pack/pack.ini:2: Number: 0 is out of range; allowed: 1 to 2147483647",
        "pack/pack.ini:3: Title: 'CON' is the device name CON; allowed: " + allowed_title,
        "pack/pack.ini:4: TitleCyr: '\xE4\xB8\xAD' (U+4E2D) has no Windows-1251 code; allowed: Cyrillic and Latin "
        "letters, digits and the punctuation of Windows-1251",
        "pack/pack.ini:5: Sheet: 'x.gif' is neither .png nor .bmp; allowed: a .png or .bmp file beside pack.ini, or "
        "generated:<style>"}},
      {"a comment would cut the title",
       Ini("9", "Rock ;Roll"),
       {"pack/pack.ini:3: Title: 'Rock ;Roll': " + cut +
        "'Rock'; write \"Rock ;Roll\" in quotes to keep it whole, or a "
        "space after the ';' if the rest is a comment"}},
      {"a comment would cut the Cyrillic title",
       Ini("9", "A", "\xD0\x97 ;\xD0\x97"),
       {"pack/pack.ini:4: TitleCyr: '\xD0\x97 ;\xD0\x97': " + cut +
        "'\xD0\x97'; write \"\xD0\x97 ;\xD0\x97\" in quotes to "
        "keep it whole, or a space after the ';' if the rest is a comment"}},
      {"a comment would cut the number",
       Ini("9 ;slot"),
       {"pack/pack.ini:2: Number: '9 ;slot': " + cut +
        "'9'; write \"9 ;slot\" in quotes to keep it whole, or a space "
        "after the ';' if the rest is a comment"}},
      {"a comment would cut the sheet",
       Ini("9", "A", "B", "my ;sheet.png"),
       {"pack/pack.ini:5: Sheet: 'my ;sheet.png': " + cut +
        "'my'; write \"my ;sheet.png\" in quotes to keep it whole, "
        "or a space after the ';' if the rest is a comment"}},
      {"a quote not closed",
       Ini("9", "\"Rock ;Roll"),
       {"pack/pack.ini:3: Title: the value opens a '\"' but does not close it; a value in quotes ends at the next "
        "'\"'"}},
      {"text after the closing quote",
       Ini("9", "\"Rock\" Roll"),
       {"pack/pack.ini:3: Title: 'Roll' follows the closing '\"'; only a comment (';' and any text) may follow a "
        "quoted "
        "value"}},
      {"a quote inside a quoted value",
       Ini("9", "\"Rock \"n\" Roll\""),
       {"pack/pack.ini:3: Title: 'n\" Roll\"' follows the closing '\"'; only a comment (';' and any text) may follow a "
        "quoted value"}},
      {"an unknown key holding a NUL",
       Ini() + std::string("Col\0our=red\n", 12),
       {"pack/pack.ini:6: unknown key 'Col\\x00our'; allowed: Number, Title, TitleCyr, Sheet"}},
      {"a number holding a terminal escape",
       Ini("9\x1B[2J"),
       {"pack/pack.ini:2: Number: '9\\x1B[2J' is not a decimal number; allowed: 1 to 2147483647"}},
      {"a section named with a right-to-left override",
       Ini() + "[\xE2\x80\xAEkcaP]\n",
       {"pack/pack.ini:6: unknown section [\\u202EkcaP]; a description has only [Pack]"}},
      {"a title with a C1 control",
       Ini("9",
           "A\xC2\x85"
           "B"),
       {"pack/pack.ini:3: Title: '\\u0085' (U+0085) is not printable ASCII; allowed: " + allowed_title}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackDescription d;
    // A marker value: a refused description must leave the caller's fields as they were, even when
    // some lines before the fault were good.
    d.title = "kept";
    // The list is compared as a whole, so the order of the faults counts too.
    EXPECT_EQ(Parse(c.text, &d), c.faults);
    EXPECT_EQ(d.title, "kept");
  }
}

// The committed Velmorine sheet as a BMP file.
std::string VelmorineBmp() {
  // The .dib holds the info header, the colour table and the pixels, but not the 14-byte file
  // header that makes a BMP file of it; that header is built here and put in front.
  const std::string dib = ReadFile(std::string(VELMORINE_SOURCE_DIR) + "/ui/art/pack.dib");
  pe::BitmapFileHeader header;
  // The file size counts the file header too, not just the bytes read.
  header.file_size = static_cast<uint32_t>(pe::BitmapFileHeader::kSize + dib.size());
  // Pixels start after both headers and a table of 4 bytes a colour: 14 + 40 + 4 * 256 = 1078. The
  // tests below use 1078 as a plain number, so they hold for this layout only.
  header.pixels = pe::BitmapFileHeader::kSize + pe::BitmapInfoHeader::kSize + 4 * sheet::kColours;
  std::string file;
  header.Append(file);
  return file + dib;
}

// The Velmorine BMP with each given cell filled with colour 0.
std::string WithBlankCells(std::string bmp, const std::vector<std::pair<int, int>>& cells) {
  // Cells are (row, column) from 0, the row counted from the top, while a BMP stores its bottom
  // row first: hence 383 - y. A row of 639 one-byte pixels is padded to 640, the next multiple of
  // 4. Cell {0, 0} therefore begins at 1078 + 383 * 640 = 246198, in the last row of the file. The
  // picture is taken by value, so the caller's copy stays whole.
  for (const auto& cell : cells)
    for (int y = cell.first * 96; y < (cell.first + 1) * 96; ++y)
      for (int x = cell.second * 71; x < (cell.second + 1) * 71; ++x) bmp[1078 + (383 - y) * 640 + x] = 0;
  return bmp;
}

// PNG stores its numbers with the high byte first: 639 becomes 00 00 02 7F.
std::string Be32(uint32_t v) {
  // The braces build a string of exactly four chars, zero bytes included; going through a C string
  // would stop at the first zero.
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 8 & 0xFF),
          static_cast<char>(v & 0xFF)};
}

// A chunk is its length, its kind, its body and a CRC-32. The length counts the body alone, while
// the checksum covers the kind and the body but not the length.
std::string PngChunk(const std::string& kind, const std::string& body) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : kind + body) {
    // Without the cast a byte of 0x80 or more could be sign-extended where char is signed, and
    // would then flip the upper 24 bits of the sum as well.
    crc ^= static_cast<unsigned char>(c);
    // CRC-32 one bit at a time, low bit first, which is why the polynomial appears in its reversed
    // form, 0xEDB88320. Slow, but it needs no table.
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  // The running sum starts as all ones and is inverted at the end; both belong to the CRC that PNG
  // defines.
  return Be32(static_cast<uint32_t>(body.size())) + kind + body + Be32(crc ^ 0xFFFFFFFFu);
}

// A 639 x 384 PNG at 8 bits per channel, its rows unfiltered and stored
// uncompressed: `pixel` gives each pixel's bytes.
std::string Png(int colour_type, const std::function<std::string(int, int)>& pixel, const std::string& palette = "",
                const std::string& transparency = "") {
  // The picture data before compression, its rows from the top down. With one byte a pixel it
  // comes to 384 * (1 + 639) = 245760 bytes; with RGBA, to 384 * (1 + 2556) = 981888.
  std::string raw;
  for (int y = 0; y < 384; ++y) {
    // Each row starts with a filter byte; 0 means the pixels follow as they are.
    raw += '\0';
    for (int x = 0; x < 639; ++x) raw += pixel(x, y);
  }
  // The two-byte zlib header. Read as one number, 0x7801 is 30721 = 31 * 991, and zlib requires a
  // multiple of 31 here.
  std::string zlib = "\x78\x01";
  // A stored block gives its length in 16 bits, so it holds 65535 bytes at most and the data has
  // to be split. 245760 bytes make three full blocks and a last one of 49155.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    // The block's header: 1 on the last block and 0 on the others, then the length low byte first,
    // then its complement, which a decoder checks. For a last block of 49155 bytes (0xC003) it is
    // 01 03 C0 FC 3F.
    zlib += {static_cast<char>(at + n == raw.size()), static_cast<char>(n & 0xFF), static_cast<char>(n >> 8),
             static_cast<char>(~n & 0xFF), static_cast<char>(~n >> 8 & 0xFF)};
    zlib.append(raw, at, n);
  }
  // Adler-32 of the uncompressed bytes: `a` sums the bytes starting from 1 and `b` sums the values
  // of `a`, both modulo 65521.
  uint32_t a = 1, b = 0;
  // The comma fixes the order: `b` must add the `a` that already includes this byte.
  for (char c : raw) a = (a + static_cast<unsigned char>(c)) % 65521, b = (b + a) % 65521;
  // Stored high byte first with `b` in the upper half, unlike the block lengths above, which are
  // low byte first.
  zlib += Be32(b << 16 | a);
  // After the signature, IHDR gives the width, the height, 8 bits a channel and the colour type;
  // the three zeros are the standard compression, the standard filtering and no interlacing.
  std::string png = "\x89PNG\r\n\x1a\n" +
                    PngChunk("IHDR", Be32(639) + Be32(384) + std::string{8, static_cast<char>(colour_type), 0, 0, 0});
  // The order matters to a PNG reader: PLTE must come before tRNS, and both before IDAT. An empty
  // argument leaves the chunk out altogether, which is not the same as a chunk with no body.
  if (!palette.empty()) png += PngChunk("PLTE", palette);
  if (!transparency.empty()) png += PngChunk("tRNS", transparency);
  return png + PngChunk("IDAT", zlib) + PngChunk("IEND", "");
}

// A 4-colour palette PNG in a checker of 6-pixel squares, the pixel at 10,
// 20 given the index `at_10_20` when it is not -1.
std::string FourColourPng(int at_10_20, const std::string& transparency) {
  // Colour type 3 means each pixel byte is an index into the palette, here 12 bytes for four
  // colours of three bytes each. The checker puts several colours in every cell, so the check for
  // blank cells has nothing to refuse and the fault under test is the one reported.
  return Png(
      3,
      [&](int x, int y) {
        // Pixel 10, 20 would have index (1 + 3) % 4 = 0 if left alone. Pixel 6, 0 has index 1 and
        // is the first such pixel in its row, which is why the tRNS case below names it.
        return std::string(1, static_cast<char>(x == 10 && y == 20 && at_10_20 >= 0 ? at_10_20 : (x / 6 + y / 6) % 4));
      },
      "\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0", transparency);
}

// A pixel of its own colour in every cell, none of them blank.
unsigned char Shade(int x, int y) {
  // Odd squares give 40 to 110, rising with x across the cell; even squares give 105 to 200,
  // falling with y. In the first cell pixel 0, 0 is 200 and pixel 6, 0 is 46, so the cell holds
  // more than one shade.
  return static_cast<unsigned char>((x / 6 + y / 6) % 2 ? 40 + x % 71 : 200 - y % 96);
}

// The two files hold the same picture in different encodings, so equal bytes show that the
// resource depends on the picture and not on the format it came in.
TEST(PackmakerPicture, TheVelmorineSheetAndItsPngFormGiveTheSameResource) {
  std::string from_bmp, from_png;
  ASSERT_EQ(SheetFromPicture(VelmorineBmp(), &from_bmp), "");
  ASSERT_EQ(SheetFromPicture(ReadFile(std::string(VELMORINE_SOURCE_DIR) + "/ui/art/pack_preview.png"), &from_png), "");
  EXPECT_EQ(from_bmp.size(), kSheetResourceSize);
  // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both pictures' bytes when
  // they differ.
  EXPECT_TRUE(from_bmp == from_png);
  EXPECT_EQ(CheckCardSheet(reinterpret_cast<const uint8_t*>(from_bmp.data()), from_bmp.size()), "");
}

// Most of these start from a picture that is accepted and change one thing in it, so the refusal
// can come from that change alone. The expected text is compared whole, numbers included.
TEST(PackmakerPicture, BadPicturesAreRefusedWithTheReason) {
  const std::string bmp = VelmorineBmp();
  const std::string png = ReadFile(std::string(VELMORINE_SOURCE_DIR) + "/ui/art/pack_preview.png");
  std::string wide = bmp;
  constexpr size_t kInfo = pe::BitmapFileHeader::kSize;
  // Rows of 639 and of 640 pixels both take 640 bytes, so the pixel data still has the right
  // length for the false width and the size in pixels is what must be refused.
  pe::Put32(wide, kInfo + pe::BitmapInfoHeader::kWidthAt, 640);
  std::string huge = bmp;  // the header says 60000 x 60000: refused before any pixel is read
  for (uint64_t at : {pe::BitmapInfoHeader::kWidthAt, pe::BitmapInfoHeader::kHeightAt}) pe::Put32(huge, kInfo + at, 60000);
  std::string corrupt = png;
  // Flips one bit in the middle of the file, which the expected text places in the IDAT chunk. A
  // CRC-32 catches any single flipped bit.
  corrupt[png.size() / 2] ^= 1;
  struct Case {
    const char* what;
    std::string bytes;
    const char* told;
  };
  // The numbers told follow from the layout. A BMP cut at 100000 bytes has 100000 - 1078 = 98922
  // bytes of pixels where 640 * 384 = 245760 belong. Blank cells are named counting from 1, so {2,
  // 8} is told as row 3, column 9. When every cell is blank a single sentence says so, in place of
  // a list of all 36.
  const Case cases[] = {
      {"a GIF", "GIF89a" + std::string(100, '\0'), "it is neither a PNG nor a BMP file"},
      {"empty", "", "it is neither a PNG nor a BMP file"},
      {"too wide", wide, "it is 640 x 384 pixels; it must be 639 x 384 pixels (9 x 4 cells of 71 x 96)"},
      {"huge", huge, "it is 60000 x 60000 pixels; it must be 639 x 384 pixels (9 x 4 cells of 71 x 96)"},
      {"PNG cut short", png.substr(0, png.size() / 2), "the PNG is cut short (in a IDAT chunk)"},
      {"PNG with one byte damaged", corrupt, "the PNG is damaged (the IDAT chunk's checksum is wrong)"},
      {"BMP cut short", bmp.substr(0, 100000), "the BMP is cut short (98922 bytes of pixels where 245760 belong)"},
      {"BMP header only", bmp.substr(0, 30), "the BMP has an unknown or cut-short header (40 bytes)"},
      {"BMP index beyond its table",
       [&] {
         std::string b = bmp;
         // The colours stay in the file and so does the pixel offset of 1078; the header just
         // counts two of them. The table then ends at 14 + 40 + 8 = 62, before the pixels, so the
         // offset is still accepted and the index past the count is what gets refused.
         pe::Put32(b, kInfo + pe::BitmapInfoHeader::kColoursUsedAt, 2);  // two colours in the table
         return b;
       }(),
       "pixel 60, 380 uses colour 50 of a 2-colour table"},
      {"too big a file", std::string(kLargestPicture + 1, 'B'),
       "it is 8388609 bytes; a card sheet picture is at most 8388608"},
      {"RGBA, one pixel half transparent",
       Png(6,
           [](int x, int y) {
             // Grey written as equal red, green and blue. The alpha is 255 everywhere but at 5, 7,
             // so one pixel out of 245376 must be enough to refuse the picture.
             const char g = static_cast<char>(Shade(x, y));
             return std::string{g, g, g, static_cast<char>(x == 5 && y == 7 ? 128 : 255)};
           }),
       "pixel 5, 7 is not fully opaque (alpha 128); the sheet may have no transparency"},
      {"grey with alpha, one pixel half transparent",
       Png(4,
           [](int x, int y) {
             // The odd pixel is the very last one, which a check that stops a row or a column
             // early would miss.
             return std::string{static_cast<char>(Shade(x, y)), static_cast<char>(x == 638 && y == 383 ? 128 : 255)};
           }),
       "pixel 638, 383 is not fully opaque (alpha 128); the sheet may have no transparency"},
      {"a palette index past the palette, with tRNS", FourColourPng(200, "\xFF\xFF"),
       "pixel 10, 20 uses palette index 200, past the PNG's palette of 4 colours"},
      {"a palette index past the palette, no tRNS", FourColourPng(4, ""),
       "pixel 10, 20 uses palette index 4, past the PNG's palette of 4 colours"},
      {"a palette colour made transparent by tRNS", FourColourPng(-1, std::string("\xFF\x00", 2)),
       "pixel 6, 0 is not fully opaque (alpha 0); the sheet may have no transparency"},
      {"BMP pixel data offset 0",
       [&] {
         std::string b = bmp;
         // Bytes 10 to 13 of a BMP file hold the offset of its pixels. Zero would have the headers
         // themselves read as pixels.
         b[10] = b[11] = b[12] = b[13] = 0;
         return b;
       }(),
       "the BMP's pixel data offset, 0, is wrong: it lies inside its headers, which end at byte 54"},
      {"BMP pixel data offset inside its colour table",
       [&] {
         std::string b = bmp;
         // 600 is 0x0258, so its bytes are 58 02, low byte first. The upper two bytes of the field
         // are zero already, as 1078 fits in 16 bits. 600 lies past the headers' end at 54 but
         // before the table's end at 1078, a different fault from the case above.
         b[10] = static_cast<char>(600 & 0xFF), b[11] = static_cast<char>(600 >> 8);
         return b;
       }(),
       "the BMP's pixel data offset, 600, is wrong (or its colour count, 256, is): it lies inside its colour "
       "table, which ends at byte 1078"},
      {"a card and a back left blank", WithBlankCells(bmp, {{0, 0}, {2, 8}}),
       "cells of one colour throughout, where a card must be drawn: the 7 of spades (row 1, column 1), a card back "
       "(row 3, column 9)"},
      {"every cell blank", bmp.substr(0, 1078) + std::string(bmp.size() - 1078, '\0'),
       "it is blank: every cell is one colour throughout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A marker, as for the descriptions: a refused picture must not leave half a resource with the
    // caller.
    std::string resource = "kept";
    EXPECT_EQ(SheetFromPicture(c.bytes, &resource), c.told);
    EXPECT_EQ(resource, "kept");
  }
}

// The description and the picture together, as packmaker reads them: the
// picture's faults told at the Sheet line, beside the description's.
class PackmakerInputs : public ::testing::Test {
 protected:
  // The files live in memory under the names the tests use. wide.bmp has a false width in its
  // header, blank.bmp lacks the cell at row 4, column 8, and short.dib, at 30 bytes, is too short
  // even for the 40-byte info header.
  PackmakerInputs() {
    const std::string bmp = VelmorineBmp();
    std::string wide = bmp;
    pe::Put32(wide, pe::BitmapFileHeader::kSize + pe::BitmapInfoHeader::kWidthAt, 640);
    files_ = {{"pack/sheet.bmp", bmp},
              {"pack/wide.bmp", wide},
              {"pack/blank.bmp", WithBlankCells(bmp, {{3, 7}})},
              {"gen/drawn.dib", ReadFile(std::string(VELMORINE_SOURCE_DIR) + "/ui/art/pack.dib")},
              {"gen/short.dib", std::string(30, 'x')}};
  }
  // Runs ReadPackInputs over the in-memory files. `drawn` stands for the path given with --sheet,
  // empty when the option is not given. The return value is the joint list of faults, empty on
  // success.
  std::vector<std::string> Read(const std::string& ini_text, const std::string& drawn, PackDescription* d,
                                std::string* sheet) {
    // Two callbacks replace the disk: one tells what a path is, the other reads it. pack/gone.png
    // is a file to the first and unknown to the second, like a file that is there when looked at
    // and cannot be opened afterwards.
    const PackFiles files{[&](const std::string& path) {
                            return files_.count(path) || path == "pack/gone.png" ? PathKind::kFile : PathKind::kMissing;
                          },
                          [&](const std::string& path, size_t, std::string* bytes, std::string* fault) {
                            // The comma expression sets the fault and returns false in one
                            // statement; `bytes` is left alone.
                            if (!files_.count(path)) return *fault = "cannot be opened (no such file)", false;
                            *bytes = files_.at(path);
                            return true;
                          }};
    return ReadPackInputs(ini_text, "pack/pack.ini", drawn, files, d, sheet);
  }
  // Path to bytes. The callbacks look paths up with count() and at(), which, unlike operator[], do
  // not add an entry for a path that is not there.
  std::map<std::string, std::string> files_;
};

// Both sources of a sheet are covered: a picture beside pack.ini, converted on reading, and a
// sheet already drawn and handed over by its path.
TEST_F(PackmakerInputs, AGoodPackGivesItsDescriptionAndSheet) {
  PackDescription d;
  std::string sheet, expected;
  ASSERT_EQ(Read(Ini("9", "Frostmere", "\xD0\x97", "sheet.bmp"), "", &d, &sheet), std::vector<std::string>());
  // The expected bytes come from converting the same picture directly, so this checks that the
  // right file was read and its result handed on, not the conversion itself.
  ASSERT_EQ(SheetFromPicture(files_["pack/sheet.bmp"], &expected), "");
  EXPECT_EQ(d.title, "Frostmere");
  EXPECT_TRUE(sheet == expected);
  ASSERT_EQ(Read(Ini("9", "Frostmere", "\xD0\x97", "generated:frostmere"), "gen/drawn.dib", &d, &sheet),
            std::vector<std::string>());
  // A drawn sheet is already in the form of the resource, so its bytes must come through
  // unchanged.
  EXPECT_TRUE(sheet == files_["gen/drawn.dib"]);
}

// An author should learn of a bad picture in the same run as a bad title, so a faulty description
// must not stop the picture from being read as long as its Sheet line is good.
TEST_F(PackmakerInputs, TheDescriptionsAndThePicturesFaultsAreToldTogether) {
  struct Case {
    const char* what;
    std::string text;
    std::string drawn;  // --sheet
    std::vector<std::string> faults;
  };
  const std::string cyr = "\xD0\x97";
  const Case cases[] = {
      {"Number=0 and a sheet 640 wide",
       Ini("0", "A", cyr, "wide.bmp"),
       "",
       {"pack/pack.ini:2: Number: 0 is out of range; allowed: 1 to 2147483647",
        "pack/pack.ini:5: Sheet: wide.bmp: it is 640 x 384 pixels; it must be 639 x 384 pixels (9 x 4 cells of 71 x "
        "96)"}},
      {"a title a comment would cut, and a blank card",
       Ini("9", "Rock ;Roll", cyr, "blank.bmp"),
       "",
       {"pack/pack.ini:3: Title: 'Rock ;Roll': a ';' after a space starts a comment, which would cut the value to "
        "'Rock'; write \"Rock ;Roll\" in quotes to keep it whole, or a space after the ';' if the rest is a comment",
        "pack/pack.ini:5: Sheet: blank.bmp: cells of one colour throughout, where a card must be drawn: the ace of "
        "hearts (row 4, column 8)"}},
      {"a key unknown, a field missing, and the picture",
       "[Pack]\nSheet=wide.bmp\nColour=red\n",
       "",
       {"pack/pack.ini:3: unknown key 'Colour'; allowed: Number, Title, TitleCyr, Sheet",
        "pack/pack.ini: Number is missing; allowed: Number, Title, TitleCyr, Sheet",
        "pack/pack.ini: Title is missing; allowed: Number, Title, TitleCyr, Sheet",
        "pack/pack.ini: TitleCyr is missing; allowed: Number, Title, TitleCyr, Sheet",
        "pack/pack.ini:2: Sheet: wide.bmp: it is 640 x 384 pixels; it must be 639 x 384 pixels (9 x 4 cells of 71 x "
        "96)"}},
      {"Sheet given twice: the first is the one read",
       Ini("9", "A", cyr, "wide.bmp") + "Sheet=sheet.bmp\n",
       "",
       {"pack/pack.ini:6: Sheet is given twice (first on line 5)",
        "pack/pack.ini:5: Sheet: wide.bmp: it is 640 x 384 pixels; it must be 639 x 384 pixels (9 x 4 cells of 71 x "
        "96)"}},
      {"the Sheet line faulty: no picture is read",
       Ini("0", "A", cyr, "other.png"),
       "",
       {"pack/pack.ini:2: Number: 0 is out of range; allowed: 1 to 2147483647",
        "pack/pack.ini:5: Sheet: other.png not found beside pack.ini"}},
      {"a picture that cannot be read",
       Ini("9", "A", cyr, "gone.png"),
       "",
       {"pack/pack.ini:5: Sheet: gone.png: cannot be opened (no such file)"}},
      {"a generated sheet without --sheet",
       Ini("0", "A", cyr, "generated:frostmere"),
       "",
       {"pack/pack.ini:2: Number: 0 is out of range; allowed: 1 to 2147483647",
        "pack/pack.ini:5: Sheet: generated:frostmere is drawn by the build's art generator; give a .png or .bmp file "
        "beside pack.ini"}},
      {"a picture and --sheet",
       Ini("9", "A", cyr, "sheet.bmp"),
       "gen/drawn.dib",
       {"pack/pack.ini:5: Sheet: sheet.bmp names a picture already; --sheet is for generated:<style> sheets"}},
      {"a generated sheet, --sheet cut short",
       Ini("9", "A", cyr, "generated:frostmere"),
       "gen/short.dib",
       {"gen/short.dib: the card sheet is 30 bytes, shorter than its 40-byte header"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackDescription d;
    // Both outputs get a marker: a fault in either input must leave the description and the sheet
    // alike untouched.
    d.title = "kept";
    std::string sheet = "kept";
    EXPECT_EQ(Read(c.text, c.drawn, &d, &sheet), c.faults);
    EXPECT_EQ(d.title, "kept");
    EXPECT_EQ(sheet, "kept");
  }
}

#ifdef PACKMAKER_STUB_FILE
// Built only when PACKMAKER_STUB_FILE names a setup program. The installer is checked twice over:
// by CheckPackImage as a whole, then by reading its resources back one at a time.
TEST(PackmakerInstaller, TheStubWithThePacksResourcesHeadersTrueSameBytesEveryTime) {
  const std::string stub = ReadFile(PACKMAKER_STUB_FILE);
  std::string sheet;
  ASSERT_EQ(SheetFromPicture(VelmorineBmp(), &sheet), "");
  // The title mixes letters with ';', '&', '#' and spaces, which the manifest has to treat in two
  // ways, checked below. The Cyrillic title is already in Windows-1251 here, as the description
  // parser would have left it.
  const IdentityRecord identity{9, "Ice;Fire & #1", "\xC7\xE8\xEC\xE0"};
  std::string first, second;
  ASSERT_EQ(MakeInstaller(stub, identity, sheet, &first), "");
  // A second run on the same inputs, so anything that varies between runs, such as the time of
  // day, would show up in the comparison.
  ASSERT_EQ(MakeInstaller(stub, identity, sheet, &second), "");
  EXPECT_TRUE(first == second);
  EXPECT_EQ(CheckPackImage(reinterpret_cast<const uint8_t*>(first.data()), first.size()), "");

  PeLayout layout;
  std::vector<Resource> resources;
  ASSERT_EQ(ReadPeResources(first, &layout, &resources), "");
  // The stored checksum must match one computed from the finished file. The field's position is
  // passed along because a PE checksum leaves out its own field.
  EXPECT_EQ(pe::Bytes::Of(first).U32(layout.ChecksumAt()), pe::ImageChecksum(first, layout.ChecksumAt()));
  // Flags set inside the loop: without them an installer lacking one of these resources would
  // pass, since the checks on it would not run.
  bool identity_found = false, manifest_named = false;
  for (const Resource& r : resources) {
    // Types with a well-known number are compared by id, and the pack's own resource by name.
    if (r.type == ResourceKey::Id(pe::kRcDataType) && r.name == ResourceKey::Name(kIdentityResourceName)) {
      IdentityRecord read;
      // A null result means the record was read; otherwise it is the text of the fault.
      EXPECT_EQ(ParseIdentityRecord(r.data.data(), r.data.size(), &read), nullptr);
      EXPECT_EQ(read.title, identity.title);
      // Finding the record is not enough: it has to be stored under language 0, the neutral one.
      identity_found = r.language == 0;
    }
    // The manifest uses the title twice. In the assembly name just its letters and digits remain,
    // so "Ice;Fire & #1" becomes IceFire1. In the description the whole title stays, with '&'
    // written as &amp;, without which the manifest would not be valid XML.
    if (r.type == ResourceKey::Id(pe::kManifestType))
      manifest_named = r.data.find("name=\"Zorvanel.IceFire1.Setup\"") != std::string::npos &&
                       r.data.find("<description>Ice;Fire &amp; #1 card pack for Zorvanel</description>") !=
                           std::string::npos;
    if (r.type == ResourceKey::Id(pe::kBitmapType) && r.name == ResourceKey::Name(pe::kSheetResourceName)) {
      EXPECT_TRUE(r.data == sheet);
    }
  }
  EXPECT_TRUE(identity_found);
  EXPECT_TRUE(manifest_named);
  // An installer is no stub: packmaker wants the setup program itself.
  std::string again;
  // Feeding the installer back in must be refused with a message that says what it is, because it
  // looks much like the setup program it was made from.
  EXPECT_NE(MakeInstaller(first, identity, sheet, &again).find("already a pack's installer"), std::string::npos);
}

// One flipped bit inside the resources is enough for a refusal, wherever it falls, and the output
// string must stay as it was.
TEST(PackmakerInstaller, AStubWithOneByteOfItsResourcesDamagedIsRefused) {
  const std::string stub = ReadFile(PACKMAKER_STUB_FILE);
  PeLayout layout;
  std::vector<Resource> resources;
  ASSERT_EQ(ReadPeResources(stub, &layout, &resources), "");
  // The section's offset in the file, not its address in memory: the damage is done to the file's
  // bytes.
  const uint32_t raw_at = layout.section_headers[layout.resource_index].raw_offset;
  std::string sheet;
  ASSERT_EQ(SheetFromPicture(VelmorineBmp(), &sheet), "");
  // Offsets into the resource section. Byte 13 is the high half of the root directory's count of
  // named entries, so the flip there changes the count by 16384. Byte 0 is in the directory's
  // characteristics field, which plays no part in finding a resource, yet a change there must be
  // noticed too.
  for (size_t into : {size_t{0}, size_t{13}, size_t{5000}, size_t{200000}}) {
    SCOPED_TRACE(into);
    std::string damaged = stub;
    // XOR with a non-zero value cannot leave the byte as it was, so each round really damages the
    // file.
    damaged[raw_at + into] ^= 0x40;
    std::string out = "kept";
    EXPECT_NE(MakeInstaller(damaged, IdentityRecord{9, "A", "B"}, sheet, &out), "");
    EXPECT_EQ(out, "kept");
  }
  std::string out;
  // Two bytes with the right signature and nothing after them: the reader has to notice the end of
  // the data before it looks for the rest of the header.
  EXPECT_NE(MakeInstaller("MZ", IdentityRecord{9, "A", "B"}, sheet, &out).find("not the card pack setup program"),
            std::string::npos);
}

// Each header field the rewrite depends on, changed alone in the setup
// program: the reader names what keeps packmaker from rebuilding it.
TEST(PackmakerInstaller, AStubWhoseHeadersTheRewriteCannotTrustIsRefusedSayingWhy) {
  const std::string stub = ReadFile(PACKMAKER_STUB_FILE);
  PeLayout l;
  std::vector<Resource> resources;
  // The layout of the good file supplies the places to change. `l` must keep describing the good
  // file, because the cases and the reference below refer to it; the loop reads the changed files
  // into a layout of its own.
  ASSERT_EQ(ReadPeResources(stub, &l, &resources), "");
  // Guards the line below, where a count of 0 would wrap around in the subtraction, and ensures
  // that the file has a section besides the resources.
  ASSERT_GE(l.section_count, 2u);
  // Offsets in the file of the two sections' headers, not of their contents.
  const size_t rsrc = l.SectionAt(l.resource_index), last = l.SectionAt(l.section_count - 1);
  const size_t file_header = l.pe + pe::kFileHeaderAt;
  const pe::SectionHeader& resource_section = l.section_headers[l.resource_index];
  // An address as loaded in memory, which is what the data directories hold; the root directory
  // case below uses the section's offset in the file instead.
  const uint32_t resource_address = resource_section.virtual_address;
  struct Case {
    const char* what;
    // Receives a fresh copy of the good file and changes it in place.
    std::function<void(std::string*)> change;
    const char* told;
  };
  // Each value is wrong for one reason. 0x8664 is the machine number of x64. 96 is the size of a
  // 32-bit optional header without its table of directories. Subsystem 3 is a console program. A
  // file alignment of 256 is below the 512 that the PE format asks for. Changing the fifth letter
  // of the resource section's name turns ".rsrc" into ".rsrx".
  const Case cases[] = {
      {"no MZ", [](std::string* d) { (*d)[0] = 'X'; }, "no MZ header"},
      {"PE header offset past the end", [&](std::string* d) { pe::Put32(*d, pe::DosHeader::kNtOffsetAt, static_cast<uint32_t>(d->size()) + 8); },
       "its PE header offset"},
      {"no PE signature", [&](std::string* d) { (*d)[l.pe] = 'X'; }, "no PE signature"},
      {"64-bit machine", [&](std::string* d) { pe::Put16(*d, file_header + pe::FileHeader::kMachineAt, 0x8664); },
       "it is not a 32-bit x86 program"},
      {"a 64-bit optional header", [&](std::string* d) { pe::Put16(*d, l.optional, pe::kPe32PlusMagic); },
       "it has no complete 32-bit optional header"},
      {"a short optional header", [&](std::string* d) { pe::Put16(*d, file_header + pe::FileHeader::kOptionalSizeAt, 96); },
       "it has no complete 32-bit optional header"},
      {"a symbol table", [&](std::string* d) { pe::Put32(*d, file_header + pe::FileHeader::kSymbolTableAt, 0x400); }, "it carries a symbol table"},
      {"a console program", [&](std::string* d) { pe::Put16(*d, l.optional + pe::OptionalHeader::kSubsystemAt, 3); }, "it is not a windowed (GUI) program"},
      {"file alignment 256", [&](std::string* d) { pe::Put32(*d, l.optional + pe::OptionalHeader::kFileAlignmentAt, 256); },
       "its alignments are not a program's"},
      {"no sections", [&](std::string* d) { pe::Put16(*d, file_header + pe::FileHeader::kSectionCountAt, 0); }, "its section table is damaged"},
      {"signed", [&](std::string* d) { pe::Put32(*d, l.DirectoryAt(pe::kSecurityDirectory), 0x1000); }, "it is signed"},
      {"a byte appended", [](std::string* d) { d->push_back('\0'); }, "it has data beyond its last section"},
      {"the last section past the end",
       [&](std::string* d) {
         // Grows the last section by one whole alignment step, so its size stays a valid multiple
         // and the only thing wrong is that it ends beyond the file.
         pe::Put32(*d, last + pe::SectionHeader::kRawSizeAt, l.section_headers.back().raw_size + l.header.file_alignment);
       },
       "a section lies past the end of the file"},
      {"the resource section renamed", [&](std::string* d) { (*d)[rsrc + pe::SectionHeader::kNameAt + 4] = 'x'; }, "it has no resource section"},
      {"another table after the resources",
       [&](std::string* d) { pe::Put32(*d, l.DirectoryAt(1), resource_address + 16); },  // the imports
       "a table other than the relocations lies after its resources"},
      {"a root directory of 65535 entries",
       [&](std::string* d) {
         // The count sits in the 16-byte header of the root directory. A reader that trusted 65535
         // entries of 8 bytes would run over half a megabyte past that header.
         pe::Put16(*d, resource_section.raw_offset + pe::ResourceDirectory::kIdCountAt, 0xFFFF);
       },
       "its resources are damaged: a resource directory claims more entries than the section holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string changed = stub;
    c.change(&changed);
    PeLayout read;
    const std::string fault = ReadPeResources(changed, &read, &resources);
    // Looks for the telling part of the message rather than the whole, and prints the full fault
    // when it is not found.
    EXPECT_NE(fault.find(c.told), std::string::npos) << fault;
  }
}
#endif

}  // namespace

// --- packmaker as its user runs it: what it reads and what it writes ---

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Every file below a folder with its bytes, links as what they name.
std::map<std::string, std::string> FolderState(const std::string& dir) {
  // Used to compare a folder before and after a run. Names are relative to `dir` and start with
  // '/'. Contents and link targets are recorded; times and permissions are not, so a file
  // rewritten with the same bytes counts as unchanged.
  std::map<std::string, std::string> state;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().string().substr(dir.size());
    // Links have to be asked about first, since is_regular_file() follows them: a link to a file
    // would otherwise be recorded as the file's bytes, and its replacement by a real copy would go
    // unnoticed.
    if (e.is_symlink())
      state[name] = "-> " + fs::read_symlink(e.path()).string();
    else
      state[name] = e.is_regular_file() ? ReadFile(e.path().string()) : "(folder)";
  }
  return state;
}

// A folder with a good pack in pack/ (the Velmorine sheet as sheet.bmp),
// where packmaker runs.
class PackmakerRun : public ::testing::Test {
 protected:
  // Also called by a test in the middle of its run to put the good pack back, so it must work on a
  // folder that is already filled: create_directory accepts one that exists, and the two files are
  // written anew.
  void SetUp() override {
    // Stops before anything is written if no temporary folder could be made; with an empty path
    // the names below would start at the root.
    ASSERT_FALSE(dir_.Path().empty());
    fs::create_directory(dir_.Path() + "/pack");
    dir_.Write("pack/pack.ini", Ini("9", "Frostmere", "\xD0\xA4", "sheet.bmp"));
    dir_.Write("pack/sheet.bmp", VelmorineBmp());
  }
  std::string At(const std::string& name) const { return dir_.Path() + "/" + name; }
  // Runs the tool with the temporary folder as its working directory, so tests pass short relative
  // names and the messages repeat them as given. The limit turns a tool that hangs into a failed
  // test.
  ToolRun Run(std::vector<std::string> args, seconds limit = seconds(60)) {
    args.insert(args.begin(), PACKMAKER_PATH);
    return RunTool(args, dir_.Path(), limit);
  }
  TempDir dir_;
};

// A FIFO blocks open() until a writer comes, a device never ends: each is
// refused by what it is before it is opened, in every place a file is read.
TEST_F(PackmakerRun, WhatIsNoFileIsRefusedBeforeItIsOpened) {
  // One place where packmaker reads a file. An empty `description` keeps the good pack.ini; the
  // --sheet place needs its own, because that option goes with a generated:<style> sheet.
  struct Place {
    const char* what;
    const char* name;  // replaced by the thing
    const char* told_as;  // how the refusal names it
    std::vector<std::string> args;
    std::string description;  // pack.ini, when not the good one
  };
  // The picture is named through its line in pack.ini, since that is where its author would look;
  // the other files are told by the name they were given.
  const Place places[] = {
      {"pack.ini", "pack/pack.ini", "pack/pack.ini", {"pack", "-o", "out.exe"}, ""},
      {"the Sheet picture", "pack/sheet.bmp", "pack/pack.ini:5: Sheet: sheet.bmp", {"pack", "-o", "out.exe"}, ""},
      {"--stub", "st.exe", "st.exe", {"pack", "--stub", "st.exe", "-o", "out.exe"}, ""},
      {"--sheet", "sheet.dib", "sheet.dib", {"pack", "--sheet", "sheet.dib", "-o", "out.exe"},
       Ini("9", "Frostmere", "\xD0\xA4", "generated:frost")},
  };
  struct Thing {
    const char* what;
    std::function<bool(const std::string&)> make;
    const char* told;
  };
  // The two devices go wrong in opposite ways if read: /dev/zero gives bytes without end, while
  // /dev/null gives none and would pass for an empty file.
  const Thing things[] = {
      {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; },
       "it is a FIFO (a named pipe), not a file"},
      {"a link to /dev/zero", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; },
       "it is a device, not a file"},
      {"/dev/null's link", [](const std::string& p) { return symlink("/dev/null", p.c_str()) == 0; },
       "it is a device, not a file"},
      {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, "it is a folder, not a file"},
  };
  for (const Place& place : places)
    for (const Thing& thing : things) {
      SCOPED_TRACE(std::string(thing.what) + " as " + place.what);
      // A folder named as the picture is the description's to refuse.
      if (place.name == std::string("pack/sheet.bmp") && thing.what == std::string("a folder")) continue;
      if (!place.description.empty()) dir_.Write("pack/pack.ini", place.description);
      // The good file has to go first, as mkfifo, symlink and mkdir all fail on a name that is
      // taken. For places with no file yet this does nothing.
      fs::remove(At(place.name));
      ASSERT_TRUE(thing.make(At(place.name)));
      const ToolRun run = Run(place.args, seconds(30));
      // Stops the test at once, because the status and messages of a run that was cut off say
      // nothing.
      ASSERT_FALSE(run.timed_out) << "packmaker still runs after 30 s: it waits on " << thing.what << " as "
                                  << place.what;
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find(std::string(place.told_as) + ": " + thing.told), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(At("out.exe")));
      // Must come before SetUp: removing takes away the link or FIFO itself, whereas writing the
      // good file over it could go through to the device or wait for a reader.
      fs::remove(At(place.name));
      // Puts the good description and picture back for the next pair.
      SetUp();
    }
}

// The outputs are checked before the inputs, so an author does not wait for a pack to be built and
// then learn that it cannot be written.
TEST_F(PackmakerRun, AnOutputThatCannotBeAFileIsToldBeforeAnythingIsMade) {
  fs::create_directory(At("out"));
  // Comparing the whole error text shows the order: if this description were looked at first, or
  // as well, its faults would be in the text too.
  dir_.Write("pack/pack.ini", "[Pack]\nNumber=0\n");  // refused too, but later
  ToolRun run = Run({"pack", "-o", "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "out: it is a folder, not a file (-d names the folder to write into)\n");
  run = Run({"pack", "-o", "x.exe", "--sheet-out", "out"});
  EXPECT_EQ(run.status, 1);
  // The same fault as above, without the hint about -d, which concerns the installer and not the
  // sheet.
  EXPECT_EQ(run.err, "out: it is a folder, not a file\n");
  run = Run({"pack", "-d", "nowhere"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nowhere: no such folder\n");
  // Nothing may have been written inside the folder that was wrongly named as a file.
  EXPECT_TRUE(fs::is_empty(At("out")));
}

#ifdef PACKMAKER_STUB_FILE
// An output that is one of the inputs, however it is named, would replace
// it: refused, and nothing changes.
TEST_F(PackmakerRun, AnOutputThatIsAnInputIsRefusedAndNothingChanges) {
  dir_.Write("st.exe", ReadFile(PACKMAKER_STUB_FILE));
  fs::create_directory(At("out"));
  // -d picks the file's name from the title, here Frostmere followed by Setup.exe, so that file is
  // planted as the setup program to let the derived name collide with it.
  dir_.Write("out/FrostmereSetup.exe", ReadFile(PACKMAKER_STUB_FILE));
  // The link's target is relative to the folder the link is in, so it finds st.exe beside it.
  ASSERT_EQ(symlink("st.exe", At("link.exe").c_str()), 0);
  // A hard link: a second name for the same file, with nothing in the path to show it. Comparing
  // names, even resolved ones, would miss it.
  ASSERT_EQ(link(At("pack/sheet.bmp").c_str(), At("second.bmp").c_str()), 0);
  const std::vector<std::string> stub = {"--stub", "st.exe"};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* told;
  };
  // The same file is reached by its own name, through . and .., by a second name and through a
  // link. The last case differs: new.exe does not exist yet, so there is no file to compare and
  // the two outputs must be recognised as one name written in two ways.
  const Case cases[] = {
      {"-o the description", {"pack", "-o", "pack/pack.ini"}, "pack/pack.ini: it is the same file as pack/pack.ini,"},
      {"-o the picture through . and ..", {"pack", "-o", "pack/./../pack/sheet.bmp"},
       "pack/./../pack/sheet.bmp: it is the same file as pack/sheet.bmp, which packmaker reads"},
      {"-o the picture's second name", {"pack", "-o", "second.bmp"}, "second.bmp: it is the same file as pack/sheet.bmp"},
      {"-o the setup program", {"pack", "--stub", "st.exe", "-o", "st.exe"}, "st.exe: it is the same file as st.exe"},
      {"-o a link to the setup program", {"pack", "--stub", "st.exe", "-o", "link.exe"},
       "link.exe: it is the same file as st.exe"},
      {"-d's file the setup program", {"pack", "--stub", "out/FrostmereSetup.exe", "-d", "out"},
       "out/FrostmereSetup.exe: it is the same file as out/FrostmereSetup.exe"},
      {"--sheet-out the description", {"pack", "--stub", "st.exe", "-o", "new.exe", "--sheet-out", "pack/pack.ini"},
       "pack/pack.ini: it is the same file as pack/pack.ini"},
      {"--sheet-out the installer", {"pack", "--stub", "st.exe", "-o", "new.exe", "--sheet-out", "./new.exe"},
       "./new.exe: it is the installer's own name, new.exe"},
  };
  const std::map<std::string, std::string> before = FolderState(dir_.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    // Compared after each case, so damage is blamed on the case that did it and not on a later
    // one.
    EXPECT_TRUE(FolderState(dir_.Path()) == before);
  }
}

// When one output cannot be written, none is: not the installer, not a
// temporary file; an old file of the same name stays as it was.
TEST_F(PackmakerRun, OutputsAreAllOrNone) {
  dir_.Write("st.exe", ReadFile(PACKMAKER_STUB_FILE));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* told;
  };
  // The output that cannot be written is once the sheet and once the installer, so that neither
  // order of writing can leave the good one behind.
  const Case cases[] = {
      {"--sheet-out in no folder", {"pack", "--stub", "st.exe", "-o", "new.exe", "--sheet-out", "gone/sheet.dib"},
       "gone/sheet.dib: cannot be written (No such file or directory)"},
      {"-o in no folder", {"pack", "--stub", "st.exe", "-o", "gone/new.exe", "--sheet-out", "sheet.dib"},
       "gone/new.exe: cannot be written (No such file or directory)"},
  };
  // The round without old files has to come first: it starts from a folder without either output
  // and, if it passes, leaves it so for the second round.
  for (bool old : {false, true}) {
    if (old) dir_.Write("new.exe", "the old installer"), dir_.Write("sheet.dib", "the old sheet");
    // Taken after the old files are written, so in the second round it holds their contents and
    // they must come through unchanged.
    const std::map<std::string, std::string> before = FolderState(dir_.Path());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (old ? ", over old files" : ""));
      const ToolRun run = Run(c.args);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, std::string(c.told) + "\n");
      EXPECT_TRUE(FolderState(dir_.Path()) == before);
    }
  }
  // Both written, and nothing else.
  const ToolRun run = Run({"pack", "--stub", "st.exe", "-o", "new.exe", "--sheet-out", "sheet.dib"});
  // The old files from the second round are still there, so this run also shows that a good run
  // replaces them.
  ASSERT_EQ(run.status, 0) << run.err;
  // Standard output names the installer alone, not the sheet.
  EXPECT_EQ(run.out, "new.exe\n");
  EXPECT_EQ(ReadFile(At("sheet.dib")).size(), kSheetResourceSize);
  const std::string made = ReadFile(At("new.exe"));
  EXPECT_EQ(CheckPackImage(reinterpret_cast<const uint8_t*>(made.data()), made.size()), "");
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_.Path())) names.push_back(e.path().filename());
  // A directory iterator gives names in no set order, so they are sorted before the comparison.
  std::sort(names.begin(), names.end());
  // The exact list, so a temporary file left behind would fail the test.
  EXPECT_EQ(names, (std::vector<std::string>{"new.exe", "pack", "sheet.dib", "st.exe"}));
}

// The temporary name never outgrows the output's: a name of 255 bytes,
// the most a folder takes, is written.
TEST_F(PackmakerRun, TheLongestNameAFolderTakesIsWritten) {
  dir_.Write("st.exe", ReadFile(PACKMAKER_STUB_FILE));
  // 251 + 4 = 255 bytes. A temporary name made by adding even one character to this would be
  // refused by the file system.
  const std::string longest = std::string(251, 'n') + ".exe";
  const ToolRun run = Run({"pack", "--stub", "st.exe", "-o", longest});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string made = ReadFile(At(longest));
  EXPECT_EQ(CheckPackImage(reinterpret_cast<const uint8_t*>(made.data()), made.size()), "");
}

// Two packmakers writing one file at once: each writes a file of its own
// and moves it there, so neither fails and the file is one of theirs,
// whole.
TEST_F(PackmakerRun, TwoAtOnceNeverCollide) {
  dir_.Write("st.exe", ReadFile(PACKMAKER_STUB_FILE));
  fs::create_directory(At("other"));
  // The other pack differs in its number alone, which is enough to make the two installers differ.
  dir_.Write("other/pack.ini", Ini("10", "Frostmere", "\xD0\xA4", "sheet.bmp"));
  dir_.Write("other/sheet.bmp", VelmorineBmp());
  // Each pack is built by itself first for reference. This relies on the same inputs giving the
  // same bytes every time; otherwise a whole file from the race could match neither.
  ASSERT_EQ(Run({"pack", "--stub", "st.exe", "-o", "a.exe"}).status, 0);
  ASSERT_EQ(Run({"other", "--stub", "st.exe", "-o", "b.exe"}).status, 0);
  const std::string a = ReadFile(At("a.exe")), b = ReadFile(At("b.exe"));
  // Were the two alike, the check in the loop could not tell a mixed file from a good one.
  ASSERT_NE(a, b);

  // As many pairs as 40 s allow, up to 200.
  const auto give_up = std::chrono::steady_clock::now() + seconds(40);
  int pairs = 0;
  for (; pairs < 200 && std::chrono::steady_clock::now() < give_up; ++pairs) {
    // Both processes are created before either is waited for, which lets their runs overlap;
    // running them one after the other would test nothing.
    ToolProcess first({PACKMAKER_PATH, "pack", "--stub", "st.exe", "-o", "same.exe"}, dir_.Path());
    ToolProcess second({PACKMAKER_PATH, "other", "--stub", "st.exe", "-o", "same.exe"}, dir_.Path());
    const ToolRun one = first.Finish(seconds(30)), two = second.Finish(seconds(30));
    ASSERT_EQ(one.status, 0) << "pair " << pairs << ": " << one.err;
    ASSERT_EQ(two.status, 0) << "pair " << pairs << ": " << two.err;
    const std::string same = ReadFile(At("same.exe"));
    // A file that mixed the two runs, or was cut short, would equal neither reference.
    ASSERT_TRUE(same == a || same == b) << "pair " << pairs << ": a file of neither run's bytes";
  }
  // On a very slow machine the time could run out after a few pairs, and a pass would then say
  // little about collisions.
  EXPECT_GE(pairs, 20) << "too few pairs ran in the time";
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_.Path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.exe", "b.exe", "other", "pack", "same.exe", "st.exe"}));
}
#endif

// A move that fails after another succeeded puts the earlier one back: the
// old file where there was one, nothing where there was none.
TEST(PackmakerOutputs, AFailedMovePutsBackTheOnesMovedBeforeIt) {
  // With an old file the undo has to restore it; without one it has to delete the new file. These
  // are different ways back, so both are tried.
  for (bool old : {true, false}) {
    SCOPED_TRACE(old ? "over an old file" : "a new file");
    TempDir dir;
    if (old) dir.Write("a.exe", "old");
    // A file cannot be moved over a folder, though it can be made beside it.
    fs::create_directory(dir.Path() + "/b");
    // The file inside gives the folder contents to lose, so the comparison at the end also shows
    // that the folder was not emptied or replaced.
    dir.Write("b/kept", "kept");
    const std::map<std::string, std::string> before = FolderState(dir.Path());
    const std::string new_a = "new a", new_b = "new b";
    OutputSet outputs;
    outputs.Add(dir.Path() + "/a.exe", new_a, true);
    // Added after a.exe, so that the first move has already succeeded when this one fails.
    outputs.Add(dir.Path() + "/b", new_b, false);
    std::string fault;
    EXPECT_FALSE(outputs.Put(&fault));
    // The fault must start with this text; what follows the bracket is the system's reason, which
    // is not fixed here.
    EXPECT_EQ(fault.find(dir.Path() + "/b: cannot be put in place ("), 0u) << fault;
    // Covers a.exe, the folder with its file, and any temporary file made beside the outputs.
    EXPECT_TRUE(FolderState(dir.Path()) == before);
  }
}

}  // namespace
