/*
 * Turns a resource section's bytes into a flat list of resources, and such a list back into
 * section bytes. Reading walks three levels down from the root directory at offset 0, checks
 * bounds on the way and stops at the first fault, returned as text. Writing groups the list in
 * sorted maps, adds up the room for directories, data entries and names, then fills that room in
 * while the data is appended behind it. Offsets inside the tree count from the section's start,
 * but a data entry holds an address, so both directions need section_address.
 */
#include "tools/pe/resource_tree.h"

#include <algorithm>
#include <map>

#include "tools/pe/pe_data_file.h"

namespace {

using pe::ResourceDataEntry;
using pe::ResourceDirectory;
using pe::ResourceEntry;

// Named entries first, in code-unit order, then numbers in ascending order:
// the loader searches both parts by halving.
bool KeyLess(const ResourceKey& a, const ResourceKey& b) {
  if (a.named != b.named) return a.named;
  // Compares just the field that named selects, so two named keys with equal text are one key to
  // the maps even if their ids differ, unlike with operator==.
  return a.named ? a.name < b.name : a.id < b.id;
}

struct KeyOrder {
  bool operator()(const ResourceKey& a, const ResourceKey& b) const { return KeyLess(a, b); }
};

// Reads the tree through the loader's reader, over the section's bytes
// alone: what lies outside the section is not rewritten with it.
class Reader {
 public:
  Reader(const std::string& s, uint32_t address)
      : s_(s), bytes_(pe::Bytes::Of(s)), tree_(bytes_, 0), address_(address) {}

  std::string Directory(uint32_t at, std::vector<std::pair<ResourceKey, ResourceEntry>>* entries) {
    uint32_t named = 0, ids = 0;
    if (tree_.Counts(at, &named, &ids) != pe::Found::kYes)
      return "a resource directory lies past the end of the section";
    const uint64_t count = static_cast<uint64_t>(named) + ids;
    // Checked once for the whole table, which is why the loop below can ignore EntryAt's result.
    if (!bytes_.Has(at + ResourceDirectory::kSize, count * ResourceEntry::kSize))
      return "a resource directory claims more entries than the section holds";
    for (uint32_t i = 0; i < count; ++i) {
      ResourceEntry e;
      tree_.EntryAt(at, i, &e);
      ResourceKey key;
      switch (tree_.NameUnits(e, &key.name)) {
        case pe::Found::kYes: key.named = true; break;
        case pe::Found::kNo: key.id = e.name; break;
        case pe::Found::kPastEnd: return "a resource name runs past the end of the section";
      }
      entries->emplace_back(key, e);
    }
    return "";
  }

  // Goes exactly three levels deep, so offsets that lead back to an earlier directory cannot make
  // it run forever. After a fault, out still holds the resources read before it.
  std::string Read(std::vector<Resource>* out) {
    std::vector<std::pair<ResourceKey, ResourceEntry>> types;
    std::string fault = Directory(0, &types);
    if (!fault.empty()) return fault;
    for (const auto& type : types) {
      if (!type.second.IsDirectory()) return "a resource type leads to data instead of a directory";
      std::vector<std::pair<ResourceKey, ResourceEntry>> names;
      fault = Directory(type.second.Offset(), &names);
      if (!fault.empty()) return fault;
      for (const auto& name : names) {
        if (!name.second.IsDirectory()) return "a resource name leads to data instead of a directory";
        std::vector<std::pair<ResourceKey, ResourceEntry>> languages;
        fault = Directory(name.second.Offset(), &languages);
        if (!fault.empty()) return fault;
        for (const auto& language : languages) {
          if (language.first.named) return "a resource language is a name instead of a number";
          if (language.second.IsDirectory()) return "a resource language leads to a directory instead of data";
          const uint32_t entry = language.second.target;
          // Asks for all 16 bytes, where ResourceDataEntry::Parse is content with 8, so a cut-off
          // entry is refused instead of giving code page 0.
          if (!bytes_.Has(entry, ResourceDataEntry::kSize))
            return "a resource's data entry lies past the end of the section";
          ResourceDataEntry data;
          tree_.DataAt(entry, &data);
          // The lower bound comes first because the subtraction would wrap below it. With the
          // section at 0x1000, address 0x1010 means offset 0x10.
          if (data.address < address_ || !bytes_.Has(static_cast<uint64_t>(data.address) - address_, data.size))
            return "a resource's data lies outside the resource section";
          Resource r;
          r.type = type.first;
          r.name = name.first;
          r.language = language.first.id;
          r.code_page = data.code_page;
          r.data = s_.substr(data.address - address_, data.size);
          out->push_back(std::move(r));
        }
      }
    }
    return "";
  }

 private:
  // A reference: the section's string must outlive the Reader.
  const std::string& s_;
  // Must stay declared before tree_, which is constructed from it.
  const pe::Bytes bytes_;
  const pe::ResourceTree tree_;
  uint32_t address_;
};

// Also gives where entry number `entries` starts within its directory: entry 2 lies at 16 + 8 * 2
// = 32.
size_t DirectorySize(size_t entries) { return ResourceDirectory::kSize + ResourceEntry::kSize * entries; }
size_t NameSize(const std::u16string& name) { return pe::kNameLengthSize + 2 * name.size(); }

}  // namespace

ResourceKey ResourceKey::Name(const char* ascii) {
  ResourceKey key;
  key.named = true;
  for (const char* p = ascii; *p; ++p) key.name.push_back(static_cast<char16_t>(*p));
  return key;
}

std::string ReadResourceTree(const std::string& section, uint32_t section_address, std::vector<Resource>* out) {
  out->clear();
  return Reader(section, section_address).Read(out);
}

std::string WriteResourceTree(const std::vector<Resource>& resources, uint32_t section_address) {
  // type -> name -> language -> the resource
  std::map<ResourceKey, std::map<ResourceKey, std::map<uint32_t, const Resource*>, KeyOrder>, KeyOrder> tree;
  // A later resource with the same type, name and language replaces an earlier one. The map keeps
  // pointers into the caller's list.
  for (const Resource& r : resources) tree[r.type][r.name][r.language] = &r;

  // Directories level by level, then the data entries, the names and the
  // data itself, each datum on an 8-byte boundary.
  size_t size = DirectorySize(tree.size());
  size_t entries = 0;
  for (const auto& type : tree) {
    size += DirectorySize(type.second.size());
    for (const auto& name : type.second) {
      size += DirectorySize(name.second.size());
      entries += name.second.size();
    }
  }
  const size_t entries_at = size;
  size += ResourceDataEntry::kSize * entries;
  std::map<std::u16string, size_t> name_at;
  for (const auto& type : tree) {
    // A text used more than once, be it for types or names, is stored once and shared.
    if (type.first.named && !name_at.count(type.first.name)) {
      name_at[type.first.name] = size;
      size += NameSize(type.first.name);
    }
    for (const auto& name : type.second)
      if (name.first.named && !name_at.count(name.first.name)) {
        name_at[name.first.name] = size;
        size += NameSize(name.first.name);
      }
  }
  size = pe::Align<size_t>(size, 8);
  // The zeros matter: Write puts in only the fields a structure holds, so the rest of each header
  // stays zero.
  std::string out(size, '\0');
  for (const auto& n : name_at) {
    pe::Put16(out, n.second, static_cast<uint32_t>(n.first.size()));
    for (size_t i = 0; i < n.first.size(); ++i) pe::Put16(out, n.second + pe::kNameLengthSize + 2 * i, n.first[i]);
  }

  // Expects the list in KeyLess order, which iterating the maps gives; it counts the named entries
  // but does not sort.
  auto write_directory = [&](size_t at, const std::vector<std::pair<ResourceKey, uint32_t>>& list) {
    ResourceDirectory directory;
    for (const auto& e : list) directory.named += e.first.named;
    directory.ids = static_cast<uint16_t>(list.size() - directory.named);
    directory.Write(out, at);
    for (size_t i = 0; i < list.size(); ++i) {
      const ResourceKey& k = list[i].first;
      ResourceEntry entry;
      entry.name = k.named ? static_cast<uint32_t>(name_at[k.name]) | ResourceEntry::kHighBit : k.id;
      entry.target = list[i].second;
      entry.Write(out, at + DirectorySize(i));
    }
  };

  size_t next_directory = DirectorySize(tree.size());
  size_t next_entry = entries_at;
  // Where each level's directories go: types first, then all names.
  size_t names_level = next_directory;
  // Two types with one name each: the root takes 32 bytes, the type directories start at 32 and
  // 56, and the name directories at 80.
  for (const auto& type : tree) names_level += DirectorySize(type.second.size());
  std::vector<std::pair<ResourceKey, uint32_t>> root;
  for (const auto& type : tree) {
    const size_t type_at = next_directory;
    next_directory += DirectorySize(type.second.size());
    root.emplace_back(type.first, static_cast<uint32_t>(type_at) | ResourceEntry::kHighBit);
    std::vector<std::pair<ResourceKey, uint32_t>> names;
    for (const auto& name : type.second) {
      const size_t name_dir = names_level;
      names_level += DirectorySize(name.second.size());
      names.emplace_back(name.first, static_cast<uint32_t>(name_dir) | ResourceEntry::kHighBit);
      std::vector<std::pair<ResourceKey, uint32_t>> languages;
      for (const auto& language : name.second) {
        const Resource& r = *language.second;
        // Already a multiple of 8, since out was aligned before the first datum and is padded
        // after each one.
        const size_t data_at = out.size();
        out += r.data;
        out.resize(pe::Align<size_t>(out.size(), 8), '\0');
        ResourceDataEntry data;
        data.address = section_address + static_cast<uint32_t>(data_at);
        // The size without padding: 5 bytes at offset 88 are recorded as 5, though the next datum
        // starts at 96.
        data.size = static_cast<uint32_t>(r.data.size());
        data.code_page = r.code_page;
        data.Write(out, next_entry);
        // No high bit here, which marks the target as a data entry.
        languages.emplace_back(ResourceKey::Id(language.first), static_cast<uint32_t>(next_entry));
        next_entry += ResourceDataEntry::kSize;
      }
      write_directory(name_dir, languages);
    }
    write_directory(type_at, names);
  }
  // The root goes in last, once its targets are known, but at offset 0, where reading starts. An
  // empty list gives just its 16-byte header.
  write_directory(0, root);
  return out;
}
