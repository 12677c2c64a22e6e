// A 32-bit PE image with its resource section replaced: the section
// rebuilt, what follows it (the base relocations) moved up, and the
// headers that describe them (section table, data directories, image size,
// initialised data size, checksum) made true again. The image is read
// through the loader's reader (tools/pe/pe_data_file.h), with the stricter
// rules of a file that is rewritten: every field within the file itself,
// the sections in order, nothing but the relocations after the resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pe/pe_headers.h"
#include "tools/pe/resource_tree.h"

// What the writer needs of the image as it was read.
struct PeLayout {
  uint32_t pe = 0;              // offset of the PE signature
  uint32_t optional = 0;        // offset of the optional header
  uint32_t sections = 0;        // offset of the section table
  uint32_t section_count = 0;
  uint32_t resource_index = 0;  // the resource section's index
  pe::OptionalHeader header;    // as it was read: alignments, checksum, sizes
  pe::DataDirectory relocations;  // the base relocations, address 0 for none
  std::vector<pe::SectionHeader> section_headers;

  uint64_t ChecksumAt() const { return optional + pe::OptionalHeader::kChecksumAt; }
  uint64_t DirectoryAt(uint32_t index) const {
    return optional + header.DirectoriesAt() + pe::DataDirectory::kSize * index;
  }
  uint64_t SectionAt(uint32_t index) const { return sections + pe::SectionHeader::kSize * index; }
};

// The image's layout and its resources; what keeps packmaker from
// rebuilding it, empty when nothing.
std::string ReadPeResources(const std::string& image, PeLayout* layout, std::vector<Resource>* resources);

// The image with the resources in place of its own.
std::string ReplacePeResources(const std::string& image, const PeLayout& layout,
                               const std::vector<Resource>& resources);
