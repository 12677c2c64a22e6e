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

namespace pe {

// Little-endian reads within [0, mapped); Has() guards every one. A file
// is mapped in whole pages: the bytes from its end to the end of its last
// page read as zeros, and a loader reads them as such. The bytes are in
// memory, or come from a Source that reads the file as they are asked for,
// so that a large file is never held whole.
class Bytes {
 public:
  class Source {
   public:
    virtual ~Source() = default;
    // The byte at `at`, below the size the Bytes were given.
    virtual uint8_t At(uint64_t at) const = 0;
  };

  Bytes(const uint8_t* data, size_t size) : Bytes(data, size, size) {}
  Bytes(const uint8_t* data, size_t size, uint64_t mapped) : data_(data), size_(size), mapped_(mapped) {}
  // The file mapped as the system maps a data file, in 4 KiB pages.
  static Bytes Mapped(const uint8_t* data, size_t size) { return Bytes(data, size, PageRounded(size)); }
  static Bytes Mapped(const Source& source, size_t size) {
    Bytes b(nullptr, size, PageRounded(size));
    b.source_ = &source;
    return b;
  }
  size_t Size() const { return size_; }
  uint64_t MappedSize() const { return mapped_; }
  bool Has(uint64_t at, uint64_t n) const { return at <= mapped_ && n <= mapped_ - at; }
  uint8_t U8(uint64_t at) const { return at < size_ ? (data_ ? data_[at] : source_->At(at)) : 0; }
  uint16_t U16(uint64_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
  uint32_t U32(uint64_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
  // Null when the bytes come from a Source.
  const uint8_t* Data() const { return data_; }

 private:
  static uint64_t PageRounded(size_t size) { return (size + 4095ull) / 4096 * 4096; }

  const uint8_t* data_;
  const Source* source_ = nullptr;
  size_t size_;
  uint64_t mapped_;
};

// The outcome of a step the loader takes.
enum class Found {
  kYes,
  kNo,       // the loader finds nothing there
  kPastEnd,  // the loader would read past the end of the file
};

constexpr uint32_t kResourceDirectory = 2;  // data directory index

// The headers the loader reads before it looks anything up.
struct Headers {
  uint64_t nt = 0;  // file offset of "PE\0\0"
  uint16_t machine = 0;
  bool pe32_plus = false;
  uint32_t section_count = 0;  // as the file header says, table or no table
  uint64_t section_table = 0;  // file offset
  uint32_t size_of_headers = 0;
  uint32_t directory_count = 0;  // NumberOfRvaAndSizes
  uint64_t directories = 0;      // file offset of the data directory
};

struct Section {
  std::string name;  // up to 8 bytes, without the zeros that pad it
  uint32_t virtual_address = 0, virtual_size = 0, raw_size = 0, raw_offset = 0;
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
  Found SectionAt(uint32_t i, Section* s) const;

  // Where the loader reads the byte at a relative address of a data file:
  // in the first section, in table order, whose raw data span
  // [VirtualAddress, VirtualAddress + SizeOfRawData) holds it (the sum in
  // 32 bits, VirtualSize unused). *section is its index.
  Found AddressToOffset(uint32_t address, uint64_t* offset, uint32_t* section = nullptr) const;

  // Data directory entry `index`; kNo where the table is too short for it
  // or its address is 0.
  Found Directory(uint32_t index, uint32_t* address, uint32_t* size) const;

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

  struct Entry {
    uint32_t name = 0;    // an id, or high bit and the offset of a name
    uint32_t target = 0;  // high bit: a subdirectory; else a data entry
    bool IsDirectory() const { return (target & 0x80000000u) != 0; }
    uint32_t Offset() const { return target & 0x7FFFFFFFu; }
  };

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
  Found DataAt(uint32_t offset, uint32_t* address, uint32_t* size) const;

  uint64_t Root() const { return root_; }

 private:
  Found Compare(const std::string& name, uint32_t name_offset, int* result) const;

  const Bytes& file_;
  uint64_t root_;
};

}  // namespace pe
