/*
 * Walks a PE image from its DOS header to a resource's data entry by offset arithmetic.
 * ReadHeaders must run first: it fills headers_, from which the section and directory lookups
 * work. Addresses from Directory and DataAt are relative, and DirectoryOffset or AddressToOffset
 * turns them into file offsets, which may still lie past the file. ResourceTree goes down one
 * level per call, each search taking the Offset() of the entry found before it.
 */
#include "tools/packcheck/pe_data_file.h"

#include <cstdio>

namespace pe {

namespace {

constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;

std::string Format(const char* fmt, unsigned long long a = 0) {
  char text[200];
  std::snprintf(text, sizeof text, fmt, a);
  return text;
}


}  // namespace

std::string DataFile::ReadHeaders() {
  const Bytes& d = bytes_;
  // A file shorter than a DOS header reads its e_lfanew as 0 (the page's
  // zeros), and "MZ" is no PE signature.
  if (d.Size() < 64 || d.U8(0) != 'M' || d.U8(1) != 'Z') return "not a Windows program (no MZ header)";
  const int32_t lfanew = static_cast<int32_t>(d.U32(0x3C));
  const uint64_t nt = static_cast<uint32_t>(lfanew);
  // 26 bytes are the signature (4), the file header (20) and the optional header's magic (2). They
  // may reach into the zeros of the last page, but the signature itself must lie in the file's
  // real bytes.
  if (lfanew < 0 || !d.Has(nt, 26) || nt + 4 > d.Size())
    return Format("not a Windows program: its PE header offset (%llu) lies past the end of the file", nt);
  if (d.U32(nt) != 0x00004550) return "not a 32-bit Windows program (no PE signature)";
  Headers& h = headers_;
  h.nt = nt;
  h.machine = d.U16(nt + 4);
  h.section_count = d.U16(nt + 6);
  const uint64_t optional = nt + 24;
  // The table is placed by the optional header's stated size, not by the size its magic implies,
  // so an unusual size moves the table.
  h.section_table = optional + d.U16(nt + 20);
  const uint16_t magic = d.U16(optional);
  if (magic != kPe32Magic && magic != kPe32PlusMagic)
    return Format("not a 32-bit PE image (optional header magic 0x%llx)", magic);
  h.pe32_plus = magic == kPe32PlusMagic;
  // Wider fields before the count move it from 92 to 108 in the 64-bit form; the directory table
  // then starts at 96 or 112.
  const uint64_t count_at = optional + (h.pe32_plus ? 108 : 92);
  if (!d.Has(optional + 60, 4) || !d.Has(count_at, 4)) return "the PE header is cut short";
  h.size_of_headers = d.U32(optional + 60);
  h.directory_count = d.U32(count_at);
  h.directories = count_at + 4;
  return "";
}

Found DataFile::SectionAt(uint32_t i, Section* s) const {
  const uint64_t at = headers_.section_table + 40ull * i;
  if (!bytes_.Has(at, 40)) return Found::kPastEnd;
  s->name.clear();
  for (uint64_t i = 0; i < 8 && bytes_.U8(at + i); ++i) s->name.push_back(static_cast<char>(bytes_.U8(at + i)));
  s->virtual_size = bytes_.U32(at + 8);
  s->virtual_address = bytes_.U32(at + 12);
  s->raw_size = bytes_.U32(at + 16);
  s->raw_offset = bytes_.U32(at + 20);
  return Found::kYes;
}

Found DataFile::AddressToOffset(uint32_t address, uint64_t* offset, uint32_t* section) const {
  for (uint32_t i = 0; i < headers_.section_count; ++i) {
    Section s;
    if (SectionAt(i, &s) != Found::kYes) return Found::kPastEnd;
    // With VirtualAddress 0x1000, SizeOfRawData 0x200 and raw offset 0x400, address 0x1010 gives
    // offset 0x410. A section at 0xFFFFF000 with 0x2000 raw bytes wraps to an end of 0x1000 and so
    // holds no address; a 64-bit sum would let it match.
    const uint32_t end = s.virtual_address + s.raw_size;  // wraps as the loader's sum does
    if (s.virtual_address <= address && end > address) {
      *offset = static_cast<uint64_t>(s.raw_offset) + (address - s.virtual_address);
      if (section) *section = i;
      return Found::kYes;
    }
  }
  return Found::kNo;
}

Found DataFile::Directory(uint32_t index, uint32_t* address, uint32_t* size) const {
  if (index >= headers_.directory_count) return Found::kNo;
  const uint64_t at = headers_.directories + 8ull * index;
  if (!bytes_.Has(at, 8)) return Found::kPastEnd;
  *address = bytes_.U32(at);
  *size = bytes_.U32(at + 4);
  return *address ? Found::kYes : Found::kNo;
}

Found DataFile::DirectoryOffset(uint32_t address, uint64_t* offset) const {
  if (address < headers_.size_of_headers) {
    *offset = address;
    return Found::kYes;
  }
  return AddressToOffset(address, offset);
}

Found ResourceTree::Counts(uint32_t dir, uint32_t* named, uint32_t* ids) const {
  const uint64_t at = root_ + dir;
  if (!file_.Has(at, 16)) return Found::kPastEnd;
  *named = file_.U16(at + 12);
  *ids = file_.U16(at + 14);
  return Found::kYes;
}

Found ResourceTree::EntryAt(uint32_t dir, uint32_t i, Entry* e) const {
  // Entries of 8 bytes follow the 16-byte directory header. i is not compared with the counts, so
  // the caller keeps it below named + ids.
  const uint64_t at = root_ + dir + 16 + 8ull * i;
  if (!file_.Has(at, 8)) return Found::kPastEnd;
  e->name = file_.U32(at);
  e->target = file_.U32(at + 4);
  return Found::kYes;
}

Found ResourceTree::FindId(uint32_t dir, uint16_t id, bool want_directory, Entry* e) const {
  uint32_t named = 0, ids = 0;
  if (Counts(dir, &named, &ids) != Found::kYes) return Found::kPastEnd;
  // Ids sit after the named entries: with 2 names and 5 ids the search covers slots 2 to 6 and
  // probes 4 first. With no ids, high is low - 1 and the loop does not run.
  int low = static_cast<int>(named), high = static_cast<int>(named + ids) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    // Each probe overwrites *e, so after kNo it may hold an entry that did not match; it means
    // something only on kYes.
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
  if (!file_.Has(at, 2)) return Found::kPastEnd;
  const uint32_t length = file_.U16(at);
  *result = 0;
  for (uint32_t i = 0; i < length; ++i) {
    // Past its end the name reads as 0, so it compares lower than a longer stored name: PACK
    // against PACKS gives 0 - 'S', and the search goes left.
    const uint16_t mine = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
    if (!file_.Has(at + 2 + 2ull * i, 2)) return Found::kPastEnd;
    const uint16_t theirs = file_.U16(at + 2 + 2ull * i);
    *result = mine - theirs;  // case matters: FindResource passes the name upper-cased
    if (*result != 0 || mine == 0) break;
  }
  // A stored PAC runs out with no difference found against PACK; only the lengths tell them apart,
  // and the wanted name counts as the greater.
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
    if (Compare(name, e->name & 0x7FFFFFFFu, &result) != Found::kYes) return Found::kPastEnd;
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
  if (!(e.name & 0x80000000u)) return Found::kNo;
  const uint64_t at = root_ + (e.name & 0x7FFFFFFFu);
  if (!file_.Has(at, 2)) return Found::kPastEnd;
  const uint32_t length = file_.U16(at);
  // The whole name is checked before *units is touched, so a failed read leaves the caller's
  // string as it was.
  if (!file_.Has(at + 2, 2ull * length)) return Found::kPastEnd;
  units->clear();
  for (uint32_t i = 0; i < length; ++i) units->push_back(static_cast<char16_t>(file_.U16(at + 2 + 2ull * i)));
  return Found::kYes;
}

Found ResourceTree::DataAt(uint32_t offset, uint32_t* address, uint32_t* size) const {
  const uint64_t at = root_ + offset;
  // The address read here is relative to the image, unlike the offsets within the tree, which
  // count from root_; it must be mapped to a file offset before use.
  if (!file_.Has(at, 8)) return Found::kPastEnd;
  *address = file_.U32(at);
  *size = file_.U32(at + 4);
  return Found::kYes;
}

}  // namespace pe
