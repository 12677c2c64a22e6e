// packcheck: a good pack image passes; each hand-broken copy (a few bytes
// changed) is refused with the message that names its fault; so is each
// damaged certificate table of a signed one; the command line prints one
// line per file and exits 0, 1 or 2.
#include "tools/packcheck/pack_file.h"
#include "tools/pe/card_sheet.h"
#include "tools/pe/pack_image.h"
#include "tools/packcheck/signature_table.h"

#include "tests/common/pack_image_builder.h"
#include "tests/host/temp_dir.h"
#include "tests/host/tool_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the real card sheet once and keeps it for all tests. A file that cannot be opened gives an
// empty vector, which the size check in the first test reports.
const Bytes& Sheet() {
  static const Bytes sheet = [] {
    std::ifstream in(std::string(VELMORINE_SOURCE_DIR) + "/ui/art/pack.dib", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return sheet;
}

// Returns the fault found in an image held in memory, or an empty string if it passes.
std::string Check(const Bytes& d) { return CheckPackImage(d.data(), d.size()); }

// Sheet offsets, from the start of the sheet.
constexpr size_t kColourTable = pe::BitmapInfoHeader::kSize;
// The colour table has 4 bytes per colour, so the pixels start at 40 + 4 * 256 = 1064. With 640 *
// 384 = 245760 bytes of pixels and 14 trailing bytes the sheet comes to 246838, the number in the
// messages below.
constexpr size_t kPixels = kColourTable + 4 * sheet::kColours;
// Takes y from the top, but the rows are stored bottom-up, so the top row comes last: PixelAt(0,
// 0) is 1064 + 383 * 640 = 246184. Each row of 639 pixels takes 640 bytes, as rows are padded to a
// multiple of 4.
size_t PixelAt(int x, int y) { return kPixels + static_cast<size_t>(sheet::kHeight - 1 - y) * sheet::kStride + x; }

// Paints one cell of the 9 x 4 grid with a single colour index. Rows and columns count from 0 at
// the top left; cell 0, 0 covers x 0 to 70 and y 0 to 95. The writes go to the image's own copy of
// the sheet, at im.sheet.
void FillCell(PackImage& im, int row, int column, uint8_t index) {
  for (int y = row * sheet::kCellHeight; y < (row + 1) * sheet::kCellHeight; ++y)
    for (int x = column * sheet::kCellWidth; x < (column + 1) * sheet::kCellWidth; ++x) im.bytes[im.sheet + PixelAt(x, y)] = index;
}

TEST(PackCheck, TheSheetAndAnImageCarryingItPass) {
  // Must come first and must stop the test: the iterators further down step back from the end of
  // the sheet and would be invalid on an empty one.
  ASSERT_EQ(Sheet().size(), sheet::kResourceSize);
  EXPECT_EQ(CheckCardSheet(Sheet().data(), Sheet().size()), "");
  EXPECT_EQ(Check(BuildPackImage(Sheet()).bytes), "");
  // The 14 bytes after the rows are optional.
  Bytes bare(Sheet().begin(), Sheet().end() - sheet::kTrailer);
  EXPECT_EQ(CheckCardSheet(bare.data(), bare.size()), "");
}

// One way to break an image: `what` labels the failure output, and `change` edits a freshly built
// image in place.
struct Broken {
  const char* what;
  std::function<void(PackImage&)> change;
  const char* message;  // the whole message, or its start when it ends in "..."
};

// Each case starts from a sound image and changes as little as its fault needs, so the message
// shows which check caught it. Where a change would also trip an earlier check, the case adjusts
// the other fields too, as the one with 250 colours does with the data size.
TEST(PackCheck, EachBrokenCopyIsRefusedWithItsFault) {
  // The members of im are byte offsets into im.bytes, while the pe constants ending in At are
  // offsets within their own structure, so the two are added. In resource entries the top bit,
  // 0x80000000, marks a name or a subdirectory, and the rest is an offset from im.tree. The case
  // cut to 201744 bytes shows where the sheet lies: 201744 - 200000 = 1744, and 1744 + 246824 =
  // 248568 is the length it needs.
  const std::vector<Broken> cases = {
      {"empty file", [](PackImage& im) { im.bytes.clear(); }, "the file is empty"},
      {"no MZ", [](PackImage& im) { im.bytes[0] = 'Z'; }, "not a Windows program (no MZ header)"},
      {"tiny file", [](PackImage& im) { im.bytes.resize(20); }, "not a Windows program (no MZ header)"},
      {"PE offset past the end", [](PackImage& im) { pe::Put32(im.bytes, pe::DosHeader::kNtOffsetAt, 0xFFFFFFF0u); },
       "not a Windows program: its PE header offset (4294967280) lies past the end of the file"},
      {"no PE signature", [](PackImage& im) { im.bytes[im.pe + 1] = 'X'; },
       "not a 32-bit Windows program (no PE signature)"},
      // The 64-bit header's data directory lies further on: here it is empty.
      {"64-bit magic on a 32-bit header", [](PackImage& im) { pe::Put16(im.bytes, im.optional, 0x20B); },
       "the image has no resource directory, so no card sheet"},
      {"odd magic", [](PackImage& im) { pe::Put16(im.bytes, im.optional, 0x107); },
       "not a 32-bit PE image (optional header magic 0x107)"},
      {"two directory entries", [](PackImage& im) { pe::Put32(im.bytes, im.optional + pe::OptionalHeader::kDirectoryCount32At, 2); },
       "the image has no resource directory, so no card sheet"},
      // The section table then starts inside the data directory, whose
      // entry 2 reads as a section over the file's start.
      {"short optional header", [](PackImage& im) { pe::Put16(im.bytes, im.file_header + pe::FileHeader::kOptionalSizeAt, 100); },
       "no bitmap resources: the card sheet must be a bitmap resource named PACK"},
      {"resource address 0", [](PackImage& im) { pe::Put32(im.bytes, im.resource_entry, 0); },
       "the image has no resources, so no card sheet"},
      {"cut short", [](PackImage& im) { im.bytes.resize(im.bytes.size() - 5000); },
       "the file is cut short: it has ..."},
      // The loader adds address and raw size in 32 bits.
      {"section raw size wraps", [](PackImage& im) { pe::Put32(im.bytes, im.section + pe::SectionHeader::kRawSizeAt, 0xFFFFFFFFu); },
       "the resource directory (address 0x1000) lies in no section of the file"},
      {"resource directory of 1 byte", [](PackImage& im) { pe::Put32(im.bytes, im.resource_entry + pe::DataDirectory::kSizeAt, 1); },
       "the resource directory's size is 1 bytes, less than its root's 16: the loader reads no resources"},
      // Below SizeOfHeaders an address is read as a file offset.
      {"SizeOfHeaders at the file's end",
       [](PackImage& im) { pe::Put32(im.bytes, im.optional + pe::OptionalHeader::kHeadersSizeAt, static_cast<uint32_t>(im.bytes.size())); },
       "no bitmap resources: the card sheet must be a bitmap resource named PACK (the resources' address 0x1000 lies "
       "below SizeOfHeaders, 0x3cc00, so the loader reads them at that file offset)"},
      // The first section in the table that spans an address is where the
      // loader reads it.
      {"another section's raw data over the resources",
       [](PackImage& im) {
         // Two headers now count: the slot after the original header gets a copy of it, and the
         // first slot is then rewritten to lie over the resources.
         pe::Put16(im.bytes, im.file_header + pe::FileHeader::kSectionCountAt, 2);
         // Copied before the first header is edited; done later, the copy would carry the edits
         // and no header would describe the real section.
         std::copy_n(im.bytes.begin() + im.section, pe::SectionHeader::kSize, im.bytes.begin() + im.section + pe::SectionHeader::kSize);
         // The first section now spans the addresses 0 to 0x4000, read from file offset 0. The
         // resources' address 0x1000 therefore leads to file offset 0x1000, where other bytes lie.
         pe::Put32(im.bytes, im.section + pe::SectionHeader::kVirtualAddressAt, 0);
         pe::Put32(im.bytes, im.section + pe::SectionHeader::kRawSizeAt, 0x4000);
         pe::Put32(im.bytes, im.section + pe::SectionHeader::kRawOffsetAt, 0);
       },
       "no bitmap resources: the card sheet must be a bitmap resource named PACK"},
      {"root counts its entry as named", [](PackImage& im) { pe::Put16(im.bytes, im.tree + pe::ResourceDirectory::kNamedCountAt, 1); },
       "the resource directory is damaged: the bitmaps' entry is there, but the loader's search does not find it (the "
       "entries are out of order, or miscounted)"},
      {"PACK counted as an id", [](PackImage& im) { pe::Put16(im.bytes, im.names + pe::ResourceDirectory::kNamedCountAt, 1); pe::Put16(im.bytes, im.names + pe::ResourceDirectory::kIdCountAt, 1); },
       "the resource directory is damaged: PACK's entry is there, but the loader's search does not find it (the "
       "entries are out of order, or miscounted)"},
      // FRIEZE renamed ZZZZZZ now sorts after PACK, but stays first.
      {"names out of order",
       [](PackImage& im) {
         // FRIEZE's name stands right before PACK's and takes 14 bytes: a 2-byte length and 6
         // characters of 2 bytes.
         const size_t frieze = im.pack_name - 14;
         // Skips the 2-byte length, which stays 6, and overwrites each UTF-16 character.
         for (int i = 0; i < 6; ++i) pe::Put16(im.bytes, frieze + 2 + 2 * i, 'Z');
       },
       "the resource directory is damaged: PACK's entry is there, but the loader's search does not find it (the "
       "entries are out of order, or miscounted)"},
      {"resources outside the section", [](PackImage& im) { pe::Put32(im.bytes, im.resource_entry, 0x90000); },
       "the resource directory (address 0x90000) lies in no section of the file"},
      {"root claims 65535 entries", [](PackImage& im) { pe::Put16(im.bytes, im.tree + pe::ResourceDirectory::kIdCountAt, 0xFFFF); },
       "the resource directory is damaged: a directory claims 65535 entries, more than the file holds"},
      {"names claim 131070 entries", [](PackImage& im) { pe::Put16(im.bytes, im.names + pe::ResourceDirectory::kNamedCountAt, 0xFFFF); pe::Put16(im.bytes, im.names + pe::ResourceDirectory::kIdCountAt, 0xFFFF); },
       "the resource directory is damaged: a directory claims 131070 entries, more than the file holds"},
      {"directory offset past the end", [](PackImage& im) { pe::Put32(im.bytes, im.type_entry + pe::ResourceEntry::kTargetAt, 0xFFFFFFF8u); },
       "the resource directory is damaged: a directory lies past the end of the file"},
      {"no bitmaps", [](PackImage& im) { pe::Put32(im.bytes, im.type_entry, 3); },
       "no bitmap resources: the card sheet must be a bitmap resource named PACK"},
      {"type entry loops to the root", [](PackImage& im) { pe::Put32(im.bytes, im.type_entry + pe::ResourceEntry::kTargetAt, 0x80000000u); },
       "the resource directory is damaged: it loops back on itself"},
      {"name entry loops to its directory",
       [](PackImage& im) { pe::Put32(im.bytes, im.pack_entry + pe::ResourceEntry::kTargetAt, 0x80000000u | static_cast<uint32_t>(im.names - im.tree)); },
       "the resource directory is damaged: it loops back on itself"},
      {"type entry to data", [](PackImage& im) { pe::Put32(im.bytes, im.type_entry + pe::ResourceEntry::kTargetAt, 0x18); },
       "the resource directory is damaged: a data entry where a directory belongs"},
      {"PACK renamed", [](PackImage& im) { im.bytes[im.pack_name + pe::kNameLengthSize + 2 * 3] = 'X'; },
       "no bitmap named PACK (the bitmaps here: FRIEZE, PACX)"},
      {"PACK lower case", [](PackImage& im) { im.bytes[im.pack_name + pe::kNameLengthSize] = 'p'; },
       "no bitmap named PACK (the bitmaps here: FRIEZE, pACK)"},
      {"PACK by number", [](PackImage& im) { pe::Put32(im.bytes, im.pack_entry, 101); },
       "no bitmap named PACK (the bitmaps here: FRIEZE, #101)"},
      {"name past the end", [](PackImage& im) { pe::Put32(im.bytes, im.pack_entry, 0xFFFFFFFFu); },
       "the resource directory is damaged: a resource name lies past the end of the file"},
      // Past the file's end, to the end of its last page, a loader reads zeros.
      {"name running past the end",
       [](PackImage& im) {
         // The last two bytes of the file become the name's length field, so it claims 0x7FFF
         // characters and not one of them lies in the file.
         const size_t last = im.bytes.size() - 2;
         pe::Put16(im.bytes, last, 0x7FFF);
         // The top bit says that the entry has a name; the other bits are the name's offset from
         // the start of the tree.
         pe::Put32(im.bytes, im.pack_entry, 0x80000000u | static_cast<uint32_t>(last - im.tree));
       },
       "the resource directory is damaged: a resource name lies past the end of the file"},
      {"no languages", [](PackImage& im) { pe::Put16(im.bytes, im.languages + pe::ResourceDirectory::kIdCountAt, 0); },
       "the bitmap PACK has no data in any language"},
      {"language entry to a directory", [](PackImage& im) { pe::Put32(im.bytes, im.language_entry + pe::ResourceEntry::kTargetAt, 0x80000000u); },
       "the resource directory is damaged: a directory where the PACK bitmap's data belongs"},
      {"data entry past the end", [](PackImage& im) { pe::Put32(im.bytes, im.language_entry + pe::ResourceEntry::kTargetAt, 0x7FFFFFF0u); },
       "the resource directory is damaged: the PACK bitmap's entry lies past the end of the file"},
      {"data address outside", [](PackImage& im) { pe::Put32(im.bytes, im.data_entry, 0x80000); },
       "the PACK bitmap's data (246838 bytes at address 0x80000) lies outside the file's sections"},
      {"data size 4 GiB", [](PackImage& im) { pe::Put32(im.bytes, im.data_entry + pe::ResourceDataEntry::kSizeAt, 0xFFFFFFFFu); },
       "the card sheet is 4294967295 bytes; with 256 colours it must be 246838 ..."},
      {"sheet's rows past the end", [](PackImage& im) { im.bytes.resize(im.sheet + 200000); },
       "the file is cut short: it has 201744 bytes, its card sheet needs 248568 (an incomplete download or copy?)"},
      {"data size 30", [](PackImage& im) { pe::Put32(im.bytes, im.data_entry + pe::ResourceDataEntry::kSizeAt, 30); },
       "the card sheet is 30 bytes, shorter than its 40-byte header"},
      {"core header", [](PackImage& im) { pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kHeaderSizeAt, 12); },
       "the card sheet's header is 12 bytes; it must be the 40-byte info header"},
      {"640 wide", [](PackImage& im) { pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kWidthAt, 640); },
       "the card sheet is 640 x 384 pixels; it must be 639 x 384 (9 x 4 cells of 71 x 96)"},
      {"negative width", [](PackImage& im) { pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kWidthAt, 0x80000000u); },
       "the card sheet is -2147483648 x 384 pixels; it must be 639 x 384 (9 x 4 cells of 71 x 96)"},
      {"top-down", [](PackImage& im) { pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kHeightAt, static_cast<uint32_t>(-384)); },
       "the card sheet is stored top-down (height -384); it must be stored bottom-up (height 384)"},
      {"two planes", [](PackImage& im) { pe::Put16(im.bytes, im.sheet + pe::BitmapInfoHeader::kPlanesAt, 2); },
       "the card sheet has 2 planes; it must have 1"},
      {"24 bits", [](PackImage& im) { pe::Put16(im.bytes, im.sheet + pe::BitmapInfoHeader::kBitCountAt, 24); },
       "the card sheet has 24 bits per pixel; it must have 8 (a 256-colour table)"},
      {"run-length", [](PackImage& im) { pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kCompressionAt, 1); },
       "the card sheet is compressed (compression 1); it must be uncompressed"},
      {"image size field", [](PackImage& im) { pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kImageSizeAt, 1000); },
       "the card sheet's image size field says 1000 bytes; 639 x 384 at 8 bits is 245760 (or 0)"},
      {"300 colours", [](PackImage& im) { pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kColoursUsedAt, 300); },
       "the card sheet's colour table claims 300 colours; 8 bits allow at most 256"},
      {"16 colours in a 256-colour sheet", [](PackImage& im) { pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kColoursUsedAt, 16); },
       "the card sheet is 246838 bytes; with 16 colours it must be 245878 (header, colour table, pixel rows and 14 "
       "trailing bytes)"},
      {"sheet one byte long", [](PackImage& im) { pe::Put32(im.bytes, im.data_entry + pe::ResourceDataEntry::kSizeAt, 246839); },
       "the card sheet is 246839 bytes; with 256 colours it must be 246838 (header, colour table, pixel rows and 14 "
       "trailing bytes)"},
      {"sheet cut short", [](PackImage& im) { pe::Put32(im.bytes, im.data_entry + pe::ResourceDataEntry::kSizeAt, 200000); },
       "the card sheet is cut short: 200000 bytes, but its header, 256 colours and pixel rows need 246824"},
      {"pixel beyond the table",
       [](PackImage& im) {
         // With 250 colours the table shrinks to 4 * 250 = 1000 bytes, so the pixel rows are now
         // expected 24 bytes earlier than before.
         pe::Put32(im.bytes, im.sheet + pe::BitmapInfoHeader::kColoursUsedAt, 250);
         // The size must follow the smaller table, or the size check would refuse the sheet before
         // any pixel is looked at: 40 + 1000 + 245760 = 246800, without the 14 optional bytes.
         pe::Put32(im.bytes, im.data_entry + pe::ResourceDataEntry::kSizeAt, kColourTable + 1000 + sheet::kPixelBytes);
         // The rows are stored bottom-up, so the last kStride bytes are the top row. Index 251 is
         // past 249, the last of the 250 colours.
         im.bytes[im.sheet + kColourTable + 1000 + sheet::kPixelBytes - sheet::kStride] = 251;  // top row, first pixel
       },
       "the pixel at 0, 0 uses colour 251, but the colour table has only 250 colours"},
      {"blank 7 of spades", [](PackImage& im) { FillCell(im, 0, 0, 7); },
       "blank cells (one colour throughout): the 7 of spades"},
      {"blank back and queen",
       [](PackImage& im) {
         // Rows and columns count from 0 here but from 1 in the message, so row 2 is reported as
         // row 3.
         FillCell(im, 2, 8, 0);
         // The columns run from the 7 upwards, so column 5 is the queen; row 3 holds the hearts.
         FillCell(im, 3, 5, 3);
       },
       "blank cells (one colour throughout): the card back in row 3, the queen of hearts"},
      {"eight blank cells",
       [](PackImage& im) {
         // Eight cells are more than the message lists: it names six of them and counts the other
         // 2.
         for (int c = 0; c < 8; ++c) FillCell(im, 1, c, 1);
       },
       "blank cells (one colour throughout): the 7 of clubs, the 8 of clubs, the 9 of clubs, the 10 of clubs, "
       "the jack of clubs, the queen of clubs and 2 more"},
      {"all blank",
       [](PackImage& im) {
         // All 36 cells, the card back's included: a wholly blank sheet gets a message of its own
         // instead of a list.
         for (int r = 0; r < 4; ++r)
           for (int c = 0; c < 9; ++c) FillCell(im, r, c, 0);
       },
       "the card sheet is blank: every cell is one colour throughout"},
  };
  TempDir dir;
  for (const Broken& b : cases) {
    SCOPED_TRACE(b.what);
    // Built anew for each case, as a change left over from the case before would hide or alter the
    // next fault.
    PackImage im = BuildPackImage(Sheet());
    b.change(im);
    // The verdict on the bytes in memory, kept so that the same bytes read from a file can be
    // compared with it.
    const std::string found = Check(im.bytes);
    // The file read where the checks look, not whole: the same verdict.
    EXPECT_EQ(CheckPackFile(dir.Write("copy.zpk", std::string(im.bytes.begin(), im.bytes.end()))), found);
    const std::string expected = b.message;
    // A message with "..." is compared in two parts, before and after the dots, which leaves out
    // text that the case does not pin.
    const size_t dots = expected.find("...");
    if (dots == std::string::npos) {
      EXPECT_EQ(found, expected);
    } else {
      EXPECT_EQ(found.substr(0, dots), expected.substr(0, dots)) << found;
      // The tail is as long as what follows the three dots, expected.size() - dots - 3. For a
      // message that ends in the dots this is 0, and two empty strings are compared.
      EXPECT_EQ(found.substr(found.size() - (expected.size() - dots - 3)), expected.substr(dots + 3)) << found;
    }
  }
}

// What the loader reads, though the kit writes it otherwise, passes: with
// a warning where a pack author should know.
TEST(PackCheck, WhatTheLoaderReadsPassesWithAWarningWhereItDiffers) {
  // Each change departs from what the builder writes but must still pass; an empty warning means
  // that the checks must stay silent as well.
  const struct {
    const char* what;
    std::function<void(PackImage&)> change;
    const char* warning;  // empty: none
  } cases[] = {
      {"US English", [](PackImage& im) { pe::Put32(im.bytes, im.language_entry, 0x409); },
       "the bitmap PACK is in language 0x0409, not neutral: the game reads it all the same (the kit writes it with "
       "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL)"},
      {"other machine", [](PackImage& im) { pe::Put16(im.bytes, im.file_header + pe::FileHeader::kMachineAt, 0x1C4); },
       "built for machine type 0x1c4, not 32-bit x86 (0x14c): the game reads its resources all the same"},
      {"section count past the table", [](PackImage& im) { pe::Put16(im.bytes, im.file_header + pe::FileHeader::kSectionCountAt, 0xFFFF); }, ""},
      {"virtual size shrunk", [](PackImage& im) { pe::Put32(im.bytes, im.section + pe::SectionHeader::kVirtualSizeAt, 0x100); }, ""},
      // Only the sheet's start must lie in the section's raw data.
      {"raw size shrunk below the sheet's end",
       [](PackImage& im) { pe::Put32(im.bytes, im.section + pe::SectionHeader::kRawSizeAt, static_cast<uint32_t>(im.sheet - im.tree + 1)); }, ""},
      {"unsorted ids past PACK's way", [](PackImage& im) { pe::Put16(im.bytes, im.languages + pe::ResourceDirectory::kIdCountAt, 1); }, ""},
      {"root counts more ids than it holds", [](PackImage& im) { pe::Put16(im.bytes, im.tree + pe::ResourceDirectory::kIdCountAt, 2); }, ""},
      // To the end of its last page a file reads as zeros: nothing reads
      // the sheet's last 14 bytes.
      {"sheet's trailer cut off", [](PackImage& im) { im.bytes.resize(im.sheet + Sheet().size() - 14); },
       "the card sheet's last 14 bytes lie past the end of the file: nothing reads them, but the file looks cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PackImage im = BuildPackImage(Sheet());
    c.change(im);
    // Made anew for each case, so that a warning cannot carry over into the next one.
    std::vector<std::string> warnings;
    EXPECT_EQ(CheckPackImage(im.bytes.data(), im.bytes.size(), &warnings), "");
    // Compares the whole list: a case with a warning must give that one and no second, a case
    // without must give none.
    EXPECT_EQ(warnings, std::string(c.warning).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.warning});
  }
}

// Same-coloured cells are blank even when their pixels use different table
// entries holding the same colour.
TEST(PackCheck, ACellIsBlankByColourNotByIndex) {
  PackImage im = BuildPackImage(Sheet());
  // Cell 0, 3 is the 10 of spades, as the columns start at the 7.
  FillCell(im, 0, 3, 1);
  // Copies the 4-byte table entry 1 over entry 2, so both indexes now stand for the same colour.
  for (int i = 0; i < 4; ++i) im.bytes[im.sheet + kColourTable + 4 * 2 + i] = im.bytes[im.sheet + kColourTable + 4 * 1 + i];
  // One pixel inside that cell, at x = 3 * 71 + 5 = 218, gets the other index. A check that
  // compared indexes would take the cell for a drawn one.
  im.bytes[im.sheet + PixelAt(3 * sheet::kCellWidth + 5, 7)] = 2;
  EXPECT_EQ(Check(im.bytes), "blank cells (one colour throughout): the 10 of spades");
}

// A signed image as a signing tool leaves it: the certificate table at the
// file's end, 8-byte aligned, each entry a WIN_CERTIFICATE holding one DER
// value (here a SEQUENCE of filler, as nothing here reads the signature).
struct SignedImage {
  // The image's bytes already include the appended table, so the table's size is bytes.size() -
  // table as long as no test has changed the length.
  PackImage image;
  size_t table = 0;  // file offset of the table
  size_t directory = 0;  // the security entry of the data directory
};

// Builds one entry with a DER length in two bytes, so der_content must stay below 65536. The
// revision and type default to the values that pass.
Bytes CertificateEntry(size_t der_content, uint16_t revision = pe::CertificateHeader::kRevision2,
                       uint16_t type = pe::CertificateHeader::kPkcsSignedData) {
  // 8 bytes of header and 4 of DER tag and length come before the content: der_content 1501 gives
  // an entry of 1513 bytes.
  Bytes entry(8 + 4 + der_content, 0x5A);
  // The length field counts the whole entry with its header, but not the padding added later.
  pe::CertificateHeader{static_cast<uint32_t>(entry.size()), revision, type}.Write(entry, 0);
  const size_t der = pe::CertificateHeader::kSize;
  // 0x30 is the tag of a SEQUENCE, and 0x82 says that the length follows in two bytes, high byte
  // first: 1501 is 0x05DD, so 0x05 and 0xDD.
  entry[der] = 0x30;
  entry[der + 1] = 0x82;
  entry[der + 2] = static_cast<uint8_t>(der_content >> 8);
  entry[der + 3] = static_cast<uint8_t>(der_content);
  return entry;
}

// The entries, each padded to 8 bytes but the last unless `pad_last`.
SignedImage Signed(const std::vector<Bytes>& entries, bool pad_last = true) {
  SignedImage s{BuildPackImage(Sheet())};
  Bytes& d = s.image.bytes;
  // Taken before anything is appended: the old end of the file becomes the start of the table. It
  // lies on an 8-byte boundary because the built image is 0x3cc00 bytes long.
  s.table = d.size();
  s.directory = s.image.DirectoryEntry(pe::kSecurityDirectory);
  for (size_t i = 0; i < entries.size(); ++i) {
    d.insert(d.end(), entries[i].begin(), entries[i].end());
    // Rounds the file's length up to a multiple of 8. As the table starts on such a boundary, its
    // entries do too: one of 1513 bytes takes up 1520.
    if (pad_last || i + 1 < entries.size()) d.resize((d.size() + 7) / 8 * 8, 0);
  }
  // For this directory entry alone the address field holds a file offset, not a virtual address,
  // because the table is never mapped into memory.
  pe::Put32(d, s.directory, static_cast<uint32_t>(s.table));
  // The size runs to the end of the file, so it includes the padding of the last entry if there is
  // any.
  pe::Put32(d, s.directory + pe::DataDirectory::kSizeAt, static_cast<uint32_t>(d.size() - s.table));
  return s;
}

// Only the fault text, for tests that need nothing else from the table.
std::string TableFault(const Bytes& d) { return ReadSignatureTable(d.data(), d.size()).fault; }

TEST(SignatureTable, SoundTablesAreReadWithTheirEntries) {
  // Each table differs in one point that is allowed: padding, its absence at the very end, a
  // second entry, or the short form of a DER length.
  const struct {
    const char* what;
    SignedImage image;
    uint32_t entries;
  } cases[] = {
      {"one signature, padded", Signed({CertificateEntry(1501)}), 1},
      {"one signature ending the file unpadded", Signed({CertificateEntry(1501)}, false), 1},
      {"two signatures", Signed({CertificateEntry(1501), CertificateEntry(300)}), 2},
      {"a short DER length", Signed({[] {
                               // Starts from an entry without content, only for its header; the
                               // DER bytes behind it are replaced below.
                               Bytes e = CertificateEntry(0);
                               // 8 bytes of header, a tag, a one-byte length and 100 bytes of
                               // content make 110.
                               e.resize(8 + 2 + 100, 0);
                               // The entry has grown since its header was written, so its length
                               // field must be set again.
                               pe::Put32(e, pe::CertificateHeader::kLengthAt, static_cast<uint32_t>(e.size()));
                               e[pe::CertificateHeader::kSize] = 0x30;
                               // A DER length below 128 stands in a single byte, without the 0x82
                               // in front.
                               e[pe::CertificateHeader::kSize + 1] = 100;
                               return e;
                             }()}),
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes& d = c.image.image.bytes;
    // The entry count is compared as well, since a reader that stopped after the first entry would
    // still report no fault.
    const SignatureTable t = ReadSignatureTable(d.data(), d.size());
    EXPECT_EQ(t.fault, "");
    EXPECT_EQ(t.state, SignatureTable::State::kSigned);
    EXPECT_EQ(t.entries, c.entries);
    // Signing leaves what the game reads as it was.
    EXPECT_EQ(Check(d), "");
  }
  const Bytes plain = BuildPackImage(Sheet()).bytes;
  EXPECT_EQ(ReadSignatureTable(plain.data(), plain.size()).state, SignatureTable::State::kUnsigned);
  // A hundred zero bytes have no MZ header. That must be told apart from an image that can be read
  // and is merely unsigned.
  const Bytes not_pe(100, 0);
  EXPECT_EQ(ReadSignatureTable(not_pe.data(), not_pe.size()).state, SignatureTable::State::kUnreadable);
}

TEST(SignatureTable, EachDamagedTableIsRefusedWithItsFault) {
  // Every fault of a table starts with these words; the cases give only what follows.
  const std::string damaged = "the signature's certificate table is damaged: ";
  // The expected text comes from a function because it contains offsets and sizes of the built
  // file; it is called after the change and so sees the changed image. In the case with the longer
  // DER value the high length byte goes from 0x05 to 0x06, which makes 0x06DD = 1757 bytes, more
  // than the 1505 left in an entry of 1513 after its 8-byte header.
  const struct {
    const char* what;
    std::function<void(SignedImage&)> change;
    std::function<std::string(const SignedImage&)> fault;
  } cases[] = {
      {"offset without a size", [](SignedImage& s) { pe::Put32(s.image.bytes, s.directory + pe::DataDirectory::kSizeAt, 0); },
       [](const SignedImage& s) { return "its directory entry is half empty (offset " + std::to_string(s.table) + ", 0 bytes)"; }},
      {"size without an offset", [](SignedImage& s) { pe::Put32(s.image.bytes, s.directory, 0); },
       [](const SignedImage& s) {
         // The size field was not touched, so it still equals the distance from the table to the
         // end of the file.
         return "its directory entry is half empty (offset 0, " + std::to_string(s.image.bytes.size() - s.table) + " bytes)";
       }},
      {"file cut short", [](SignedImage& s) { s.image.bytes.resize(s.image.bytes.size() - 8); },
       [](const SignedImage& s) {
         // The change has already removed 8 bytes while the directory still states the old size,
         // so they are added back here.
         return "it runs past the end of the file (" + std::to_string(s.image.bytes.size() + 8 - s.table) +
                " bytes at offset " + std::to_string(s.table) + ", the file has " + std::to_string(s.image.bytes.size()) +
                "): an incomplete download or copy?";
       }},
      {"size past the file's end", [](SignedImage& s) { pe::Put32(s.image.bytes, s.directory + pe::DataDirectory::kSizeAt, 0xFFFFFFF8u); },
       [](const SignedImage& s) {
         // 4294967288 is 0xFFFFFFF8. Added to the offset in 32 bits it would wrap round to just
         // before the table, so the sum has to be formed in a wider type for the fault to be seen.
         return "it runs past the end of the file (4294967288 bytes at offset " + std::to_string(s.table) +
                ", the file has " + std::to_string(s.image.bytes.size()) + "): an incomplete download or copy?";
       }},
      {"not 8-byte aligned",
       [](SignedImage& s) {
         // Four zero bytes push the table along, and the directory's offset follows. The table
         // still ends the file and still has its size, so its alignment is the only fault.
         s.image.bytes.insert(s.image.bytes.begin() + static_cast<long>(s.table), 4, 0);
         pe::Put32(s.image.bytes, s.directory, static_cast<uint32_t>(s.table + 4));
       },
       [](const SignedImage& s) { return "it starts at offset " + std::to_string(s.table + 4) + ", not on an 8-byte boundary"; }},
      {"inside the resource section",
       [](SignedImage& s) {
         // 0x100 is a multiple of 8, so the start stays aligned, and the size set below still
         // reaches the end of the file. Only the overlap with the image is left to find.
         const size_t at = s.table - 0x100;
         pe::Put32(s.image.bytes, s.directory, static_cast<uint32_t>(at));
         pe::Put32(s.image.bytes, s.directory + pe::DataDirectory::kSizeAt, static_cast<uint32_t>(s.image.bytes.size() - at));
       },
       [](const SignedImage& s) {
         return "it starts at offset " + std::to_string(s.table - 0x100) + ", inside the image, whose headers and "
                "sections end at " + std::to_string(s.table);
       }},
      {"bytes after it", [](SignedImage& s) { s.image.bytes.resize(s.image.bytes.size() + 16, 0); },
       [](const SignedImage&) { return std::string("16 bytes follow it; it must be the last thing in the file"); }},
      {"entry shorter than its header", [](SignedImage& s) { pe::Put32(s.image.bytes, s.table + pe::CertificateHeader::kLengthAt, 4); },
       [](const SignedImage&) { return std::string("entry 1 claims 4 bytes, less than its own 8-byte header"); }},
      {"entry longer than the table",
       [](SignedImage& s) { pe::Put32(s.image.bytes, s.table + pe::CertificateHeader::kLengthAt, static_cast<uint32_t>(s.image.bytes.size() - s.table + 1)); },
       [](const SignedImage& s) {
         // The change claimed one byte more than the table has: with the padded entry, 1521
         // against 1520.
         const size_t room = s.image.bytes.size() - s.table;
         return "entry 1 claims " + std::to_string(room + 1) + " bytes, but the table holds only " + std::to_string(room) +
                " from there";
       }},
      {"revision 1.0", [](SignedImage& s) { pe::Put16(s.image.bytes, s.table + pe::CertificateHeader::kRevisionAt, 0x0100); },
       [](const SignedImage&) { return std::string("entry 1 has revision 0x0100; Authenticode's is 0x0200"); }},
      {"an X.509 entry", [](SignedImage& s) { pe::Put16(s.image.bytes, s.table + pe::CertificateHeader::kTypeAt, 1); },
       [](const SignedImage&) { return std::string("entry 1 is of type 1, not a PKCS #7 signature (2)"); }},
      {"no DER sequence", [](SignedImage& s) { s.image.bytes[s.table + pe::CertificateHeader::kSize] = 0x31; },
       [](const SignedImage&) { return std::string("entry 1 does not hold a whole PKCS #7 signature (1505 bytes of room)"); }},
      {"DER longer than its entry", [](SignedImage& s) { s.image.bytes[s.table + pe::CertificateHeader::kSize + 2] = 0x06; },
       [](const SignedImage&) { return std::string("entry 1 does not hold a whole PKCS #7 signature (1505 bytes of room)"); }},
      {"a second entry cut off",
       [](SignedImage& s) {
         // Grows the file by 8 bytes, lets the table claim 4 of them, then cuts the other 4 off.
         // What follows the first entry is thus shorter than the 8-byte header of an entry.
         s.image.bytes.resize(s.image.bytes.size() + 8, 0);
         pe::Put32(s.image.bytes, s.image.bytes.size() - 8, 0);
         // Computed while the file is still 4 bytes too long, hence the - 4; after the cut below,
         // the table ends exactly with the file.
         pe::Put32(s.image.bytes, s.directory + pe::DataDirectory::kSizeAt, static_cast<uint32_t>(s.image.bytes.size() - 4 - s.table));
         s.image.bytes.resize(s.image.bytes.size() - 4);
       },
       [](const SignedImage&) { return std::string("entry 2 is cut off by the table's end"); }},
      {"a second entry of length zero",
       [](SignedImage& s) {
         // Room for a whole header, all zeros: the second entry can be read and claims a length of
         // 0. A reader that moved on by that length would never get past it.
         s.image.bytes.resize(s.image.bytes.size() + 8, 0);
         pe::Put32(s.image.bytes, s.directory + pe::DataDirectory::kSizeAt, static_cast<uint32_t>(s.image.bytes.size() - s.table));
       },
       [](const SignedImage&) { return std::string("entry 2 claims 0 bytes, less than its own 8-byte header"); }},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SignedImage s = Signed({CertificateEntry(1501)});
    // The table must be sound before the change, or the fault below could have come from the way
    // it was built.
    ASSERT_EQ(TableFault(s.image.bytes), "");
    c.change(s);
    const SignatureTable t = ReadSignatureTable(s.image.bytes.data(), s.image.bytes.size());
    EXPECT_EQ(t.state, SignatureTable::State::kDamaged);
    EXPECT_EQ(t.fault, damaged + c.fault(s));
    SignatureTable read;
    // The check of the file must report the same fault although the card sheet itself is sound,
    // and must hand out the table's state through its last argument.
    EXPECT_EQ(CheckPackFile(dir.Write("copy.zpk", std::string(s.image.bytes.begin(), s.image.bytes.end())), nullptr,
                            nullptr, &read),
              t.fault);
    EXPECT_EQ(read.state, SignatureTable::State::kDamaged);
  }
}

// Runs the tool in `dir` (or here) on the arguments, which are split at
// spaces, with a time limit.
ToolRun RunPackcheck(const std::string& args, const std::string& dir = ".") {
  return RunToolOnWords(PACKCHECK_PATH, args, dir);
}

TEST(PackCheckCommand, OneLinePerFileAndTheExitCodeOfTheWorst) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const Bytes good = BuildPackImage(Sheet()).bytes;
  PackImage broken = BuildPackImage(Sheet());
  // Byte 8 of the name is the third letter after "PA": 2 bytes of length and 3 characters of 2
  // bytes come before it, so PACK becomes PACX.
  broken.bytes[broken.pack_name + 8] = 'X';
  PackImage russian = BuildPackImage(Sheet());
  // 0x419 is the language id for Russian. The image still passes, but with a warning.
  pe::Put32(russian.bytes, russian.language_entry, 0x419);
  const std::string good_path = dir.Write("Good.zpk", std::string(good.begin(), good.end()));
  const std::string broken_path = dir.Write("Broken.zpk", std::string(broken.bytes.begin(), broken.bytes.end()));
  const std::string russian_path = dir.Write("Russian.zpk", std::string(russian.bytes.begin(), russian.bytes.end()));
  // Only a path; no file is written there.
  const std::string gone = dir.Path() + "/Gone.zpk";

  ToolRun run = RunPackcheck(good_path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, good_path + ": ok, not signed\n");

  // One good file and three different faults: each gets its line, in the order given, and a good
  // file in front does not hide the exit code 1.
  run = RunPackcheck(good_path + " " + broken_path + " " + gone + " " + dir.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, good_path + ": ok, not signed\n" + broken_path + ": no bitmap named PACK (the bitmaps here: FRIEZE, PACX)\n" +
                         gone + ": no such file\n" + dir.Path() + ": it is a folder, not a file\n");

  // A warning is a line of its own below the file's, and no fault.
  run = RunPackcheck(russian_path + " " + good_path);
  // A warning does not change the exit code.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, russian_path +
                         ": ok, not signed\n  warning: the bitmap PACK is in language 0x0419, not neutral: the game "
                         "reads it all the same (the kit writes it with LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL)\n" +
                         good_path + ": ok, not signed\n");

  // Signed: where the signature is checked is named; a damaged table is a
  // fault like any other.
  const Bytes signed_bytes = Signed({CertificateEntry(700)}).image.bytes;
  // The last 8 bytes are cut off while the directory keeps the old size, so the table runs past
  // the end of the file.
  SignedImage cut = Signed({CertificateEntry(700)});
  cut.image.bytes.resize(cut.image.bytes.size() - 8);
  const std::string signed_path = dir.Write("Signed.zpk", std::string(signed_bytes.begin(), signed_bytes.end()));
  const std::string cut_path = dir.Write("Cut.zpk", std::string(cut.image.bytes.begin(), cut.image.bytes.end()));
  run = RunPackcheck(signed_path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, signed_path + ": ok, signed; osslsigncode verify checks the signature\n");
  // The damaged file comes first, so this also shows that a fault does not keep the next file from
  // being checked.
  run = RunPackcheck(cut_path + " " + signed_path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, cut_path + ": the signature's certificate table is damaged: it runs past the end of the file (" +
                         std::to_string(cut.image.bytes.size() + 8 - cut.table) + " bytes at offset " +
                         std::to_string(cut.table) + ", the file has " + std::to_string(cut.image.bytes.size()) +
                         "): an incomplete download or copy?\n" + signed_path +
                         ": ok, signed; osslsigncode verify checks the signature\n");

  // A file named like an option is checked after "--".
  dir.Write("-x.zpk", std::string(good.begin(), good.end()));
  // Run inside the folder, so that the argument itself begins with a dash; a full path would not
  // look like an option.
  run = RunPackcheck("-- -x.zpk", dir.Path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "-x.zpk: ok, not signed\n");
  // Without the "--" the same name is taken as an option, and an unknown one ends in a usage
  // error.
  EXPECT_EQ(RunPackcheck("-x.zpk", dir.Path()).status, 2);
}

TEST(PackCheckCommand, UsageErrorsExitTwoAndCheckNothing) {
  // In turn: no argument, an end of options with no file after it, an unknown option, and two
  // options that take no further argument.
  for (const char* args : {"", "--", "-v", "--installed extra", "--help x.zpk"}) {
    SCOPED_TRACE(args);
    const ToolRun run = RunPackcheck(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
  }
  // The registry listing exists only on Windows.
  EXPECT_EQ(RunPackcheck("--installed").status, 2);
}

// A FIFO blocks open() until a writer comes and a device never ends: each
// is refused by what it is before it is opened, and the next file on the
// line is checked all the same.
TEST(PackCheckCommand, WhatIsNoFileIsToldBeforeItIsOpenedAndTheNextFileIsChecked) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const Bytes good = BuildPackImage(Sheet()).bytes;
  const std::string good_path = dir.Write("Good.zpk", std::string(good.begin(), good.end()));
  // No process ever opens this FIFO for writing, so a tool that opened it to read would hang until
  // the time limit.
  ASSERT_EQ(mkfifo((dir.Path() + "/fifo.zpk").c_str(), 0644), 0);
  // The link's target is relative and is resolved from the folder the link lies in. The tool must
  // follow the link and name what it leads to.
  ASSERT_EQ(symlink("fifo.zpk", (dir.Path() + "/to-fifo.zpk").c_str()), 0);
  ASSERT_EQ(mkdir((dir.Path() + "/folder.zpk").c_str(), 0755), 0);
  const struct {
    const char* name;
    const char* told;
  } cases[] = {
      {"fifo.zpk", "it is a FIFO (a named pipe), not a file"},
      {"to-fifo.zpk", "it is a FIFO (a named pipe), not a file"},
      {"/dev/zero", "it is a device, not a file"},
      {"/dev/null", "it is a device, not a file"},
      {"folder.zpk", "it is a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs in the temporary folder, where the plain names are found; the /dev names are absolute
    // and work from anywhere. The good file comes second to show that the tool goes on.
    const ToolRun run = RunPackcheck(std::string(c.name) + " " + good_path, dir.Path());
    // Stops the test at a timeout, as the exit code and output of a tool that was cut off would
    // say nothing more.
    ASSERT_FALSE(run.timed_out) << "packcheck still runs after 60 s: it waits on " << c.name;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, std::string(c.name) + ": " + c.told + "\n" + good_path + ": ok, not signed\n");
  }
}

// A large file is read where the checks look: the card sheet, and a
// signature after tens of megabytes that the loader never maps.
TEST(PackCheckFile, ALargeFileGetsTheVerdictOfWhatItHolds) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  // 12 MiB is a multiple of 8, so a table moved by this much stays aligned.
  const size_t overlay = 12u << 20;
  Bytes padded = BuildPackImage(Sheet()).bytes;
  padded.resize(padded.size() + overlay, 0);
  // Moves the signature table 12 MiB further back, with the bytes in between belonging to no
  // section.
  SignedImage far = Signed({CertificateEntry(1501)});
  Bytes& d = far.image.bytes;
  // A copy is needed: inserting a range of a vector into that same vector is not allowed, and the
  // resize below may move its memory.
  const Bytes table(d.begin() + static_cast<long>(far.table), d.end());
  // This only lengthens the file. The old table stays where it was, as bytes that nothing points
  // to any more, followed by zeros.
  d.resize(far.table + overlay, 0);
  d.insert(d.end(), table.begin(), table.end());
  // Only the offset changes; the size in the directory still fits, as the table was copied whole.
  pe::Put32(d, far.directory, static_cast<uint32_t>(far.table + overlay));
  const struct {
    const char* what;
    // A reference, which spares copying 12 MiB per case; both images must be finished before the
    // table of cases is made.
    const Bytes& bytes;
    std::string verdict;
    SignatureTable::State state;
  } cases[] = {
      {"12 MiB of zeros after the image", padded, "", SignatureTable::State::kUnsigned},
      {"a signature 12 MiB after the image", d, "", SignatureTable::State::kSigned},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The verdict from memory and the one from the file must agree for the same bytes.
    EXPECT_EQ(Check(c.bytes), c.verdict);
    SignatureTable read;
    EXPECT_EQ(CheckPackFile(dir.Write("large.zpk", std::string(c.bytes.begin(), c.bytes.end())), nullptr, nullptr,
                            &read),
              c.verdict);
    EXPECT_EQ(read.state, c.state);
  }
  // Past the largest a pack can be: told without reading it.
  std::filesystem::resize_file(dir.Write("huge.zpk", ""), (64u << 20) + 1);
  EXPECT_EQ(CheckPackFile(dir.Path() + "/huge.zpk"), "over 64 MiB: not a card pack");
}

}  // namespace
