/*
 * Judges a pack file by following the loader's path to its card sheet and stopping at the first
 * fault. CheckPackImage reads the headers, finds the resource root, descends through the type,
 * name and language directories to the data entry, turns its address into a file offset and hands
 * the bytes to CheckCardSheet. Where a search of the tree fails, WhyNotFound rereads the directory
 * in stored order to tell damage from plain absence. An empty string means no fault; differences
 * that still load go to the warnings.
 */
#include "tools/pe/pack_image.h"

#include <vector>

#include "tools/pe/card_sheet.h"
#include "tools/pe/pe_data_file.h"
#include "tools/pe/resource_types.h"
#include "tools/pe/text_format.h"

namespace {

using pe::Format;
using pe::Found;

// The test for the back must come first: kRanks has no entry for the last column, so column 8
// would index past its end. Rows are told counting from 1, so row 0 reads "row 1".
std::string CellName(int row, int column) {
  if (column == sheet::kColumns - 1) return Format("the card back in row %lld", row + 1);
  return std::string("the ") + sheet::kRanks[column] + " of " + sheet::kSuits[row];
}

std::string ListNames(const std::vector<std::string>& names) {
  std::string list;
  const size_t shown = names.size() < 6 ? names.size() : 6;
  for (size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + names[i];
  if (names.size() > shown) list += Format(" and %llu more", names.size() - shown);
  return list;
}

const char kDamaged[] = "the resource directory is damaged: ";

// Why the loader's search of the directory at `dir` failed, found by
// reading the directory entry by entry: `matches` tells the entry sought,
// `what` names it. Empty when the entry is not there at all.
template <typename Matches>
std::string WhyNotFound(const pe::ResourceTree& tree, uint32_t dir, Found found, bool want_directory,
                        const std::vector<uint32_t>& above, Matches matches, const char* what) {
  // `above` holds the directories already passed on the way down, so an offset leading back to one
  // of them is caught before its entries are judged as the next level's.
  for (uint32_t seen : above)
    if (seen == dir) return std::string(kDamaged) + "it loops back on itself";
  uint32_t named = 0, ids = 0;
  if (tree.Counts(dir, &named, &ids) != Found::kYes)
    return std::string(kDamaged) + "a directory lies past the end of the file";
  pe::ResourceTree::Entry last;
  // When the search ran past the end, the last claimed entry is tried first, so that an inflated
  // count is named as the cause even if the entry sought lies early in the directory. The test for
  // a non-empty directory keeps the unsigned index from wrapping.
  if (found == Found::kPastEnd && named + ids > 0 && tree.EntryAt(dir, named + ids - 1, &last) != Found::kYes)
    return std::string(kDamaged) + Format("a directory claims %llu entries, more than the file holds", named + ids);
  for (uint32_t i = 0; i < named + ids; ++i) {
    pe::ResourceTree::Entry e;
    if (tree.EntryAt(dir, i, &e) != Found::kYes)
      return std::string(kDamaged) + Format("a directory claims %llu entries, more than the file holds", named + ids);
    if (!matches(e, i, named)) continue;
    if (e.IsDirectory() != want_directory)
      return std::string(kDamaged) + (want_directory ? "a data entry where a directory belongs"
                                                     : "a directory where the PACK bitmap's data belongs");
    if (found == Found::kPastEnd) break;
    return std::string(kDamaged) + what +
           " is there, but the loader's search does not find it (the entries are out of order, or miscounted)";
  }
  if (found == Found::kPastEnd) return std::string(kDamaged) + "the loader's search of a directory reads past the end of the file";
  return "";
}

}  // namespace

// `size` is the size the resource claims and may exceed the bytes behind `data`: CheckPackImage
// can pass a copy of at most kMostRead bytes with the full size. Reads must therefore stay within
// header, colour table and rows. They do because the colour count is capped at 256 before offsets
// are built from it, which keeps rows_end within kMostRead.
std::string CheckCardSheet(const uint8_t* data, size_t size) {
  const pe::Bytes d(data, size);
  pe::BitmapInfoHeader h;
  if (!pe::BitmapInfoHeader::Parse(d, 0, &h))
    return Format("the card sheet is %llu bytes, shorter than its 40-byte header", size);
  if (h.header_size != pe::BitmapInfoHeader::kSize)
    return Format("the card sheet's header is %llu bytes; it must be the 40-byte info header", h.header_size);
  // Asked before the general size test, so that a flipped sheet gets a message about its row order
  // instead of one about "639 x -384 pixels".
  if (h.width == sheet::kWidth && h.height == -sheet::kHeight)
    return "the card sheet is stored top-down (height -384); it must be stored bottom-up (height 384)";
  if (h.width != sheet::kWidth || h.height != sheet::kHeight)
    return Format("the card sheet is %lld x %lld pixels; it must be 639 x 384 (9 x 4 cells of 71 x 96)", h.width,
                  h.height);
  if (h.planes != 1) return Format("the card sheet has %llu planes; it must have 1", h.planes);
  if (h.bit_count != sheet::kBitsPerPixel)
    return Format("the card sheet has %llu bits per pixel; it must have 8 (a 256-colour table)", h.bit_count);
  if (h.compression != 0)
    return Format("the card sheet is compressed (compression %llu); it must be uncompressed", h.compression);
  if (h.image_size != 0 && h.image_size != sheet::kPixelBytes)
    return Format("the card sheet's image size field says %llu bytes; 639 x 384 at 8 bits is %llu (or 0)", h.image_size,
                  sheet::kPixelBytes);
  const uint32_t used = h.colours_used;
  if (used > sheet::kColours)
    return Format("the card sheet's colour table claims %llu colours; 8 bits allow at most 256", used);
  const uint32_t colours = used ? used : sheet::kColours;

  // With 256 colours the rows start at 40 + 1024 = 1064 and end at 1064 + 245760 = 246824; with 16
  // colours they start at 104 and end at 245864.
  const uint64_t pixels = pe::BitmapInfoHeader::kSize + 4ull * colours;
  const uint64_t rows_end = pixels + sheet::kPixelBytes;
  if (size < rows_end)
    return Format("the card sheet is cut short: %llu bytes, but its header, %llu colours and pixel rows need %llu",
                  size, colours, rows_end);
  // Only two sizes pass, with and without the trailer. This also catches a colour count that
  // disagrees with the table stored, which would shift the start of the rows.
  if (size != rows_end && size != rows_end + sheet::kTrailer)
    return Format("the card sheet is %llu bytes; with %llu colours it must be %llu (header, colour table, pixel rows "
                  "and 14 trailing bytes)",
                  size, colours, rows_end + sheet::kTrailer);

  // Rows are stored bottom-up; y counts from the top of the picture.
  auto index = [&](int x, int y) {
    // The top row, y = 0, is stored last, 383 * 640 = 245120 bytes after the first stored row. The
    // 640th byte of a row is padding and is not looked at.
    return data[pixels + static_cast<uint64_t>(sheet::kHeight - 1 - y) * sheet::kStride + x];
  };
  // Must precede the search for blank cells: `colour` looks up the table without a check of its
  // own, and an index past the table would take pixel bytes for a colour.
  for (int y = 0; y < sheet::kHeight; ++y)
    for (int x = 0; x < sheet::kWidth; ++x)
      if (index(x, y) >= colours)
        return Format("the pixel at %lld, %lld uses colour %llu, but the colour table has only %llu colours", x, y,
                      index(x, y), colours);

  // Compares by colour, not by index, so a cell drawn with two table entries of the same colour
  // still counts as blank. The mask drops the entry's fourth byte, which is reserved.
  auto colour = [&](int x, int y) { return d.U32(pe::BitmapInfoHeader::kSize + 4ull * index(x, y)) & 0xFFFFFFu; };
  const std::vector<std::pair<int, int>> blank = sheet::OneColourCells(colour);
  if (blank.size() == static_cast<size_t>(sheet::kRows * sheet::kColumns))
    return "the card sheet is blank: every cell is one colour throughout";
  std::vector<std::string> names;
  for (const auto& [row, column] : blank) names.push_back(CellName(row, column));
  if (!names.empty()) return "blank cells (one colour throughout): " + ListNames(names);
  return "";
}

std::string CheckPackImage(const uint8_t* data, size_t size, std::vector<std::string>* warnings) {
  return CheckPackImage(pe::Bytes::Mapped(data, size), warnings);
}

// Warnings are appended as they are met and not taken back, so a returned fault may come with
// warnings from earlier steps.
std::string CheckPackImage(const pe::Bytes& mapped, std::vector<std::string>* warnings) {
  std::vector<std::string> ignored;
  std::vector<std::string>& warn = warnings ? *warnings : ignored;
  const size_t size = mapped.Size();
  const uint8_t* const data = mapped.Data();  // null when read as asked for
  if (size == 0) return "the file is empty";
  pe::DataFile file(mapped);
  std::string fault = file.ReadHeaders();
  if (!fault.empty()) return fault;
  const pe::Headers& h = file.Header();
  if (h.optional.Plus())
    warn.push_back("a 64-bit image: the game reads its resources all the same, but the kit writes 32-bit ones");
  else if (h.file.machine != pe::kMachineI386)
    warn.push_back(Format("built for machine type 0x%llx, not 32-bit x86 (0x14c): the game reads its resources all the same",
                          h.file.machine));

  uint32_t resource_address = 0, resource_size = 0;
  switch (file.Directory(pe::kResourceDirectory, &resource_address, &resource_size)) {
    case Found::kYes: break;
    case Found::kNo:
      if (h.optional.directory_count <= pe::kResourceDirectory) return "the image has no resource directory, so no card sheet";
      return "the image has no resources, so no card sheet";
    case Found::kPastEnd: return "the PE header is cut short";
  }
  if (resource_size == 0) return "the image has no resources, so no card sheet";
  if (resource_size < pe::ResourceDirectory::kSize)
    return Format("the resource directory's size is %llu bytes, less than its root's 16: the loader reads no resources",
                  resource_size);
  uint64_t root = 0;
  switch (file.DirectoryOffset(resource_address, &root)) {
    case Found::kYes: break;
    case Found::kNo:
      return Format("the resource directory (address 0x%llx) lies in no section of the file", resource_address);
    case Found::kPastEnd: return "the PE section table runs past the end of the file";
  }
  // An address below SizeOfHeaders is read as a file offset: say so when
  // that is where the search goes wrong.
  std::string where;
  if (resource_address < h.optional.headers_size)
    where = Format(" (the resources' address 0x%llx lies below SizeOfHeaders, 0x%llx, so the loader reads them at that "
                   "file offset)",
                   resource_address, h.optional.headers_size);
  const pe::ResourceTree tree(file.File(), root);
  using Entry = pe::ResourceTree::Entry;

  // Type: the bitmaps.
  Entry types;
  Found found = tree.FindId(0, pe::kBitmapType, true, &types);
  if (found != Found::kYes) {
    fault = WhyNotFound(tree, 0, found, true, {},
                        [](const Entry& e, uint32_t, uint32_t) { return e.name == pe::kBitmapType; }, "the bitmaps' entry");
    return (fault.empty() ? "no bitmap resources: the card sheet must be a bitmap resource named PACK" : fault) + where;
  }
  const uint32_t names = types.Offset();

  // Name: PACK, upper case as FindResource passes it on.
  Entry pack;
  found = tree.FindName(names, pe::kSheetResourceName, true, &pack);
  if (found != Found::kYes) {
    std::vector<std::string> others;
    bool name_past_end = false;
    // Recognises PACK and, as WhyNotFound runs it over the directory, collects what else is there
    // for the final message, ids in the form "#12". It also notes names that cannot be read, since
    // such an entry cannot be ruled out as PACK.
    auto is_pack = [&](const Entry& e, uint32_t, uint32_t) {
      std::string text;
      const Found f = tree.NameText(e, &text);
      if (f == Found::kPastEnd) name_past_end = true;
      if (f != Found::kYes) {
        if (f == Found::kNo) others.push_back(Format("#%llu", e.name));
        return false;
      }
      if (text == pe::kSheetResourceName) return true;
      others.push_back(text.size() > 32 ? text.substr(0, 32) + "..." : text);
      return false;
    };
    fault = WhyNotFound(tree, names, found, true, {0}, is_pack, "PACK's entry");
    if (name_past_end && (fault.empty() || found == Found::kPastEnd))
      return std::string(kDamaged) + "a resource name lies past the end of the file" + where;
    if (!fault.empty()) return fault + where;
    return "no bitmap named PACK (the bitmaps here: " + ListNames(others) + ")" + where;
  }
  const uint32_t languages = pack.Offset();

  // Language: neutral first; failing that, the player's languages, English
  // and at last the first data entry there is.
  Entry language;
  // Each fallback runs only after kNo. kPastEnd ends the chain at once, since the loader would
  // already have read past the end before reaching a later choice.
  found = tree.FindId(languages, pe::kNeutralLanguage, false, &language);
  if (found == Found::kNo) found = tree.FindId(languages, pe::kEnglishUs, false, &language);
  if (found == Found::kNo) found = tree.First(languages, false, &language);
  if (found != Found::kYes) {
    // Tells an empty directory from a damaged one. With entries present, kNo means First saw only
    // directories, and the match-all test below lets WhyNotFound report the first of them.
    uint32_t named = 0, ids = 0;
    if (found == Found::kNo && tree.Counts(languages, &named, &ids) == Found::kYes && named + ids == 0)
      return "the bitmap PACK has no data in any language" + where;
    fault = WhyNotFound(tree, languages, found, false, {0, names},
                        [](const Entry&, uint32_t, uint32_t) { return true; }, "PACK's data entry");
    return (fault.empty() ? std::string(kDamaged) + "the PACK bitmap has no data entry" : fault) + where;
  }
  // The low 16 bits hold the language id, as FindId compares them. First may also return a named
  // entry, whose low bits belong to a name offset and could pass for neutral, hence the second
  // test.
  if (static_cast<uint16_t>(language.name) != pe::kNeutralLanguage || language.IsNamed()) {
    uint32_t named = 0, ids = 0;
    tree.Counts(languages, &named, &ids);
    std::string text = Format("the bitmap PACK is in language 0x%04llx, not neutral: the game reads it all the same",
                              static_cast<uint16_t>(language.name));
    if (named + ids > 1) text += ", though which of its languages depends on the player's language settings";
    warn.push_back(text + " (the kit writes it with LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL)");
  }

  pe::ResourceDataEntry data_entry;
  if (tree.DataAt(language.Offset(), &data_entry) != Found::kYes)
    return std::string(kDamaged) + "the PACK bitmap's entry lies past the end of the file" + where;
  const uint32_t sheet_address = data_entry.address, sheet_size = data_entry.size;
  uint64_t sheet_offset = 0;
  // The address in a data entry is relative to the image, not to the resource root, and goes
  // through the section table without the below-SizeOfHeaders rule that the directory's own
  // address gets.
  switch (file.AddressToOffset(sheet_address, &sheet_offset)) {
    case Found::kYes: break;
    case Found::kNo:
      return Format("the PACK bitmap's data (%llu bytes at address 0x%llx) lies outside the file's sections", sheet_size,
                    sheet_address);
    case Found::kPastEnd: return "the PE section table runs past the end of the file";
  }
  // What is read of the sheet must be there; the page's zeros count.
  const pe::Bytes& bytes = file.File();
  // A full sheet claims 246838 bytes but only the first 246824 are required, so a file that lost
  // just the trailer still passes and is merely warned about at the end.
  const uint64_t read = sheet_size < sheet::kMostRead ? sheet_size : sheet::kMostRead;
  if (!bytes.Has(sheet_offset, read))
    return Format("the file is cut short: it has %llu bytes, its card sheet needs %llu (an incomplete download or copy?)",
                  size, sheet_offset + read);
  // Checks in place only when the bytes lie within the file's true size. Bytes that Has accepts
  // beyond it are the page's zeros, not part of the buffer behind `data`, so they are read one by
  // one into a copy.
  if (data && sheet_offset + read <= size) {
    fault = CheckCardSheet(data + sheet_offset, sheet_size);
  } else {
    std::vector<uint8_t> copy(static_cast<size_t>(read), 0);
    for (uint64_t i = 0; i < read; ++i) copy[static_cast<size_t>(i)] = bytes.U8(sheet_offset + i);
    fault = CheckCardSheet(copy.data(), sheet_size);
  }
  if (!fault.empty()) return fault;
  if (sheet_offset + sheet_size > size)
    warn.push_back(Format("the card sheet's last %llu bytes lie past the end of the file: nothing reads them, but the "
                          "file looks cut short",
                          sheet_offset + sheet_size - size));
  return "";
}
