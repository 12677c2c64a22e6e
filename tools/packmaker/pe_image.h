// A 32-bit PE image with its resource section replaced: the section
// rebuilt, what follows it (the base relocations) moved up, and the
// headers that describe them (section table, data directories, image size,
// initialised data size, checksum) made true again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packmaker/resource_tree.h"

struct PeLayout {
  uint32_t pe = 0;              // offset of the PE signature
  uint32_t optional = 0;        // offset of the optional header
  uint32_t sections = 0;        // offset of the section table
  uint32_t section_count = 0;
  uint32_t resource_index = 0;  // the resource section's index
  uint32_t file_alignment = 0, section_alignment = 0;
};

// The image's layout and its resources; what keeps packmaker from
// rebuilding it, empty when nothing.
std::string ReadPeResources(const std::string& image, PeLayout* layout, std::vector<Resource>* resources);

// The image with the resources in place of its own.
std::string ReplacePeResources(const std::string& image, const PeLayout& layout,
                               const std::vector<Resource>& resources);

// The checksum the loader checks in drivers and system files.
uint32_t PeChecksum(const std::string& image, uint32_t checksum_offset);
