// A 32-bit PE image with its resource section replaced: the section
// rebuilt, what follows it (the base relocations) moved up, and the
// headers that describe them (section table, data directories, image size,
// initialised data size, checksum) made true again. The image is read
// through packcheck's reader (tools/packcheck/pe_data_file.h), with the
// stricter rules of a file that is rewritten: every field within the file
// itself, the sections in order, nothing but the relocations after the
// resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packcheck/pe_data_file.h"
#include "tools/packmaker/resource_tree.h"

// What the writer needs of the image as it was read.
struct PeLayout {
  uint32_t pe = 0;              // offset of the PE signature
  uint32_t optional = 0;        // offset of the optional header
  uint32_t sections = 0;        // offset of the section table
  uint32_t section_count = 0;
  uint32_t resource_index = 0;  // the resource section's index
  uint32_t file_alignment = 0, section_alignment = 0;
  uint32_t checksum = 0;          // as the header says
  uint32_t initialised_data = 0;  // SizeOfInitializedData
  uint32_t relocations = 0;       // the base relocations' address, 0 for none
  std::vector<pe::Section> section_headers;
};

// The image's layout and its resources; what keeps packmaker from
// rebuilding it, empty when nothing.
std::string ReadPeResources(const std::string& image, PeLayout* layout, std::vector<Resource>* resources);

// The image with the resources in place of its own.
std::string ReplacePeResources(const std::string& image, const PeLayout& layout,
                               const std::vector<Resource>& resources);

// The checksum the loader checks in drivers and system files.
uint32_t PeChecksum(const std::string& image, uint32_t checksum_offset);
