/*
 * Builds a version resource from the inside out: the texts become nodes, the nodes are gathered
 * into a string table, and the table goes under the root beside the translation record. Each node
 * is a finished byte string that its parent copies in, so lengths are settled at every level
 * before the next one needs them.
 */
#include "tools/packmaker/version_info.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/pe/byte_order.h"

namespace {

using pe::Append16;
using pe::Append32;

void Utf16z(std::string* d, const std::string& ascii) {
  for (unsigned char c : ascii) Append16(*d, c);
  Append16(*d, 0);
}
// Pads relative to the string's own start. That holds after nesting because Node places each child
// at a multiple of 4.
void Pad4(std::string* d) {
  while (d->size() % 4) d->push_back('\0');
}

// One node: length, value length, type (1 text, 0 binary), key, value,
// children, each on a 4-byte boundary.
std::string Node(const std::string& key, const std::string& value, uint32_t value_length, uint32_t type,
                 const std::vector<std::string>& children = {}) {
  std::string n;
  // Holds the place of the node's length, which is filled in once the children are in.
  Append16(n, 0);
  Append16(n, value_length);
  Append16(n, type);
  Utf16z(&n, key);
  Pad4(&n);
  n += value;
  for (const std::string& child : children) {
    // Padding goes before a child, so a node's own length never counts padding after its end.
    Pad4(&n);
    n += child;
  }
  pe::Put16(n, 0, static_cast<uint32_t>(n.size()));
  return n;
}

std::string Text(const std::string& key, const std::string& text) {
  std::string value;
  Utf16z(&value, text);
  return Node(key, value, static_cast<uint32_t>(text.size() + 1), 1);
}

}  // namespace

std::string VersionResource(const std::string& title) {
  std::string fixed;
  Append32(fixed, 0xFEEF04BD);  // signature
  Append32(fixed, 0x00010000);  // structure version
  Append32(fixed, 0x00010000);  // file version 1.0
  Append32(fixed, 0x00000000);  //              .0.0
  Append32(fixed, 0x00010000);  // product version 1.0
  Append32(fixed, 0x00000000);  //                 .0.0
  Append32(fixed, 0x3F);        // flags mask
  Append32(fixed, 0);           // flags
  Append32(fixed, 0x00040004);  // Windows NT, 32-bit
  Append32(fixed, 1);           // an application
  Append32(fixed, 0);           // subtype
  Append32(fixed, 0);           // date
  Append32(fixed, 0);

  const std::vector<std::pair<const char*, std::string>> texts = {
      {"CompanyName", "Zorvanel"},
      {"FileDescription", title + " card pack setup for Zorvanel"},
      {"FileVersion", "1.0.0.0"},
      {"InternalName", title + "Setup"},
      {"OriginalFilename", title + "Setup.exe"},
      {"ProductName", title + " card pack"},
      {"ProductVersion", "1.0.0.0"},
  };
  std::vector<std::string> strings;
  for (const auto& t : texts) strings.push_back(Text(t.first, t.second));
  // The key is the language and code page in hex, 0x0409 and 0x04E4 (1252). It must match the
  // translation pair below, by which readers find this table.
  const std::string table = Node("040904E4", "", 0, 1, strings);
  std::string translation;
  Append16(translation, 0x0409);
  Append16(translation, 1252);
  return Node("VS_VERSION_INFO", fixed, static_cast<uint32_t>(fixed.size()), 0,
              {Node("StringFileInfo", "", 0, 1, {table}),
               Node("VarFileInfo", "", 0, 1, {Node("Translation", translation, 4, 0)})});
}
