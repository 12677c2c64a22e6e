/*
 * Reads the resources of a 32-bit x86 windowed program and writes the program again with others in
 * their place. ReadPeResources refuses any layout the rewrite could not carry over, and records
 * the headers and section table in a PeLayout. ReplacePeResources relies on those checks and makes
 * none itself, so it must be given the same bytes and the layout filled from them. Sections before
 * the resources keep their place; base relocations behind them are shifted to fit the new size.
 */
#include "tools/packmaker/pe_image.h"

#include "tools/pe/pe_data_file.h"

namespace {

using pe::DataDirectory;
using pe::SectionHeader;

// The most sections the rewrite takes (the loader's own limit).
constexpr uint32_t kMostSections = 96;

}  // namespace

std::string ReadPeResources(const std::string& d, PeLayout* l, std::vector<Resource>* resources) {
  pe::DataFile file(reinterpret_cast<const uint8_t*>(d.data()), d.size());
  std::string fault = file.ReadHeaders();
  if (!fault.empty()) return fault;
  const pe::Headers& h = file.Header();
  // The loader reads a file's last page past its end as zeros; a file
  // that is rewritten has only its own bytes.
  auto in_file = [&](uint64_t at, uint64_t n) { return at <= d.size() && n <= d.size() - at; };

  if (h.file.machine != pe::kMachineI386) return "it is not a 32-bit x86 program";
  l->pe = static_cast<uint32_t>(h.nt);
  l->section_count = h.file.section_count;
  l->optional = static_cast<uint32_t>(h.optional_at);
  l->sections = static_cast<uint32_t>(h.section_table);
  l->header = h.optional;
  const uint32_t optional_size = h.file.optional_size;
  // The directory count matters to the rewrite as well, which writes the resource and relocation
  // entries at their fixed places in this header.
  if (h.optional.Plus() || optional_size < h.optional.FullSize() || !in_file(l->optional, optional_size) ||
      h.optional.directory_count < pe::kDirectoryCount)
    return "it has no complete 32-bit optional header";
  // The symbol table is found by a file offset in the file header, which the rewrite does not
  // update.
  if (h.file.symbol_table != 0 || h.file.symbol_count != 0) return "it carries a symbol table";
  if (h.optional.subsystem != pe::kSubsystemWindowsGui) return "it is not a windowed (GUI) program";
  const uint32_t file_alignment = h.optional.file_alignment, section_alignment = h.optional.section_alignment;
  // A power of two shares no bit with the number below it: 512 & 511 is 0, while 768 & 767 is 512
  // and is refused.
  if (file_alignment < 512 || file_alignment > 65536 || (file_alignment & (file_alignment - 1)) ||
      section_alignment < file_alignment || (section_alignment & (section_alignment - 1)))
    return "its alignments are not a program's";
  if (l->section_count == 0 || l->section_count > kMostSections ||
      !in_file(l->sections, SectionHeader::kSize * l->section_count))
    return "its section table is damaged";
  uint32_t address = 0, size = 0;
  file.Directory(pe::kSecurityDirectory, &address, &size);
  // A signature covers the program's bytes, so it would not hold after the rewrite.
  if (address || size) return "it is signed";
  l->relocations = DataDirectory();
  file.Directory(pe::kRelocationDirectory, &l->relocations.address, &l->relocations.size);

  uint32_t resource_address = 0;
  file.Directory(pe::kResourceDirectory, &resource_address, &size);
  bool found = false;
  uint64_t end_of_file_data = 0, end_of_image = 0;
  l->section_headers.clear();
  for (uint32_t i = 0; i < l->section_count; ++i) {
    SectionHeader s;
    file.SectionAt(i, &s);  // the table lies in the file
    l->section_headers.push_back(s);
    if (!in_file(s.raw_offset, s.raw_size)) return "a section lies past the end of the file";
    if (s.raw_offset % file_alignment || s.virtual_address % section_alignment) return "a section is not aligned";
    // Sections must rise both in memory and in the file. One without bytes in the file is left out
    // of the file order, as its offset places nothing.
    if (s.virtual_address < end_of_image || (s.raw_size && s.raw_offset < end_of_file_data))
      return "its sections are not in order";
    // The end is rounded up to where the next section may start: address 0x1000 with 0x1234 bytes
    // and an alignment of 0x1000 ends at 0x3000.
    end_of_image = s.virtual_address + static_cast<uint64_t>(pe::Align(s.MemorySize(), section_alignment));
    if (s.raw_size) end_of_file_data = s.raw_offset + static_cast<uint64_t>(s.raw_size);
    if (s.virtual_address == resource_address && s.Name() == ".rsrc") {
      found = true;
      l->resource_index = i;
    } else if (found && s.Name() != ".reloc") {
      return "a section other than the base relocations follows its resources";
    }
  }
  if (!found) return "it has no resource section";
  // The rewrite copies section by section from the resources on, so bytes after the last section
  // would be lost.
  if (end_of_file_data != d.size()) return "it has data beyond its last section";
  for (uint32_t k = 0; k < pe::kDirectoryCount; ++k) {
    if (k == pe::kResourceDirectory || k == pe::kRelocationDirectory) continue;
    file.Directory(k, &address, &size);
    // Whatever lies behind the resources may move, and the rewrite corrects the relocation entry
    // alone. An unused entry has address 0 and passes.
    if (address >= resource_address) return "a table other than the relocations lies after its resources";
  }
  const SectionHeader& rsrc = l->section_headers[l->resource_index];
  // Leaves out the padding that fills the section up in the file: 0x1234 bytes in memory and
  // 0x1400 in the file give 0x1234. A virtual size of 0 falls back to the raw size.
  const uint32_t mapped = rsrc.virtual_size && rsrc.virtual_size < rsrc.raw_size ? rsrc.virtual_size : rsrc.raw_size;
  fault = ReadResourceTree(d.substr(rsrc.raw_offset, mapped), rsrc.virtual_address, resources);
  return fault.empty() ? "" : "its resources are damaged: " + fault;
}

std::string ReplacePeResources(const std::string& d, const PeLayout& l, const std::vector<Resource>& resources) {
  const SectionHeader& rsrc = l.section_headers[l.resource_index];
  std::string section = WriteResourceTree(resources, rsrc.virtual_address);
  // Taken before the padding, so the header tells the tree's true size: 1000 bytes at a file
  // alignment of 512 give a virtual size of 1000 and a raw size of 1024.
  const uint32_t virtual_size = static_cast<uint32_t>(section.size());
  section.resize(pe::Align(virtual_size, l.header.file_alignment), '\0');

  std::string out = d.substr(0, rsrc.raw_offset) + section;
  SectionHeader resized = rsrc;
  resized.virtual_size = virtual_size;
  resized.raw_size = static_cast<uint32_t>(section.size());
  resized.Write(out, l.SectionAt(l.resource_index));
  // The directory points at the section, which stays where it was.
  DataDirectory{rsrc.virtual_address, virtual_size}.Write(out, l.DirectoryAt(pe::kResourceDirectory));
  // Signed, because the new section may be smaller: 1024 bytes in place of 4096 make -3072.
  int64_t initialised = static_cast<int64_t>(section.size()) - rsrc.raw_size;

  // The sections after it (the base relocations) move up behind it.
  uint32_t next_address = rsrc.virtual_address + pe::Align(virtual_size, l.header.section_alignment);
  uint32_t image_end = next_address;
  for (uint32_t i = l.resource_index + 1; i < l.section_count; ++i) {
    const SectionHeader& s = l.section_headers[i];
    // The relocation table keeps its offset within its section: a table at 0x5010 in a section
    // moved from 0x5000 to 0x8000 is then at 0x8010.
    if (l.relocations.address >= s.virtual_address && l.relocations.address < s.virtual_address + s.MemorySize()) {
      DataDirectory moved = l.relocations;
      moved.address = l.relocations.address - s.virtual_address + next_address;
      moved.Write(out, l.DirectoryAt(pe::kRelocationDirectory));
    }
    SectionHeader moved = s;
    moved.virtual_address = next_address;
    // The offset is the length of out before this section's bytes are appended, so it must be
    // taken first.
    moved.raw_offset = s.raw_size ? static_cast<uint32_t>(out.size()) : 0;
    moved.Write(out, l.SectionAt(i));
    out.append(d, s.raw_offset, s.raw_size);
    next_address += pe::Align(s.MemorySize(), l.header.section_alignment);
    image_end = next_address;
  }
  pe::OptionalHeader header = l.header;
  header.image_size = image_end;
  header.initialised_data = static_cast<uint32_t>(l.header.initialised_data + initialised);
  header.Write(out, l.optional);
  // The checksum covers the whole image, so it comes last; a byte changed after it would make it
  // wrong.
  pe::Put32(out, l.ChecksumAt(), pe::ImageChecksum(out, l.ChecksumAt()));
  return out;
}
