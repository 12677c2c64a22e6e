/*
 * Walks a 32-bit PE image held whole in memory down to its card sheet, a bitmap resource named
 * PACK, and returns the first fault as text, or an empty string. CheckPackImage reads the headers
 * and sections and maps the resource address to file data. FindSheetEntry then descends the tree
 * by type, name and language, and CheckCardSheet judges the bytes found. Each step relies on
 * bounds proved by the ones before it, so the order of the checks matters: the reads in Bytes test
 * nothing themselves.
 */
#include "tools/packcheck/pack_image.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kBitmapType = 2;  // RT_BITMAP
constexpr uint32_t kNeutralLanguage = 0;
// Marks a name rather than an id in an entry's first word, and a subdirectory rather than data in
// its second. Where it is set, the other 31 bits are an offset from the tree's start.
constexpr uint32_t kHighBit = 0x80000000u;

constexpr int kSheetWidth = 639, kSheetHeight = 384;
constexpr int kColumns = 9, kRows = 4;
// Both divisions are exact, 639 / 9 = 71 and 384 / 4 = 96, so the cells cover the sheet with no
// pixels left over.
constexpr int kCellWidth = kSheetWidth / kColumns, kCellHeight = kSheetHeight / kRows;
// Bitmap rows are padded to a multiple of four bytes: 639 becomes 640, and the rows take 640 * 384
// = 245760 bytes.
constexpr uint32_t kStride = (kSheetWidth + 3) / 4 * 4;
constexpr uint32_t kPixelBytes = kStride * kSheetHeight;
// The bytes a sheet carries after its rows; nothing reads them.
constexpr uint32_t kSheetTrailer = 14;

// Arguments are widened to unsigned long long, so a format may use only %llu or %llx and can't
// show a negative number. Text past 255 characters is cut off.
std::string Format(const char* fmt, unsigned long long a = 0, unsigned long long b = 0,
                   unsigned long long c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, fmt, a, b, c);
  return text;
}

// Little-endian reads within [0, size); Has() guards every one.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Size() const { return size_; }
  // Subtracts rather than adds, so a huge at or n can't wrap round: with size 100, at 90 and n 16,
  // only 10 bytes are left and the answer is false.
  bool Has(uint64_t at, uint64_t n) const { return at <= size_ && n <= size_ - at; }
  // Built from single bytes, so neither alignment nor the host's byte order matters.
  uint16_t U16(uint64_t at) const { return static_cast<uint16_t>(data_[at] | data_[at + 1] << 8); }
  uint32_t U32(uint64_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
  const uint8_t* At(uint64_t at) const { return data_ + at; }

 private:
  const uint8_t* data_;
  size_t size_;
};

struct Section {
  uint32_t address;  // relative virtual address
  uint32_t span;     // bytes of file data the loader maps there
  uint32_t file_offset;
};

// Where n bytes at a relative virtual address lie in the file; false when
// they are not all file data of one section.
bool MapAddress(const std::vector<Section>& sections, uint32_t address, uint64_t n, uint64_t* offset,
                uint64_t* room = nullptr) {
  // With a section at 0x3000, span 0x800 and file offset 0x1200, address 0x3010 gives into 0x10,
  // offset 0x1210 and room 0x7F0. The first section that holds all n bytes wins; on false the
  // outputs are left alone.
  for (const Section& s : sections) {
    if (address < s.address) continue;
    const uint64_t into = static_cast<uint64_t>(address) - s.address;
    if (into >= s.span || n > s.span - into) continue;
    *offset = s.file_offset + into;
    if (room) *room = s.span - into;
    return true;
  }
  return false;
}

const char* const kSuits[kRows] = {"spades", "clubs", "diamonds", "hearts"};
const char* const kRanks[kColumns - 1] = {"7", "8", "9", "10", "jack", "queen", "king", "ace"};

// The last column holds card backs and has no rank, so it must be handled before kRanks is
// indexed. Row 1, column 4 is "the jack of clubs".
std::string CellName(int row, int column) {
  if (column == kColumns - 1) return Format("the card back in row %llu", row + 1);
  return std::string("the ") + kRanks[column] + " of " + kSuits[row];
}

// The resource tree: three levels (type, name, language) of directories
// whose offsets count from the tree's start. Reads stay within `tree`.
class ResourceTree {
 public:
  explicit ResourceTree(Bytes tree) : tree_(tree) {}

  // The offset of the entry table of the directory at `at`, and its count.
  std::string Directory(uint32_t at, uint64_t* entries, uint32_t* count) const {
    // A directory is a 16-byte header, with the counts of named and id entries at 12 and 14,
    // followed by 8-byte entries.
    if (!tree_.Has(at, 16)) return "the resource directory is damaged: a directory lies past the end of the resources";
    *count = static_cast<uint32_t>(tree_.U16(at + 12)) + tree_.U16(at + 14);
    *entries = static_cast<uint64_t>(at) + 16;
    if (!tree_.Has(*entries, static_cast<uint64_t>(*count) * 8))
      return Format("the resource directory is damaged: a directory claims %llu entries, more than the resources hold",
                    *count);
    return "";
  }

  // Neither this nor Target checks bounds: the entry must come from a table that Directory has
  // accepted.
  uint32_t Name(uint64_t entry) const { return tree_.U32(entry); }
  uint32_t Target(uint64_t entry) const { return tree_.U32(entry + 4); }

  // The entry's name as text, when it has one (not an id).
  bool NameText(uint64_t entry, std::string* text) const {
    // The name is a 16-bit length followed by that many 16-bit characters. false means either an
    // id or a name that runs out of bounds; the caller tells them apart by the high bit.
    const uint32_t name = Name(entry);
    if (!(name & kHighBit)) return false;
    const uint32_t at = name & ~kHighBit;
    if (!tree_.Has(at, 2)) return false;
    const uint32_t length = tree_.U16(at);
    if (!tree_.Has(at + 2ull, 2ull * length)) return false;
    text->clear();
    for (uint32_t i = 0; i < length; ++i) {
      const uint16_t c = tree_.U16(at + 2ull + 2ull * i);
      // Anything but printable ASCII becomes '?', which keeps messages plain and can't turn
      // another name into PACK.
      text->push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return true;
  }

  // Follows a subdirectory entry, refusing a step back to a directory
  // already on the way down.
  std::string Descend(uint64_t entry, std::vector<uint32_t>* path, uint32_t* at) const {
    const uint32_t target = Target(entry);
    if (!(target & kHighBit)) return "the resource directory is damaged: a data entry where a directory belongs";
    *at = target & ~kHighBit;
    for (uint32_t seen : *path)
      if (seen == *at) return "the resource directory is damaged: it loops back on itself";
    path->push_back(*at);
    return "";
  }

  const Bytes& Data() const { return tree_; }

 private:
  Bytes tree_;
};

std::string ListNames(const std::vector<std::string>& names) {
  std::string list;
  // Eight names show as the first six and "and 2 more".
  const size_t shown = names.size() < 6 ? names.size() : 6;
  for (size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + names[i];
  if (names.size() > shown) list += Format(" and %llu more", names.size() - shown);
  return list;
}

// The PACK bitmap's data entry: its offset within the tree.
std::string FindSheetEntry(const ResourceTree& tree, uint64_t* data_entry) {
  // Begins with the root's offset, so an entry that leads back to the root counts as a loop too.
  std::vector<uint32_t> path{0};
  uint64_t entries = 0;
  uint32_t count = 0;

  std::string fault = tree.Directory(0, &entries, &count);
  if (!fault.empty()) return fault;
  uint32_t at = 0;
  bool found = false;
  for (uint32_t i = 0; i < count && !found; ++i) {
    const uint64_t e = entries + 8ull * i;
    // A type given by name has the high bit set, so it can't equal this id.
    if (tree.Name(e) != kBitmapType) continue;
    fault = tree.Descend(e, &path, &at);
    if (!fault.empty()) return fault;
    found = true;
  }
  if (!found) return "no bitmap resources: the card sheet must be a bitmap resource named PACK";

  fault = tree.Directory(at, &entries, &count);
  if (!fault.empty()) return fault;
  found = false;
  std::vector<std::string> others;
  for (uint32_t i = 0; i < count && !found; ++i) {
    const uint64_t e = entries + 8ull * i;
    std::string name;
    if (!tree.NameText(e, &name)) {
      // NameText fails for plain ids as well; only a failure with the high bit set means damage.
      if (tree.Name(e) & kHighBit) return "the resource directory is damaged: a resource name lies past the end of the resources";
      others.push_back(Format("#%llu", tree.Name(e)));
      continue;
    }
    // The comparison is exact, so a bitmap named Pack is listed among the others.
    if (name != "PACK") {
      others.push_back(name.size() > 32 ? name.substr(0, 32) + "..." : name);
      continue;
    }
    fault = tree.Descend(e, &path, &at);
    if (!fault.empty()) return fault;
    found = true;
  }
  if (!found) return "no bitmap named PACK (the bitmaps here: " + ListNames(others) + ")";

  fault = tree.Directory(at, &entries, &count);
  if (!fault.empty()) return fault;
  std::vector<std::string> languages;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t e = entries + 8ull * i;
    if (tree.Name(e) != kNeutralLanguage) {
      languages.push_back(Format("0x%04llx", tree.Name(e)));
      continue;
    }
    // The third level must end in data, so here the high bit is the fault, the reverse of what
    // Descend expects.
    if (tree.Target(e) & kHighBit) return "the resource directory is damaged: a directory where the PACK bitmap's data belongs";
    *data_entry = tree.Target(e);
    // CheckPackImage reads the address and size from this entry with no check of its own, so all
    // 16 bytes are proved here.
    if (!tree.Data().Has(*data_entry, 16)) return "the resource directory is damaged: the PACK bitmap's entry lies past the end of the resources";
    return "";
  }
  if (languages.empty()) return "the bitmap PACK has no data in any language";
  return "the bitmap PACK is not in the neutral language (it is in language " + ListNames(languages) +
         "); compile it with LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL";
}

}  // namespace

// Expects a bitmap that starts at its info header, with no file header before it. The stages
// depend on each other: the size check allows the pixel reads, and the check of every pixel's
// index allows the colour lookups for the blank cells.
std::string CheckCardSheet(const uint8_t* data, size_t size) {
  const Bytes d(data, size);
  if (!d.Has(0, 40)) return Format("the card sheet is %llu bytes, shorter than its 40-byte header", size);
  const uint32_t header = d.U32(0);
  if (header != 40) return Format("the card sheet's header is %llu bytes; it must be the 40-byte info header", header);
  // Both are signed: a negative height marks a bitmap stored from the top row down, which gets its
  // own message.
  const int32_t width = static_cast<int32_t>(d.U32(4)), height = static_cast<int32_t>(d.U32(8));
  if (width == kSheetWidth && height == -kSheetHeight)
    return "the card sheet is stored top-down (height -384); it must be stored bottom-up (height 384)";
  if (width != kSheetWidth || height != kSheetHeight) {
    char text[160];
    std::snprintf(text, sizeof text, "the card sheet is %ld x %ld pixels; it must be 639 x 384 (9 x 4 cells of 71 x 96)",
                  static_cast<long>(width), static_cast<long>(height));
    return text;
  }
  if (d.U16(12) != 1) return Format("the card sheet has %llu planes; it must have 1", d.U16(12));
  if (d.U16(14) != 8) return Format("the card sheet has %llu bits per pixel; it must have 8 (a 256-colour table)", d.U16(14));
  if (d.U32(16) != 0) return Format("the card sheet is compressed (compression %llu); it must be uncompressed", d.U32(16));
  const uint32_t image_size = d.U32(20);
  if (image_size != 0 && image_size != kPixelBytes)
    return Format("the card sheet's image size field says %llu bytes; 639 x 384 at 8 bits is %llu (or 0)", image_size,
                  kPixelBytes);
  const uint32_t used = d.U32(32);
  if (used > 256) return Format("the card sheet's colour table claims %llu colours; 8 bits allow at most 256", used);
  // Zero in the header stands for the full 256. A smaller table moves the pixel rows forward, so
  // this count decides where they start.
  const uint32_t colours = used ? used : 256;

  // With 256 colours the rows start at 40 + 1024 = 1064 and end at 246824, so a sheet of 246824
  // or, with the trailer, 246838 bytes is accepted.
  const uint64_t pixels = 40ull + 4ull * colours;
  const uint64_t rows_end = pixels + kPixelBytes;
  if (size < rows_end)
    return Format("the card sheet is cut short: %llu bytes, but its header, %llu colours and pixel rows need %llu",
                  size, colours, rows_end);
  if (size != rows_end && size != rows_end + kSheetTrailer)
    return Format("the card sheet is %llu bytes; with %llu colours it must be %llu (header, colour table, pixel rows "
                  "and 14 trailing bytes)",
                  size, colours, rows_end + kSheetTrailer);

  // Rows are stored bottom-up; y counts from the top of the picture.
  auto index = [&](int x, int y) { return data[pixels + static_cast<uint64_t>(kSheetHeight - 1 - y) * kStride + x]; };
  // An index past the table would make the colour lookup below take pixel bytes for a colour. The
  // padding byte that ends each row is not looked at.
  for (int y = 0; y < kSheetHeight; ++y)
    for (int x = 0; x < kSheetWidth; ++x)
      if (index(x, y) >= colours) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "the pixel at %d, %d uses colour %d, but the colour table has only %lu colours", x, y,
                      index(x, y), static_cast<unsigned long>(colours));
        return text;
      }

  // Drops the entry's fourth byte, which is no part of the colour. Comparing colours rather than
  // indexes means a cell drawn with two entries of the same colour still counts as blank.
  auto colour = [&](int x, int y) { return d.U32(40 + 4ull * index(x, y)) & 0xFFFFFFu; };
  std::vector<std::string> blank;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const int x0 = column * kCellWidth, y0 = row * kCellHeight;
      // The cell's top left pixel is the reference; both loops end at the first pixel that
      // differs.
      const uint32_t first = colour(x0, y0);
      bool one_colour = true;
      for (int y = y0; y < y0 + kCellHeight && one_colour; ++y)
        for (int x = x0; x < x0 + kCellWidth && one_colour; ++x) one_colour = colour(x, y) == first;
      if (one_colour) blank.push_back(CellName(row, column));
    }
  if (blank.size() == static_cast<size_t>(kRows * kColumns)) return "the card sheet is blank: every cell is one colour throughout";
  if (!blank.empty()) return "blank cells (one colour throughout): " + ListNames(blank);
  return "";
}

std::string CheckPackImage(const uint8_t* data, size_t size) {
  const Bytes d(data, size);
  if (size == 0) return "the file is empty";
  if (!d.Has(0, 64) || data[0] != 'M' || data[1] != 'Z') return "not a Windows program (no MZ header)";
  const uint32_t pe = d.U32(0x3C);
  // The 24 bytes are the 4-byte signature and the 20-byte file header, which covers the reads up
  // to pe + 20.
  if (!d.Has(pe, 24)) return Format("not a Windows program: its PE header offset (%llu) lies past the end of the file", pe);
  if (d.U32(pe) != 0x00004550) return "not a 32-bit Windows program (no PE signature)";
  const uint16_t machine = d.U16(pe + 4);
  const uint32_t section_count = d.U16(pe + 6);
  const uint32_t optional_size = d.U16(pe + 20);
  const uint64_t optional = pe + 24ull;
  if (!d.Has(optional, 2)) return "the PE header is cut short";
  const uint16_t magic = d.U16(optional);
  // Judged before the machine type, so a 64-bit image is called that and not just a wrong machine.
  if (magic == kPe32PlusMagic) return "a 64-bit image; the game reads 32-bit pack files only";
  if (magic != kPe32Magic) return Format("not a 32-bit PE image (optional header magic 0x%llx)", magic);
  if (machine != kMachineI386)
    return Format("built for machine type 0x%llx; the game reads 32-bit x86 images (0x14c)", machine);

  // The data directory's third entry locates the resources.
  const uint64_t directory = optional + 96 + 8ull * kResourceDirectoryIndex;
  // Three entries need 96 + 24 = 120 bytes of optional header. Has() must come before the read at
  // optional + 92: the entry lies at optional + 112, so its check covers that earlier field as
  // well.
  if (optional_size < 96 + 8 * (kResourceDirectoryIndex + 1) || !d.Has(directory, 8) ||
      d.U32(optional + 92) <= kResourceDirectoryIndex)
    return "the image has no resource directory, so no card sheet";
  const uint32_t resource_address = d.U32(directory);
  if (resource_address == 0 || d.U32(directory + 4) == 0) return "the image has no resources, so no card sheet";

  // The section table follows the optional header at its declared size, which may be larger than
  // the fields read here.
  const uint64_t table = optional + optional_size;
  if (!d.Has(table, 40ull * section_count)) return "the PE section table runs past the end of the file";
  std::vector<Section> sections;
  uint64_t needed = 0;
  for (uint32_t i = 0; i < section_count; ++i) {
    const uint64_t s = table + 40ull * i;
    const uint32_t virtual_size = d.U32(s + 8), raw_size = d.U32(s + 16);
    Section section{d.U32(s + 12), raw_size, d.U32(s + 20)};
    // The span is the smaller of the two sizes: raw 0x800 with virtual 0x6A4 gives 0x6A4. A
    // virtual size of zero leaves the raw size.
    if (virtual_size != 0 && virtual_size < section.span) section.span = virtual_size;
    // A section with no file data can't hold the resources, and its file offset must not count
    // towards needed.
    if (section.span == 0) continue;
    const uint64_t end = static_cast<uint64_t>(section.file_offset) + section.span;
    if (end > needed) needed = end;
    sections.push_back(section);
  }
  // Past this point every section's span lies inside the file, so whatever MapAddress finds can be
  // read from data.
  if (needed > size)
    return Format("the file is cut short: it has %llu bytes, its sections need %llu (an incomplete download or copy?)",
                  size, needed);

  uint64_t tree_offset = 0, tree_room = 0;
  if (!MapAddress(sections, resource_address, 16, &tree_offset, &tree_room))
    return Format("the resource directory (address 0x%llx) lies in no section of the file", resource_address);
  // The tree reaches to the end of its section's file data, whatever size the data directory
  // states.
  const ResourceTree tree(Bytes(data + tree_offset, static_cast<size_t>(tree_room)));
  uint64_t entry = 0;
  std::string fault = FindSheetEntry(tree, &entry);
  if (!fault.empty()) return fault;

  // Unlike the offsets inside the tree, this address is relative to the loaded image, so it has to
  // go through the sections again.
  const uint32_t sheet_address = tree.Data().U32(entry), sheet_size = tree.Data().U32(entry + 4);
  uint64_t sheet_offset = 0;
  // A size of zero can pass here; CheckCardSheet then refuses it as shorter than its header.
  if (!MapAddress(sections, sheet_address, sheet_size, &sheet_offset))
    return Format("the PACK bitmap's data (%llu bytes at address 0x%llx) lies outside the file's sections", sheet_size,
                  sheet_address);
  return CheckCardSheet(data + sheet_offset, sheet_size);
}
