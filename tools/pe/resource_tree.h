// A PE image's resources as a flat list, read from and written to the
// three-level tree (type, name, language) of a resource section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A type or a name: a number, or a text in UTF-16 (kept as its code units).
struct ResourceKey {
  bool named = false;
  uint32_t id = 0;
  std::u16string name;

  static ResourceKey Id(uint32_t id) { return ResourceKey{false, id, {}}; }
  static ResourceKey Name(const char* ascii);
  bool operator==(const ResourceKey& o) const { return named == o.named && id == o.id && name == o.name; }
};

struct Resource {
  ResourceKey type;
  ResourceKey name;
  uint32_t language = 0;
  uint32_t code_page = 0;
  std::string data;
};

// The resources of the tree at the start of `section` (its bytes as the
// loader maps them, at relative virtual address section_address); every
// offset and size is checked. Returns what is wrong, empty when nothing.
std::string ReadResourceTree(const std::string& section, uint32_t section_address, std::vector<Resource>* out);

// The section's bytes holding the resources, at that address. The order of
// the list does not matter; the tree is sorted as the loader searches it.
std::string WriteResourceTree(const std::vector<Resource>& resources, uint32_t section_address);
