/*
 * Turns the setup program into one pack's installer by editing its resources in memory.
 * MakeInstaller first proves that the stub is whole and is the expected program, then looks up the
 * resources to change, fills them with the pack's data, adds the identity record and has the image
 * rebuilt. The result goes through the same image check as the stub, but there a warning is
 * refused too.
 */
#include "tools/packmaker/installer.h"

#include <string>
#include <vector>

#include "tools/packmaker/pe_image.h"
#include "tools/packmaker/version_info.h"
#include "tools/pe/pack_image.h"
#include "tools/pe/resource_tree.h"
#include "tools/pe/resource_types.h"

namespace {

// nullptr stands for two cases: no such resource, or the same type and name more than once. A
// caller therefore never edits one copy while another keeps the old data.
Resource* Find(std::vector<Resource>* all, uint32_t type, const ResourceKey& name) {
  Resource* found = nullptr;
  for (Resource& r : *all)
    if (r.type == ResourceKey::Id(type) && r.name == name) {
      if (found) return nullptr;  // one language only
      found = &r;
    }
  return found;
}

// Replaces the one occurrence of `from`; false when there is not exactly one.
bool ReplaceOnce(std::string* text, const std::string& from, const std::string& to) {
  // The second search starts one character after the first match, so an overlapping occurrence
  // counts as well.
  const size_t at = text->find(from);
  if (at == std::string::npos || text->find(from, at + 1) != std::string::npos) return false;
  text->replace(at, from.size(), to);
  return true;
}

// Escapes text that stands between tags. Quotes are left as they are, so the result does not suit
// an attribute value.
std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

std::string MakeInstaller(const std::string& stub, const IdentityRecord& identity, const std::string& sheet,
                          std::string* out) {
  const std::string not_ours = "the stub is not the card pack setup program: ";
  if (stub.empty()) return not_ours + "it is empty";
  PeLayout layout;
  std::vector<Resource> resources;
  std::string fault = ReadPeResources(stub, &layout, &resources);
  if (!fault.empty()) return not_ours + fault;
  // Any byte changed anywhere shows in the checksum the build wrote.
  if (layout.header.checksum != pe::ImageChecksum(stub, layout.ChecksumAt()))
    return "the stub is damaged: its checksum does not match its bytes";
  fault = CheckPackImage(reinterpret_cast<const uint8_t*>(stub.data()), stub.size());
  if (!fault.empty()) return not_ours + "its card sheet: " + fault;

  if (Find(&resources, pe::kRcDataType, ResourceKey::Name(kIdentityResourceName)))
    return "the stub is already a pack's installer; give packmaker the setup program itself";
  Resource* pack = Find(&resources, pe::kBitmapType, ResourceKey::Name(pe::kSheetResourceName));
  Resource* version = Find(&resources, pe::kVersionType, ResourceKey::Id(pe::kFirstId));
  Resource* manifest = Find(&resources, pe::kManifestType, ResourceKey::Id(pe::kFirstId));
  if (!pack || !version || !manifest) return not_ours + "it lacks the card sheet, the version texts or the manifest";

  const std::string stub_name = kStubManifestName;
  std::string name;
  // The name goes into an attribute unescaped, so only ASCII letters and digits are kept: "Ice &
  // Fire 2" gives "IceFire2". A title without any, such as "!!!" with number 7, gives "Pack7".
  for (char c : identity.title)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
  if (name.empty()) name = "Pack" + std::to_string(identity.number);
  if (!ReplaceOnce(&manifest->data, "name=\"Zorvanel." + stub_name + ".Setup\"", "name=\"Zorvanel." + name + ".Setup\"") ||
      !ReplaceOnce(&manifest->data, "<description>" + stub_name + " card pack for Zorvanel</description>",
                   "<description>" + XmlText(identity.title) + " card pack for Zorvanel</description>"))
    return not_ours + "its manifest does not carry the stub's name";
  // These pointers lead into the resources vector, so they must be used before push_back below,
  // which may move its elements.
  pack->data = sheet;
  version->data = VersionResource(identity.title);
  Resource record;
  record.type = ResourceKey::Id(pe::kRcDataType);
  record.name = ResourceKey::Name(kIdentityResourceName);
  record.data = FormatIdentityRecord(identity);
  resources.push_back(record);

  *out = ReplacePeResources(stub, layout, resources);
  // The result read back the way the game reads it: what packmaker writes
  // is what the kit writes, so not even a warning.
  std::vector<std::string> warnings;
  // *out is already filled here, so a caller must go by the returned fault and not by whether *out
  // is empty.
  fault = CheckPackImage(reinterpret_cast<const uint8_t*>(out->data()), out->size(), &warnings);
  if (fault.empty() && !warnings.empty()) fault = warnings.front();
  if (!fault.empty()) return "the installer made would not pass packcheck: " + fault;
  return "";
}
