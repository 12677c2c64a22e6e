#include "tools/packmaker/pe_image.h"

namespace {

using pe::Found;

constexpr uint32_t kSecurityDirectory = 4, kRelocationDirectory = 5;
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kWindowsGui = 2;

void Put32(std::string* d, uint64_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*d)[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}
uint32_t Align(uint32_t n, uint32_t to) { return (n + to - 1) / to * to; }

uint32_t DirectoryAt(const PeLayout& l, uint32_t index) { return l.optional + 96 + 8 * index; }

// The span the section takes in memory.
uint32_t MemorySize(const pe::Section& s) { return s.virtual_size ? s.virtual_size : s.raw_size; }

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
  pe::DataFile file(reinterpret_cast<const uint8_t*>(d.data()), d.size());
  std::string fault = file.ReadHeaders();
  if (!fault.empty()) return fault;
  const pe::Headers& h = file.Header();
  const pe::Bytes& b = file.File();
  // The loader reads a file's last page past its end as zeros; a file
  // that is rewritten has only its own bytes.
  auto in_file = [&](uint64_t at, uint64_t n) { return at <= d.size() && n <= d.size() - at; };

  if (h.machine != kMachineI386) return "it is not a 32-bit x86 program";
  l->pe = static_cast<uint32_t>(h.nt);
  l->section_count = h.section_count;
  l->optional = l->pe + 24;
  l->sections = static_cast<uint32_t>(h.section_table);
  const uint32_t optional_size = l->sections - l->optional;
  if (optional_size < 96 + 8 * 16 || !in_file(l->optional, optional_size) || h.pe32_plus || h.directory_count < 16)
    return "it has no complete 32-bit optional header";
  if (b.U32(l->pe + 12) != 0 || b.U32(l->pe + 16) != 0) return "it carries a symbol table";
  if (b.U16(l->optional + 68) != kWindowsGui) return "it is not a windowed (GUI) program";
  l->section_alignment = b.U32(l->optional + 32);
  l->file_alignment = b.U32(l->optional + 36);
  if (l->file_alignment < 512 || l->file_alignment > 65536 || (l->file_alignment & (l->file_alignment - 1)) ||
      l->section_alignment < l->file_alignment || (l->section_alignment & (l->section_alignment - 1)))
    return "its alignments are not a program's";
  if (l->section_count == 0 || l->section_count > 96 || !in_file(l->sections, 40ull * l->section_count))
    return "its section table is damaged";
  uint32_t address = 0, size = 0;
  file.Directory(kSecurityDirectory, &address, &size);
  if (address || size) return "it is signed";
  l->checksum = b.U32(l->optional + 64);
  l->initialised_data = b.U32(l->optional + 8);
  file.Directory(kRelocationDirectory, &l->relocations, &size);

  uint32_t resource_address = 0;
  file.Directory(pe::kResourceDirectory, &resource_address, &size);
  bool found = false;
  uint64_t end_of_file_data = 0, end_of_image = 0;
  l->section_headers.clear();
  for (uint32_t i = 0; i < l->section_count; ++i) {
    pe::Section s;
    file.SectionAt(i, &s);  // the table lies in the file
    l->section_headers.push_back(s);
    if (!in_file(s.raw_offset, s.raw_size)) return "a section lies past the end of the file";
    if (s.raw_offset % l->file_alignment || s.virtual_address % l->section_alignment)
      return "a section is not aligned";
    if (s.virtual_address < end_of_image || (s.raw_size && s.raw_offset < end_of_file_data))
      return "its sections are not in order";
    end_of_image = s.virtual_address + static_cast<uint64_t>(Align(MemorySize(s), l->section_alignment));
    if (s.raw_size) end_of_file_data = s.raw_offset + static_cast<uint64_t>(s.raw_size);
    if (s.virtual_address == resource_address && s.name == ".rsrc") {
      found = true;
      l->resource_index = i;
    } else if (found && s.name != ".reloc") {
      return "a section other than the base relocations follows its resources";
    }
  }
  if (!found) return "it has no resource section";
  if (end_of_file_data != d.size()) return "it has data beyond its last section";
  for (uint32_t k = 0; k < 16; ++k) {
    if (k == pe::kResourceDirectory || k == kRelocationDirectory) continue;
    file.Directory(k, &address, &size);
    if (address >= resource_address) return "a table other than the relocations lies after its resources";
  }
  const pe::Section& rsrc = l->section_headers[l->resource_index];
  const uint32_t mapped = rsrc.virtual_size && rsrc.virtual_size < rsrc.raw_size ? rsrc.virtual_size : rsrc.raw_size;
  fault = ReadResourceTree(d.substr(rsrc.raw_offset, mapped), rsrc.virtual_address, resources);
  return fault.empty() ? "" : "its resources are damaged: " + fault;
}

std::string ReplacePeResources(const std::string& d, const PeLayout& l, const std::vector<Resource>& resources) {
  const pe::Section& rsrc = l.section_headers[l.resource_index];
  std::string section = WriteResourceTree(resources, rsrc.virtual_address);
  const uint32_t virtual_size = static_cast<uint32_t>(section.size());
  section.resize(Align(virtual_size, l.file_alignment), '\0');

  std::string out = d.substr(0, rsrc.raw_offset) + section;
  const uint64_t rsrc_header = l.sections + 40ull * l.resource_index;
  Put32(&out, rsrc_header + 8, virtual_size);
  Put32(&out, rsrc_header + 16, static_cast<uint32_t>(section.size()));
  Put32(&out, DirectoryAt(l, pe::kResourceDirectory) + 4, virtual_size);
  int64_t initialised = static_cast<int64_t>(section.size()) - rsrc.raw_size;

  // The sections after it (the base relocations) move up behind it.
  uint32_t next_address = rsrc.virtual_address + Align(virtual_size, l.section_alignment);
  uint32_t image_end = next_address;
  for (uint32_t i = l.resource_index + 1; i < l.section_count; ++i) {
    const pe::Section& s = l.section_headers[i];
    const uint64_t header = l.sections + 40ull * i;
    if (l.relocations >= s.virtual_address && l.relocations < s.virtual_address + MemorySize(s))
      Put32(&out, DirectoryAt(l, kRelocationDirectory), l.relocations - s.virtual_address + next_address);
    Put32(&out, header + 12, next_address);
    Put32(&out, header + 20, s.raw_size ? static_cast<uint32_t>(out.size()) : 0);
    out.append(d, s.raw_offset, s.raw_size);
    next_address += Align(MemorySize(s), l.section_alignment);
    image_end = next_address;
  }
  Put32(&out, l.optional + 56, image_end);  // SizeOfImage
  Put32(&out, l.optional + 8, static_cast<uint32_t>(l.initialised_data + initialised));
  Put32(&out, l.optional + 64, PeChecksum(out, l.optional + 64));
  return out;
}
