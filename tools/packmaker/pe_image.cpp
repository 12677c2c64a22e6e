#include "tools/packmaker/pe_image.h"

namespace {

constexpr uint32_t kResourceDirectory = 2, kRelocationDirectory = 5;

uint32_t U16(const std::string& d, uint64_t at) {
  return static_cast<unsigned char>(d[at]) | static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8;
}
uint32_t U32(const std::string& d, uint64_t at) { return U16(d, at) | U16(d, at + 2) << 16; }
void Put32(std::string* d, uint64_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*d)[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}
bool Has(const std::string& d, uint64_t at, uint64_t n) { return at <= d.size() && n <= d.size() - at; }
uint32_t Align(uint32_t n, uint32_t to) { return (n + to - 1) / to * to; }

struct SectionHeader {
  std::string name;
  uint32_t virtual_size, address, raw_size, raw_at;
};

SectionHeader SectionAt(const std::string& d, const PeLayout& l, uint32_t i) {
  const uint64_t s = l.sections + 40ull * i;
  std::string name = d.substr(s, 8);
  name.resize(name.find('\0') == std::string::npos ? 8 : name.find('\0'));
  return {name, U32(d, s + 8), U32(d, s + 12), U32(d, s + 16), U32(d, s + 20)};
}

uint32_t DirectoryAt(const PeLayout& l, uint32_t index) { return l.optional + 96 + 8 * index; }

}  // namespace

uint32_t PeChecksum(const std::string& image, uint32_t checksum_offset) {
  uint64_t sum = 0;
  for (size_t i = 0; i < image.size(); i += 2) {
    if (i == checksum_offset || i == checksum_offset + 2) continue;
    uint32_t word = static_cast<unsigned char>(image[i]);
    if (i + 1 < image.size()) word |= static_cast<uint32_t>(static_cast<unsigned char>(image[i + 1])) << 8;
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

std::string ReadPeResources(const std::string& d, PeLayout* l, std::vector<Resource>* resources) {
  if (!Has(d, 0, 64) || d[0] != 'M' || d[1] != 'Z') return "it is not a Windows program (no MZ header)";
  l->pe = U32(d, 0x3C);
  if (!Has(d, l->pe, 24) || d.compare(l->pe, 4, std::string("PE\0\0", 4)) != 0)
    return "it is not a Windows program (no PE header)";
  if (U16(d, l->pe + 4) != 0x14C) return "it is not a 32-bit x86 program";
  l->section_count = U16(d, l->pe + 6);
  const uint32_t optional_size = U16(d, l->pe + 20);
  l->optional = l->pe + 24;
  l->sections = l->optional + optional_size;
  if (optional_size < 96 + 8 * 16 || !Has(d, l->optional, optional_size) || U16(d, l->optional) != 0x10B ||
      U32(d, l->optional + 92) < 16)
    return "it has no complete 32-bit optional header";
  if (U32(d, l->pe + 12) != 0 || U32(d, l->pe + 16) != 0) return "it carries a symbol table";
  if (U16(d, l->optional + 68) != 2) return "it is not a windowed (GUI) program";
  l->section_alignment = U32(d, l->optional + 32);
  l->file_alignment = U32(d, l->optional + 36);
  if (l->file_alignment < 512 || l->file_alignment > 65536 || (l->file_alignment & (l->file_alignment - 1)) ||
      l->section_alignment < l->file_alignment || (l->section_alignment & (l->section_alignment - 1)))
    return "its alignments are not a program's";
  if (l->section_count == 0 || l->section_count > 96 || !Has(d, l->sections, 40ull * l->section_count))
    return "its section table is damaged";
  if (U32(d, DirectoryAt(*l, 4)) || U32(d, DirectoryAt(*l, 4) + 4)) return "it is signed";

  const uint32_t resource_address = U32(d, DirectoryAt(*l, kResourceDirectory));
  bool found = false;
  uint64_t end_of_file_data = 0, end_of_image = 0;
  for (uint32_t i = 0; i < l->section_count; ++i) {
    const SectionHeader s = SectionAt(d, *l, i);
    if (!Has(d, s.raw_at, s.raw_size)) return "a section lies past the end of the file";
    if (s.raw_at % l->file_alignment || s.address % l->section_alignment)
      return "a section is not aligned";
    if (s.address < end_of_image || (s.raw_size && s.raw_at < end_of_file_data))
      return "its sections are not in order";
    end_of_image = s.address + static_cast<uint64_t>(Align(s.virtual_size ? s.virtual_size : s.raw_size,
                                                           l->section_alignment));
    if (s.raw_size) end_of_file_data = s.raw_at + static_cast<uint64_t>(s.raw_size);
    if (s.address == resource_address && s.name == ".rsrc") {
      found = true;
      l->resource_index = i;
    } else if (found && s.name != ".reloc") {
      return "a section other than the base relocations follows its resources";
    }
  }
  if (!found) return "it has no resource section";
  if (end_of_file_data != d.size()) return "it has data beyond its last section";
  for (uint32_t k = 0; k < 16; ++k) {
    if (k == kResourceDirectory || k == kRelocationDirectory) continue;
    const uint32_t address = U32(d, DirectoryAt(*l, k));
    if (address >= resource_address) return "a table other than the relocations lies after its resources";
  }
  const SectionHeader rsrc = SectionAt(d, *l, l->resource_index);
  const uint32_t mapped = rsrc.virtual_size && rsrc.virtual_size < rsrc.raw_size ? rsrc.virtual_size : rsrc.raw_size;
  const std::string fault = ReadResourceTree(d.substr(rsrc.raw_at, mapped), rsrc.address, resources);
  return fault.empty() ? "" : "its resources are damaged: " + fault;
}

std::string ReplacePeResources(const std::string& d, const PeLayout& l, const std::vector<Resource>& resources) {
  const SectionHeader rsrc = SectionAt(d, l, l.resource_index);
  std::string section = WriteResourceTree(resources, rsrc.address);
  const uint32_t virtual_size = static_cast<uint32_t>(section.size());
  section.resize(Align(virtual_size, l.file_alignment), '\0');

  std::string out = d.substr(0, rsrc.raw_at) + section;
  const uint64_t rsrc_header = l.sections + 40ull * l.resource_index;
  Put32(&out, rsrc_header + 8, virtual_size);
  Put32(&out, rsrc_header + 16, static_cast<uint32_t>(section.size()));
  Put32(&out, DirectoryAt(l, kResourceDirectory) + 4, virtual_size);
  int64_t initialised = static_cast<int64_t>(section.size()) - rsrc.raw_size;

  // The sections after it (the base relocations) move up behind it.
  uint32_t next_address = rsrc.address + Align(virtual_size, l.section_alignment);
  uint32_t image_end = next_address;
  for (uint32_t i = l.resource_index + 1; i < l.section_count; ++i) {
    const SectionHeader s = SectionAt(d, l, i);
    const uint64_t header = l.sections + 40ull * i;
    const uint32_t relocations = U32(d, DirectoryAt(l, kRelocationDirectory));
    if (relocations >= s.address && relocations < s.address + (s.virtual_size ? s.virtual_size : s.raw_size))
      Put32(&out, DirectoryAt(l, kRelocationDirectory), relocations - s.address + next_address);
    Put32(&out, header + 12, next_address);
    Put32(&out, header + 20, s.raw_size ? static_cast<uint32_t>(out.size()) : 0);
    out.append(d, s.raw_at, s.raw_size);
    next_address += Align(s.virtual_size ? s.virtual_size : s.raw_size, l.section_alignment);
    image_end = next_address;
  }
  Put32(&out, l.optional + 56, image_end);  // SizeOfImage
  const uint32_t old_initialised = U32(d, l.optional + 8);
  Put32(&out, l.optional + 8, static_cast<uint32_t>(old_initialised + initialised));
  Put32(&out, l.optional + 64, PeChecksum(out, l.optional + 64));
  return out;
}
