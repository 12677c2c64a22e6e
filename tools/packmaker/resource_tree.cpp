/*
 * Turns the bytes of a PE resource section into a flat list of resources, and such a list back
 * into section bytes. Reading walks the three directory levels, type, name and language, and stops
 * at the first fault, which it returns as text. Writing sorts the list into nested maps, works out
 * where the directories, data entries and names go, then fills them in while appending the data.
 * Both directions need the section's address, because directories hold offsets from the section's
 * start while data entries hold addresses.
 */
#include "tools/packmaker/resource_tree.h"

#include <algorithm>
#include <map>

#include "tools/packcheck/pe_data_file.h"

namespace {

// In an entry's target this bit marks another directory rather than a data entry, so 0x80000018
// leads to the directory at offset 0x18. In an entry's key it marks the offset of a name rather
// than a number.
constexpr uint32_t kHighBit = 0x80000000u;

// Overwrites bytes that must already exist; indexing does not grow the string.
void Put16(std::string* d, size_t at, uint32_t v) {
  (*d)[at] = static_cast<char>(v & 0xFF);
  (*d)[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string* d, size_t at, uint32_t v) {
  Put16(d, at, v & 0xFFFF);
  Put16(d, at + 2, v >> 16);
}

// Named entries first, in code-unit order, then numbers in ascending order:
// the loader searches both parts by halving.
bool KeyLess(const ResourceKey& a, const ResourceKey& b) {
  // A name sorts before a number whatever their values; only keys of the same kind are compared
  // further.
  if (a.named != b.named) return a.named;
  return a.named ? a.name < b.name : a.id < b.id;
}

struct KeyOrder {
  bool operator()(const ResourceKey& a, const ResourceKey& b) const { return KeyLess(a, b); }
};

// Reads the tree through packcheck's reader, over the section's bytes
// alone: what lies outside the section is not rewritten with it.
class Reader {
 public:
  Reader(const std::string& s, uint32_t address)
      : s_(s), bytes_(reinterpret_cast<const uint8_t*>(s.data()), s.size()), tree_(bytes_, 0), address_(address) {}

  // Appends one directory's entries as key and raw target, leaving the high bit in place for Read
  // to judge, since what the bit must be depends on the level.
  std::string Directory(uint32_t at, std::vector<std::pair<ResourceKey, uint32_t>>* entries) {
    uint32_t named = 0, ids = 0;
    if (tree_.Counts(at, &named, &ids) != pe::Found::kYes)
      return "a resource directory lies past the end of the section";
    const uint64_t count = static_cast<uint64_t>(named) + ids;
    // A directory is a 16-byte header and 8 bytes an entry. Checking the whole table here, in 64
    // bits so that no sum wraps, bounds the loop below before any entry is read.
    if (!bytes_.Has(at + 16ull, count * 8)) return "a resource directory claims more entries than the section holds";
    for (uint32_t i = 0; i < count; ++i) {
      pe::ResourceTree::Entry e;
      tree_.EntryAt(at, i, &e);
      ResourceKey key;
      switch (tree_.NameUnits(e, &key.name)) {
        case pe::Found::kYes: key.named = true; break;
        case pe::Found::kNo: key.id = e.name; break;
        case pe::Found::kPastEnd: return "a resource name runs past the end of the section";
      }
      entries->emplace_back(key, e.target);
    }
    return "";
  }

  // The depth is fixed at three levels, so a directory that points back to itself cannot make the
  // walk endless. On a fault, out still holds the resources read before it; only an empty return
  // means the list is complete.
  std::string Read(std::vector<Resource>* out) {
    std::vector<std::pair<ResourceKey, uint32_t>> types;
    std::string fault = Directory(0, &types);
    if (!fault.empty()) return fault;
    for (const auto& type : types) {
      if (!(type.second & kHighBit)) return "a resource type leads to data instead of a directory";
      std::vector<std::pair<ResourceKey, uint32_t>> names;
      fault = Directory(type.second & ~kHighBit, &names);
      if (!fault.empty()) return fault;
      for (const auto& name : names) {
        if (!(name.second & kHighBit)) return "a resource name leads to data instead of a directory";
        std::vector<std::pair<ResourceKey, uint32_t>> languages;
        fault = Directory(name.second & ~kHighBit, &languages);
        if (!fault.empty()) return fault;
        for (const auto& language : languages) {
          if (language.first.named) return "a resource language is a name instead of a number";
          if (language.second & kHighBit) return "a resource language leads to a directory instead of data";
          const uint32_t entry = language.second;
          if (!bytes_.Has(entry, 16)) return "a resource's data entry lies past the end of the section";
          uint32_t address = 0, size = 0;
          tree_.DataAt(entry, &address, &size);
          // The address is compared first because the subtraction would wrap for one below the
          // section. With the section at 0x3000 and 0x200 bytes long, data at 0x3180 has offset
          // 0x180 and may be at most 0x80 bytes.
          if (address < address_ || !bytes_.Has(static_cast<uint64_t>(address) - address_, size))
            return "a resource's data lies outside the resource section";
          Resource r;
          r.type = type.first;
          r.name = name.first;
          r.language = language.first.id;
          r.code_page = bytes_.U32(entry + 8ull);
          r.data = s_.substr(address - address_, size);
          out->push_back(std::move(r));
        }
      }
    }
    return "";
  }

 private:
  // Held by reference, so the section must outlive the Reader.
  const std::string& s_;
  // Must stay declared before tree_, which is initialised from it: members are built in
  // declaration order.
  const pe::Bytes bytes_;
  const pe::ResourceTree tree_;
  uint32_t address_;
};

// Rounds up to a multiple: Align(13, 8) is 16, and Align(16, 8) stays 16.
size_t Align(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

// Widens each char unchanged, which gives the right code unit only for ASCII.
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

// One resource with numeric keys gives the root at 0, the type's directory at 24, the name's at
// 48, its data entry at 72 and its data at 88. An empty list gives a lone 16-byte root with no
// entries.
std::string WriteResourceTree(const std::vector<Resource>& resources, uint32_t section_address) {
  // type -> name -> language -> the resource
  std::map<ResourceKey, std::map<ResourceKey, std::map<uint32_t, const Resource*>, KeyOrder>, KeyOrder> tree;
  // Of resources with the same type, name and language, the last one wins. The map keeps pointers
  // into the caller's list rather than copies.
  for (const Resource& r : resources) tree[r.type][r.name][r.language] = &r;

  auto directory_size = [](size_t entries) { return 16 + 8 * entries; };
  // Directories level by level, then the data entries, the names and the
  // data itself, each datum on an 8-byte boundary.
  size_t size = directory_size(tree.size());
  size_t entries = 0;
  for (const auto& type : tree) {
    size += directory_size(type.second.size());
    for (const auto& name : type.second) {
      size += directory_size(name.second.size());
      entries += name.second.size();
    }
  }
  const size_t entries_at = size;
  size += 16 * entries;
  // Each distinct name is stored once, and every entry that uses it points to the same offset,
  // whether it names a type or a resource.
  std::map<std::u16string, size_t> name_at;
  for (const auto& type : tree) {
    if (type.first.named && !name_at.count(type.first.name)) {
      name_at[type.first.name] = size;
      // A 16-bit length and then the code units, with no terminator: a four-letter name takes 10
      // bytes.
      size += 2 + 2 * type.first.name.size();
    }
    for (const auto& name : type.second)
      if (name.first.named && !name_at.count(name.first.name)) {
        name_at[name.first.name] = size;
        size += 2 + 2 * name.first.name.size();
      }
  }
  size = Align(size, 8);
  // Zero-filled, so header and entry fields that are not written below read as zero.
  std::string out(size, '\0');
  for (const auto& n : name_at) {
    Put16(&out, n.second, static_cast<uint32_t>(n.first.size()));
    for (size_t i = 0; i < n.first.size(); ++i) Put16(&out, n.second + 2 + 2 * i, n.first[i]);
  }

  // The list must already be in KeyOrder, as the header gives only the two counts and readers take
  // the first `named` entries for names. The lists below keep that order because they are built by
  // iterating the maps.
  auto write_directory = [&](size_t at, const std::vector<std::pair<ResourceKey, uint32_t>>& list) {
    uint32_t named = 0;
    for (const auto& e : list) named += e.first.named;
    Put16(&out, at + 12, named);
    Put16(&out, at + 14, static_cast<uint32_t>(list.size()) - named);
    for (size_t i = 0; i < list.size(); ++i) {
      const ResourceKey& k = list[i].first;
      Put32(&out, at + 16 + 8 * i, k.named ? static_cast<uint32_t>(name_at[k.name]) | kHighBit : k.id);
      Put32(&out, at + 20 + 8 * i, list[i].second);
    }
  };

  size_t next_directory = directory_size(tree.size());
  size_t next_entry = entries_at;
  // Where each level's directories go: types first, then all names.
  size_t names_level = next_directory;
  // The names' directories start where the last type's directory ends, so both levels can be
  // handed out in a single pass.
  for (const auto& type : tree) names_level += directory_size(type.second.size());
  std::vector<std::pair<ResourceKey, uint32_t>> root;
  for (const auto& type : tree) {
    const size_t type_at = next_directory;
    next_directory += directory_size(type.second.size());
    root.emplace_back(type.first, static_cast<uint32_t>(type_at) | kHighBit);
    std::vector<std::pair<ResourceKey, uint32_t>> names;
    for (const auto& name : type.second) {
      const size_t name_dir = names_level;
      names_level += directory_size(name.second.size());
      names.emplace_back(name.first, static_cast<uint32_t>(name_dir) | kHighBit);
      std::vector<std::pair<ResourceKey, uint32_t>> languages;
      for (const auto& language : name.second) {
        const Resource& r = *language.second;
        // Data goes on the end of out, which may reallocate; everything written earlier is reached
        // by offset, so that does no harm.
        const size_t data_at = out.size();
        out += r.data;
        out.resize(Align(out.size(), 8), '\0');
        Put32(&out, next_entry, section_address + static_cast<uint32_t>(data_at));
        // The size without the padding just added, so a reader gets back exactly r.data.
        Put32(&out, next_entry + 4, static_cast<uint32_t>(r.data.size()));
        Put32(&out, next_entry + 8, r.code_page);
        // No high bit here: the target is a data entry.
        languages.emplace_back(ResourceKey::Id(language.first), static_cast<uint32_t>(next_entry));
        next_entry += 16;
      }
      // Each directory is written after its children, once their offsets are known.
      write_directory(name_dir, languages);
    }
    write_directory(type_at, names);
  }
  write_directory(0, root);
  return out;
}
