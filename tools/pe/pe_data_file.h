// A PE file read the way the system's loader reads a file it loads as a
// data file (LoadLibraryEx with LOAD_LIBRARY_AS_DATAFILE): the file's bytes
// as they lie, addresses found through the section table, resources found
// as FindResource finds them. Portable, no Win32; every read is checked
// against the bytes that are there, and a read past the end is reported,
// never made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/pe/byte_order.h"
#include "tools/pe/pe_headers.h"

namespace pe {

// The outcome of a step the loader takes.
enum class Found {
  kYes,
  kNo,       // the loader finds nothing there
  kPastEnd,  // the loader would read past the end of the file
};

// The headers the loader reads before it looks anything up.
struct Headers {
  uint64_t nt = 0;             // file offset of "PE\0\0"
  uint64_t optional_at = 0;    // file offset of the optional header
  FileHeader file;             // section_count as it says, table or no table
  OptionalHeader optional;     // read through its directory count
  uint64_t section_table = 0;  // file offset
  uint64_t directories = 0;    // file offset of the data directory
};

class DataFile {
 public:
  DataFile(const uint8_t* data, size_t size) : bytes_(Bytes::Mapped(data, size)) {}
  // Bytes made by Bytes::Mapped.
  explicit DataFile(const Bytes& mapped) : bytes_(mapped) {}

  // Reads what the loader checks before it accepts a data file: the MZ
  // header, the PE signature where e_lfanew points, an optional header of
  // either magic. Empty when they are there; otherwise what is wrong.
  std::string ReadHeaders();
  const Headers& Header() const { return headers_; }
  const Bytes& File() const { return bytes_; }

  // Section header i of the table as the file header counts it.
  Found SectionAt(uint32_t i, SectionHeader* s) const;

  // Where the loader reads the byte at a relative address of a data file:
  // in the first section, in table order, whose raw data span
  // [VirtualAddress, VirtualAddress + SizeOfRawData) holds it (the sum in
  // 32 bits, VirtualSize unused). *section is its index.
  Found AddressToOffset(uint32_t address, uint64_t* offset, uint32_t* section = nullptr) const;

  // Data directory entry `index`; kNo where the table is too short for it
  // or its address is 0.
  Found Directory(uint32_t index, uint32_t* address, uint32_t* size) const;
  // The file offset of data directory entry `index`.
  uint64_t DirectoryEntryAt(uint32_t index) const { return headers_.directories + DataDirectory::kSize * index; }

  // Where the loader reads a data directory: an address below
  // SizeOfHeaders is taken as a file offset, others go through the sections.
  Found DirectoryOffset(uint32_t address, uint64_t* offset) const;

 private:
  Bytes bytes_;
  Headers headers_;
};

// The resource tree as FindResource searches it: every offset counts from
// the root, wherever in the file that lies; a directory lists its named
// entries, sorted by name, then its id entries, sorted by id, and each
// level is searched by halving.
class ResourceTree {
 public:
  ResourceTree(const Bytes& file, uint64_t root) : file_(file), root_(root) {}
  ResourceTree(const Bytes&&, uint64_t) = delete;

  using Entry = ResourceEntry;

  // The counts of the directory at `dir`.
  Found Counts(uint32_t dir, uint32_t* named, uint32_t* ids) const;
  Found EntryAt(uint32_t dir, uint32_t i, Entry* e) const;

  // The loader's searches; a match of the wrong kind (a directory where
  // data belongs or the reverse) is kNo, as the loader stops there.
  Found FindId(uint32_t dir, uint16_t id, bool want_directory, Entry* e) const;
  // `name` in upper case, as FindResource passes it on; the stored names
  // are compared with it as they are (Wine's loader: case matters).
  Found FindName(uint32_t dir, const std::string& name, bool want_directory, Entry* e) const;
  // The first entry of the wanted kind, the loader's last resort for a
  // language.
  Found First(uint32_t dir, bool want_directory, Entry* e) const;

  // An entry's name as text ('?' for what is not printable ASCII); kNo for
  // an id.
  Found NameText(const Entry& e, std::string* text) const;
  // The same as the UTF-16 code units it is stored in.
  Found NameUnits(const Entry& e, std::u16string* units) const;

  // A data entry: the address and size of the resource's bytes.
  Found DataAt(uint32_t offset, ResourceDataEntry* data) const;

  uint64_t Root() const { return root_; }

 private:
  Found Compare(const std::string& name, uint32_t name_offset, int* result) const;

  const Bytes& file_;
  uint64_t root_;
};

}  // namespace pe
