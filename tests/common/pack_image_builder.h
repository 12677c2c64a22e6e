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

struct PackImage {
  std::vector<uint8_t> bytes;
  // File offsets of the parts tests change.
  size_t pe = 0;               // "PE\0\0"
  size_t optional = 0;         // optional header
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
};

inline PackImage BuildPackImage(const std::vector<uint8_t>& sheet) {
  PackImage im;
  std::vector<uint8_t>& d = im.bytes;
  const size_t kHeaders = 0x200;
  d.assign(kHeaders, 0);
  d[0] = 'M';
  d[1] = 'Z';
  im.pe = 0x40;
  PutLE32(d, 0x3C, static_cast<uint32_t>(im.pe));
  d[im.pe] = 'P';
  d[im.pe + 1] = 'E';
  PutLE16(d, im.pe + 4, 0x14C);  // i386
  PutLE16(d, im.pe + 6, 1);      // one section
  PutLE16(d, im.pe + 20, 224);   // optional header size
  PutLE16(d, im.pe + 22, 0x0102);
  im.optional = im.pe + 24;
  PutLE16(d, im.optional, 0x10B);
  PutLE32(d, im.optional + 32, 0x1000);  // section alignment
  PutLE32(d, im.optional + 36, 0x200);   // file alignment
  PutLE32(d, im.optional + 60, static_cast<uint32_t>(kHeaders));
  PutLE16(d, im.optional + 68, 2);       // GUI
  PutLE32(d, im.optional + 92, 16);      // data directory entries
  im.resource_entry = im.optional + 96 + 2 * 8;
  im.section = im.optional + 224;

  // The resource section, offsets relative to its start.
  std::vector<uint8_t> r;
  auto grow = [&](size_t n) {
    const size_t at = r.size();
    r.resize(at + n);
    return at;
  };
  auto directory = [&](uint16_t named, uint16_t ids) {
    const size_t at = grow(16 + 8 * (named + ids));
    PutLE16(r, at + 12, named);
    PutLE16(r, at + 14, ids);
    return at;
  };
  const size_t root = directory(0, 1);
  const size_t names = directory(2, 0);
  const size_t frieze_languages = directory(0, 1);
  const size_t pack_languages = directory(0, 1);
  const size_t frieze_data = grow(16);
  const size_t pack_data = grow(16);
  auto text = [&](const std::string& s) {
    const size_t at = grow(2 + 2 * s.size());
    PutLE16(r, at, static_cast<uint32_t>(s.size()));
    for (size_t i = 0; i < s.size(); ++i) PutLE16(r, at + 2 + 2 * i, static_cast<uint8_t>(s[i]));
    return at;
  };
  const size_t frieze_name = text("FRIEZE");
  const size_t pack_name = text("PACK");
  grow((4 - r.size() % 4) % 4);
  const std::vector<uint8_t> frieze = PackedDib(8, 1, 8, 0, std::vector<uint8_t>(1024), std::vector<uint8_t>(8));
  const size_t frieze_bytes = grow(frieze.size());
  std::copy(frieze.begin(), frieze.end(), r.begin() + frieze_bytes);
  const size_t sheet_bytes = grow(sheet.size());
  std::copy(sheet.begin(), sheet.end(), r.begin() + sheet_bytes);

  const uint32_t kSubdirectory = 0x80000000u;
  PutLE32(r, root + 16, 2);
  PutLE32(r, root + 20, kSubdirectory | static_cast<uint32_t>(names));
  PutLE32(r, names + 16, kSubdirectory | static_cast<uint32_t>(frieze_name));
  PutLE32(r, names + 20, kSubdirectory | static_cast<uint32_t>(frieze_languages));
  PutLE32(r, names + 24, kSubdirectory | static_cast<uint32_t>(pack_name));
  PutLE32(r, names + 28, kSubdirectory | static_cast<uint32_t>(pack_languages));
  PutLE32(r, frieze_languages + 20, static_cast<uint32_t>(frieze_data));
  PutLE32(r, pack_languages + 20, static_cast<uint32_t>(pack_data));
  PutLE32(r, frieze_data, im.section_address + static_cast<uint32_t>(frieze_bytes));
  PutLE32(r, frieze_data + 4, static_cast<uint32_t>(frieze.size()));
  PutLE32(r, pack_data, im.section_address + static_cast<uint32_t>(sheet_bytes));
  PutLE32(r, pack_data + 4, static_cast<uint32_t>(sheet.size()));

  const uint32_t raw_size = static_cast<uint32_t>((r.size() + 0x1FF) / 0x200 * 0x200);
  r.resize(raw_size);
  d.insert(d.end(), r.begin(), r.end());
  PutLE32(d, im.optional + 56, im.section_address + (raw_size + 0xFFF) / 0x1000 * 0x1000);  // image size
  PutLE32(d, im.resource_entry, im.section_address);
  PutLE32(d, im.resource_entry + 4, static_cast<uint32_t>(pack_name + 10));
  const char kName[] = ".rsrc";
  for (size_t i = 0; i < 5; ++i) d[im.section + i] = static_cast<uint8_t>(kName[i]);
  PutLE32(d, im.section + 8, static_cast<uint32_t>(r.size()));
  PutLE32(d, im.section + 12, im.section_address);
  PutLE32(d, im.section + 16, raw_size);
  PutLE32(d, im.section + 20, static_cast<uint32_t>(kHeaders));
  PutLE32(d, im.section + 36, 0x40000040u);  // initialised data, readable

  im.tree = kHeaders;
  im.type_entry = kHeaders + root + 16;
  im.names = kHeaders + names;
  im.pack_entry = kHeaders + names + 24;
  im.pack_name = kHeaders + pack_name;
  im.languages = kHeaders + pack_languages;
  im.language_entry = kHeaders + pack_languages + 16;
  im.data_entry = kHeaders + pack_data;
  im.sheet = kHeaders + sheet_bytes;
  return im;
}
