// A small 32-bit PE image laid out byte by byte around a given card sheet:
// headers, one resource section holding two bitmaps (FRIEZE, then PACK) in
// the neutral language. Tests change a few bytes at the offsets it reports.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/packed_dib.h"
#include "tools/pe/pe_headers.h"
#include "tools/pe/resource_types.h"

struct PackImage {
  std::vector<uint8_t> bytes;
  // File offsets of the parts tests change.
  size_t pe = 0;               // "PE\0\0"
  size_t file_header = 0;      // the file header after it
  size_t optional = 0;         // optional header
  size_t directories = 0;      // data directory
  size_t resource_entry = 0;   // data directory entry 2: address, size
  size_t section = 0;          // the one section header
  size_t tree = 0;             // resource tree: root directory
  size_t type_entry = 0;       // root entry: id 2 -> names
  size_t names = 0;            // the bitmaps' name directory
  size_t pack_entry = 0;       // name entry "PACK" -> languages
  size_t pack_name = 0;        // the string "PACK"
  size_t languages = 0;        // PACK's language directory
  size_t language_entry = 0;   // id 0 -> data entry
  size_t data_entry = 0;       // address, size of the sheet
  size_t sheet = 0;            // the sheet's bytes
  uint32_t section_address = 0x1000;

  // The file offset of data directory entry `index`.
  size_t DirectoryEntry(uint32_t index) const { return directories + pe::DataDirectory::kSize * index; }
};

inline PackImage BuildPackImage(const std::vector<uint8_t>& sheet) {
  PackImage im;
  std::vector<uint8_t>& d = im.bytes;
  const uint32_t kHeaders = 0x200, kFileAlignment = 0x200, kSectionAlignment = 0x1000;
  d.assign(kHeaders, 0);
  im.pe = 0x40;
  pe::DosHeader dos;
  dos.nt_offset = static_cast<uint32_t>(im.pe);
  dos.Write(d);
  pe::Put32(d, im.pe, pe::kPeSignature);
  im.file_header = im.pe + pe::kFileHeaderAt;
  pe::FileHeader file;
  file.machine = pe::kMachineI386;
  file.section_count = 1;
  file.optional_size = 224;
  file.characteristics = 0x0102;  // executable, 32-bit
  file.Write(d, im.file_header);
  im.optional = im.pe + pe::kOptionalHeaderAt;
  pe::OptionalHeader optional;
  optional.magic = pe::kPe32Magic;
  optional.section_alignment = kSectionAlignment;
  optional.file_alignment = kFileAlignment;
  optional.headers_size = kHeaders;
  optional.subsystem = pe::kSubsystemWindowsGui;
  optional.directory_count = pe::kDirectoryCount;
  im.directories = im.optional + optional.DirectoriesAt();
  im.resource_entry = im.DirectoryEntry(pe::kResourceDirectory);
  im.section = im.optional + file.optional_size;

  // The resource section, offsets relative to its start.
  std::vector<uint8_t> r;
  auto grow = [&](size_t n) {
    const size_t at = r.size();
    r.resize(at + n);
    return at;
  };
  auto directory = [&](uint16_t named, uint16_t ids) {
    const size_t at = grow(pe::ResourceDirectory::kSize + pe::ResourceEntry::kSize * (named + ids));
    pe::ResourceDirectory{named, ids}.Write(r, at);
    return at;
  };
  auto entry = [&](size_t dir, size_t i, uint32_t name, uint32_t target) {
    pe::ResourceEntry{name, target}.Write(r, dir + pe::ResourceDirectory::kSize + pe::ResourceEntry::kSize * i);
  };
  const size_t root = directory(0, 1);
  const size_t names = directory(2, 0);
  const size_t frieze_languages = directory(0, 1);
  const size_t pack_languages = directory(0, 1);
  const size_t frieze_data = grow(pe::ResourceDataEntry::kSize);
  const size_t pack_data = grow(pe::ResourceDataEntry::kSize);
  auto text = [&](const std::string& s) {
    const size_t at = grow(pe::kNameLengthSize + 2 * s.size());
    pe::Put16(r, at, static_cast<uint32_t>(s.size()));
    for (size_t i = 0; i < s.size(); ++i) pe::Put16(r, at + pe::kNameLengthSize + 2 * i, static_cast<uint8_t>(s[i]));
    return at;
  };
  const size_t frieze_name = text("FRIEZE");
  const size_t pack_name = text(pe::kSheetResourceName);
  grow((4 - r.size() % 4) % 4);
  const std::vector<uint8_t> frieze = PackedDib(8, 1, 8, 0, std::vector<uint8_t>(1024), std::vector<uint8_t>(8));
  const size_t frieze_bytes = grow(frieze.size());
  std::copy(frieze.begin(), frieze.end(), r.begin() + frieze_bytes);
  const size_t sheet_bytes = grow(sheet.size());
  std::copy(sheet.begin(), sheet.end(), r.begin() + sheet_bytes);

  const uint32_t kSubdirectory = pe::ResourceEntry::kHighBit, kNamed = pe::ResourceEntry::kHighBit;
  entry(root, 0, pe::kBitmapType, kSubdirectory | static_cast<uint32_t>(names));
  entry(names, 0, kNamed | static_cast<uint32_t>(frieze_name), kSubdirectory | static_cast<uint32_t>(frieze_languages));
  entry(names, 1, kNamed | static_cast<uint32_t>(pack_name), kSubdirectory | static_cast<uint32_t>(pack_languages));
  entry(frieze_languages, 0, pe::kNeutralLanguage, static_cast<uint32_t>(frieze_data));
  entry(pack_languages, 0, pe::kNeutralLanguage, static_cast<uint32_t>(pack_data));
  pe::ResourceDataEntry{im.section_address + static_cast<uint32_t>(frieze_bytes), static_cast<uint32_t>(frieze.size()),
                        0}
      .Write(r, frieze_data);
  pe::ResourceDataEntry{im.section_address + static_cast<uint32_t>(sheet_bytes), static_cast<uint32_t>(sheet.size()), 0}
      .Write(r, pack_data);

  const uint32_t raw_size = pe::Align<uint32_t>(static_cast<uint32_t>(r.size()), kFileAlignment);
  r.resize(raw_size);
  d.insert(d.end(), r.begin(), r.end());
  optional.image_size = im.section_address + pe::Align(raw_size, kSectionAlignment);
  optional.Write(d, im.optional);
  pe::DataDirectory{im.section_address, static_cast<uint32_t>(pack_name + 10)}.Write(d, im.resource_entry);
  pe::SectionHeader section;
  section.SetName(".rsrc");
  section.virtual_size = static_cast<uint32_t>(r.size());
  section.virtual_address = im.section_address;
  section.raw_size = raw_size;
  section.raw_offset = kHeaders;
  section.characteristics = 0x40000040u;  // initialised data, readable
  section.Write(d, im.section);

  im.tree = kHeaders;
  im.type_entry = kHeaders + root + pe::ResourceDirectory::kSize;
  im.names = kHeaders + names;
  im.pack_entry = kHeaders + names + pe::ResourceDirectory::kSize + pe::ResourceEntry::kSize;
  im.pack_name = kHeaders + pack_name;
  im.languages = kHeaders + pack_languages;
  im.language_entry = kHeaders + pack_languages + pe::ResourceDirectory::kSize;
  im.data_entry = kHeaders + pack_data;
  im.sheet = kHeaders + sheet_bytes;
  return im;
}
