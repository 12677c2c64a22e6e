/*
 * Finds its way through a PE file by offsets, each step feeding the next. ReadHeaders must succeed
 * first, since the directory and section lookups work from the headers_ it fills. Directory and
 * DirectoryOffset then give the root for a ResourceTree, whose searches return entries that hold
 * the offset of the next level down, until DataAt yields an address that AddressToOffset turns
 * into a file offset. Reads that do not fit come back as kPastEnd, kept apart from kNo so that
 * callers can tell damage from absence.
 */
#include "tools/pe/pe_data_file.h"

#include "tools/pe/text_format.h"

namespace pe {

std::string DataFile::ReadHeaders() {
  const Bytes& d = bytes_;
  // A file shorter than a DOS header reads its e_lfanew as 0 (the page's
  // zeros), and "MZ" is no PE signature.
  DosHeader dos;
  if (!DosHeader::Parse(d, &dos)) return "not a Windows program (no MZ header)";
  // The offset is a signed field, so values from 0x80000000 up are refused as negative. Has may
  // count the page's zeros, so the four signature bytes are also held against the file's true
  // size.
  const int32_t lfanew = static_cast<int32_t>(dos.nt_offset);
  const uint64_t nt = dos.nt_offset;
  // The signature, the file header and the optional header's magic.
  if (lfanew < 0 || !d.Has(nt, kOptionalHeaderAt + 2) || nt + 4 > d.Size())
    return Format("not a Windows program: its PE header offset (%llu) lies past the end of the file", nt);
  if (d.U32(nt) != kPeSignature) return "not a 32-bit Windows program (no PE signature)";
  Headers& h = headers_;
  h.nt = nt;
  FileHeader::Parse(d, nt + kFileHeaderAt, &h.file);
  h.optional_at = nt + kOptionalHeaderAt;
  // The table follows the optional header at the size the file header states, not at the size
  // parsed here.
  h.section_table = h.optional_at + h.file.optional_size;
  // The result is held back so that a wrong magic is reported before a header that is cut short.
  const bool whole = OptionalHeader::Parse(d, h.optional_at, &h.optional);
  if (h.optional.magic != kPe32Magic && h.optional.magic != kPe32PlusMagic)
    return Format("not a 32-bit PE image (optional header magic 0x%llx)", h.optional.magic);
  if (!whole) return "the PE header is cut short";
  h.directories = h.optional_at + h.optional.DirectoriesAt();
  return "";
}

Found DataFile::SectionAt(uint32_t i, SectionHeader* s) const {
  return SectionHeader::Parse(bytes_, headers_.section_table + SectionHeader::kSize * i, s) ? Found::kYes
                                                                                            : Found::kPastEnd;
}

Found DataFile::AddressToOffset(uint32_t address, uint64_t* offset, uint32_t* section) const {
  for (uint32_t i = 0; i < headers_.file.section_count; ++i) {
    SectionHeader s;
    if (SectionAt(i, &s) != Found::kYes) return Found::kPastEnd;
    const uint32_t end = s.virtual_address + s.raw_size;  // wraps as the loader's sum does
    // Address 0x3010 in a section at 0x3000 with raw size 0x200 and raw offset 0x800 gives 0x810.
    // If the sum wraps, `end` falls below the section's start and the section holds no address.
    if (s.virtual_address <= address && end > address) {
      *offset = static_cast<uint64_t>(s.raw_offset) + (address - s.virtual_address);
      if (section) *section = i;
      return Found::kYes;
    }
  }
  return Found::kNo;
}

Found DataFile::Directory(uint32_t index, uint32_t* address, uint32_t* size) const {
  if (index >= headers_.optional.directory_count) return Found::kNo;
  DataDirectory entry;
  if (!DataDirectory::Parse(bytes_, DirectoryEntryAt(index), &entry)) return Found::kPastEnd;
  *address = entry.address;
  *size = entry.size;
  // kYes says nothing about the size, which may be 0; callers must check it.
  return *address ? Found::kYes : Found::kNo;
}

Found DataFile::DirectoryOffset(uint32_t address, uint64_t* offset) const {
  if (address < headers_.optional.headers_size) {
    *offset = address;
    return Found::kYes;
  }
  return AddressToOffset(address, offset);
}

Found ResourceTree::Counts(uint32_t dir, uint32_t* named, uint32_t* ids) const {
  ResourceDirectory d;
  if (!ResourceDirectory::Parse(file_, root_ + dir, &d)) return Found::kPastEnd;
  *named = d.named;
  *ids = d.ids;
  return Found::kYes;
}

Found ResourceTree::EntryAt(uint32_t dir, uint32_t i, Entry* e) const {
  const uint64_t at = root_ + dir + ResourceDirectory::kSize + ResourceEntry::kSize * i;
  return ResourceEntry::Parse(file_, at, e) ? Found::kYes : Found::kPastEnd;
}

Found ResourceTree::FindId(uint32_t dir, uint16_t id, bool want_directory, Entry* e) const {
  uint32_t named = 0, ids = 0;
  if (Counts(dir, &named, &ids) != Found::kYes) return Found::kPastEnd;
  // Ids lie behind the named entries: with 2 named and 5 ids the search spans 2 to 6. Signed
  // bounds let an empty directory give high = -1, so the loop is skipped.
  int low = static_cast<int>(named), high = static_cast<int>(named + ids) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (EntryAt(dir, static_cast<uint32_t>(middle), e) != Found::kYes) return Found::kPastEnd;
    const uint16_t here = static_cast<uint16_t>(e->name);
    if (here == id) return e->IsDirectory() == want_directory ? Found::kYes : Found::kNo;
    if (here > id)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return Found::kNo;
}

Found ResourceTree::Compare(const std::string& name, uint32_t name_offset, int* result) const {
  const uint64_t at = root_ + name_offset;
  if (!file_.Has(at, kNameLengthSize)) return Found::kPastEnd;
  const uint32_t length = file_.U16(at);
  *result = 0;
  for (uint32_t i = 0; i < length; ++i) {
    // Past its end `name` reads as 0, so "PACK" against a stored "PACKS" gives a negative result
    // and the search goes left. Against "PAC" the loop ends equal and the length test below sends
    // it right.
    const uint16_t mine = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
    const uint64_t unit = at + kNameLengthSize + 2ull * i;
    // Units are checked one at a time, so a stored length that runs past the end matters only if
    // the comparison gets that far.
    if (!file_.Has(unit, 2)) return Found::kPastEnd;
    const uint16_t theirs = file_.U16(unit);
    *result = mine - theirs;  // case matters: FindResource passes the name upper-cased
    if (*result != 0 || mine == 0) break;
  }
  if (*result == 0 && length != name.size()) *result = 1;  // not the name: search on to the right
  return Found::kYes;
}

Found ResourceTree::FindName(uint32_t dir, const std::string& name, bool want_directory, Entry* e) const {
  uint32_t named = 0, ids = 0;
  if (Counts(dir, &named, &ids) != Found::kYes) return Found::kPastEnd;
  int low = 0, high = static_cast<int>(named) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (EntryAt(dir, static_cast<uint32_t>(middle), e) != Found::kYes) return Found::kPastEnd;
    int result = 0;
    if (Compare(name, e->NameOffset(), &result) != Found::kYes) return Found::kPastEnd;
    if (result == 0) return e->IsDirectory() == want_directory ? Found::kYes : Found::kNo;
    if (result < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return Found::kNo;
}

Found ResourceTree::First(uint32_t dir, bool want_directory, Entry* e) const {
  uint32_t named = 0, ids = 0;
  if (Counts(dir, &named, &ids) != Found::kYes) return Found::kPastEnd;
  // Goes in stored order over named and id entries alike, passing over those of the wrong kind.
  for (uint32_t i = 0; i < named + ids; ++i) {
    if (EntryAt(dir, i, e) != Found::kYes) return Found::kPastEnd;
    if (e->IsDirectory() == want_directory) return Found::kYes;
  }
  return Found::kNo;
}

Found ResourceTree::NameText(const Entry& e, std::string* text) const {
  std::u16string units;
  const Found found = NameUnits(e, &units);
  if (found != Found::kYes) return found;
  text->clear();
  for (const char16_t c : units) text->push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  return Found::kYes;
}

Found ResourceTree::NameUnits(const Entry& e, std::u16string* units) const {
  if (!e.IsNamed()) return Found::kNo;
  const uint64_t at = root_ + e.NameOffset();
  if (!file_.Has(at, kNameLengthSize)) return Found::kPastEnd;
  const uint32_t length = file_.U16(at);
  // The length counts 16-bit units, so "PACK" takes 2 + 8 = 10 bytes. The whole range is checked
  // before `units` is cleared, so a failure leaves the caller's string as it was.
  if (!file_.Has(at + kNameLengthSize, 2ull * length)) return Found::kPastEnd;
  units->clear();
  for (uint32_t i = 0; i < length; ++i)
    units->push_back(static_cast<char16_t>(file_.U16(at + kNameLengthSize + 2ull * i)));
  return Found::kYes;
}

Found ResourceTree::DataAt(uint32_t offset, ResourceDataEntry* data) const {
  return ResourceDataEntry::Parse(file_, root_ + offset, data) ? Found::kYes : Found::kPastEnd;
}

}  // namespace pe
