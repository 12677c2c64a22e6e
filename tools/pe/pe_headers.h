// The structures of a 32-bit (or 64-bit) PE file, field by field: each
// one's offsets within it named once and listed once in its Fields(), a
// Parse that checks its bounds once and reads the fields, and a Write that
// puts the fields it holds back in place (what it does not hold stays as it
// is). Portable, no Win32.
#pragma once

#include <cstdint>
#include <string>

#include "tools/pe/byte_order.h"

namespace pe {

constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr uint16_t kPe32Magic = 0x10B, kPe32PlusMagic = 0x20B;
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kSubsystemWindowsGui = 2;
// Data directory entries, by index.
constexpr uint32_t kResourceDirectory = 2, kSecurityDirectory = 4, kRelocationDirectory = 5;
constexpr uint32_t kDirectoryCount = 16;  // the table as linkers write it

// The MZ header: its signature and where the PE signature lies.
struct DosHeader {
  static constexpr uint64_t kSize = 64;
  static constexpr uint64_t kSignatureAt = 0, kNtOffsetAt = 0x3C;  // e_magic, e_lfanew
  static constexpr uint16_t kMz = 'M' | 'Z' << 8;

  uint16_t signature = kMz;
  uint32_t nt_offset = 0;

  template <typename Self, typename Io>
  static void Fields(Self& h, const Io& io) {
    io(kSignatureAt, h.signature);
    io(kNtOffsetAt, h.nt_offset);
  }
  // False when the file is shorter than the header or does not start "MZ".
  static bool Parse(const Bytes& d, DosHeader* h) {
    return d.Size() >= kSize && ParseFields(d, 0, kSize, h) && h->signature == kMz;
  }
  template <typename Buffer>
  void Write(Buffer& d) const {
    WriteFields(*this, d, 0);
  }
};

// Where the headers after the PE signature start, from the signature.
constexpr uint64_t kFileHeaderAt = 4;
constexpr uint64_t kOptionalHeaderAt = 24;

struct FileHeader {
  static constexpr uint64_t kSize = 20;
  static constexpr uint64_t kMachineAt = 0, kSectionCountAt = 2, kTimeStampAt = 4, kSymbolTableAt = 8,
                            kSymbolCountAt = 12, kOptionalSizeAt = 16, kCharacteristicsAt = 18;

  uint16_t machine = 0;
  uint16_t section_count = 0;
  uint32_t time_stamp = 0;
  uint32_t symbol_table = 0, symbol_count = 0;
  uint16_t optional_size = 0;
  uint16_t characteristics = 0;

  template <typename Self, typename Io>
  static void Fields(Self& h, const Io& io) {
    io(kMachineAt, h.machine);
    io(kSectionCountAt, h.section_count);
    io(kTimeStampAt, h.time_stamp);
    io(kSymbolTableAt, h.symbol_table);
    io(kSymbolCountAt, h.symbol_count);
    io(kOptionalSizeAt, h.optional_size);
    io(kCharacteristicsAt, h.characteristics);
  }
  static bool Parse(const Bytes& d, uint64_t at, FileHeader* h) { return ParseFields(d, at, kSize, h); }
  template <typename Buffer>
  void Write(Buffer& d, uint64_t at) const {
    WriteFields(*this, d, at);
  }
};

// The optional header's fields the kit reads, which lie at the same
// offsets in both magics up to the directory count.
struct OptionalHeader {
  static constexpr uint64_t kMagicAt = 0, kInitialisedDataAt = 8, kSectionAlignmentAt = 32, kFileAlignmentAt = 36,
                            kImageSizeAt = 56, kHeadersSizeAt = 60, kChecksumAt = 64, kSubsystemAt = 68,
                            kDirectoryCount32At = 92, kDirectoryCount64At = 108;

  uint16_t magic = 0;
  uint32_t initialised_data = 0;  // SizeOfInitializedData
  uint32_t section_alignment = 0, file_alignment = 0;
  uint32_t image_size = 0;    // SizeOfImage
  uint32_t headers_size = 0;  // SizeOfHeaders
  uint32_t checksum = 0;
  uint16_t subsystem = 0;
  uint32_t directory_count = 0;  // NumberOfRvaAndSizes

  bool Plus() const { return magic == kPe32PlusMagic; }
  uint64_t DirectoryCountAt() const { return Plus() ? kDirectoryCount64At : kDirectoryCount32At; }
  // The data directory, from the header's start.
  uint64_t DirectoriesAt() const { return DirectoryCountAt() + 4; }
  // The header with a whole data directory of kDirectoryCount entries.
  uint64_t FullSize() const { return DirectoriesAt() + 8ull * kDirectoryCount; }

  // The magic first: where the directory count lies depends on it.
  template <typename Self, typename Io>
  static void Fields(Self& h, const Io& io) {
    io(kMagicAt, h.magic);
    io(kInitialisedDataAt, h.initialised_data);
    io(kSectionAlignmentAt, h.section_alignment);
    io(kFileAlignmentAt, h.file_alignment);
    io(kImageSizeAt, h.image_size);
    io(kHeadersSizeAt, h.headers_size);
    io(kChecksumAt, h.checksum);
    io(kSubsystemAt, h.subsystem);
    io(h.DirectoryCountAt(), h.directory_count);
  }
  // The magic whenever it is there; the rest, and true, when the header
  // is there through its directory count.
  static bool Parse(const Bytes& d, uint64_t at, OptionalHeader* h) {
    if (!d.Has(at, 2)) return false;
    h->magic = d.U16(at + kMagicAt);
    return ParseFields(d, at, h->DirectoriesAt(), h);
  }
  template <typename Buffer>
  void Write(Buffer& d, uint64_t at) const {
    WriteFields(*this, d, at);
  }
};

// One entry of the data directory.
struct DataDirectory {
  static constexpr uint64_t kSize = 8;
  static constexpr uint64_t kAddressAt = 0, kSizeAt = 4;

  uint32_t address = 0, size = 0;

  template <typename Self, typename Io>
  static void Fields(Self& e, const Io& io) {
    io(kAddressAt, e.address);
    io(kSizeAt, e.size);
  }
  static bool Parse(const Bytes& d, uint64_t at, DataDirectory* e) { return ParseFields(d, at, kSize, e); }
  template <typename Buffer>
  void Write(Buffer& d, uint64_t at) const {
    WriteFields(*this, d, at);
  }
};

// One entry of the section table.
struct SectionHeader {
  static constexpr uint64_t kSize = 40;
  static constexpr uint64_t kNameAt = 0, kVirtualSizeAt = 8, kVirtualAddressAt = 12, kRawSizeAt = 16,
                            kRawOffsetAt = 20, kCharacteristicsAt = 36;
  static constexpr uint32_t kNameSize = 8;

  char raw_name[kNameSize] = {};  // as stored, zero-padded
  uint32_t virtual_size = 0, virtual_address = 0;
  uint32_t raw_size = 0, raw_offset = 0;  // SizeOfRawData, PointerToRawData
  uint32_t characteristics = 0;

  // The name without the zeros that pad it.
  std::string Name() const {
    uint32_t n = 0;
    while (n < kNameSize && raw_name[n]) ++n;
    return std::string(raw_name, n);
  }
  void SetName(const char* name) {
    bool ended = false;
    for (uint32_t i = 0; i < kNameSize; ++i) {
      ended = ended || !name[i];
      raw_name[i] = ended ? '\0' : name[i];
    }
  }
  // The span the section takes in memory.
  uint32_t MemorySize() const { return virtual_size ? virtual_size : raw_size; }

  template <typename Self, typename Io>
  static void Fields(Self& s, const Io& io) {
    io(kNameAt, s.raw_name);
    io(kVirtualSizeAt, s.virtual_size);
    io(kVirtualAddressAt, s.virtual_address);
    io(kRawSizeAt, s.raw_size);
    io(kRawOffsetAt, s.raw_offset);
    io(kCharacteristicsAt, s.characteristics);
  }
  static bool Parse(const Bytes& d, uint64_t at, SectionHeader* s) { return ParseFields(d, at, kSize, s); }
  template <typename Buffer>
  void Write(Buffer& d, uint64_t at) const {
    WriteFields(*this, d, at);
  }
};

// A resource directory's header: how many named entries, then id entries,
// follow it.
struct ResourceDirectory {
  static constexpr uint64_t kSize = 16;
  static constexpr uint64_t kNamedCountAt = 12, kIdCountAt = 14;

  uint16_t named = 0, ids = 0;

  template <typename Self, typename Io>
  static void Fields(Self& r, const Io& io) {
    io(kNamedCountAt, r.named);
    io(kIdCountAt, r.ids);
  }
  static bool Parse(const Bytes& d, uint64_t at, ResourceDirectory* r) { return ParseFields(d, at, kSize, r); }
  template <typename Buffer>
  void Write(Buffer& d, uint64_t at) const {
    WriteFields(*this, d, at);
  }
};

// One entry of a resource directory, after its header.
struct ResourceEntry {
  static constexpr uint64_t kSize = 8;
  static constexpr uint64_t kNameAt = 0, kTargetAt = 4;
  static constexpr uint32_t kHighBit = 0x80000000u;  // a name's text, a subdirectory

  uint32_t name = 0;    // an id, or high bit and the offset of a name
  uint32_t target = 0;  // high bit: a subdirectory; else a data entry

  bool IsNamed() const { return (name & kHighBit) != 0; }
  uint32_t NameOffset() const { return name & ~kHighBit; }
  bool IsDirectory() const { return (target & kHighBit) != 0; }
  uint32_t Offset() const { return target & ~kHighBit; }

  template <typename Self, typename Io>
  static void Fields(Self& e, const Io& io) {
    io(kNameAt, e.name);
    io(kTargetAt, e.target);
  }
  static bool Parse(const Bytes& d, uint64_t at, ResourceEntry* e) { return ParseFields(d, at, kSize, e); }
  template <typename Buffer>
  void Write(Buffer& d, uint64_t at) const {
    WriteFields(*this, d, at);
  }
};

// Where a resource's bytes lie. The loader reads the first two fields.
struct ResourceDataEntry {
  static constexpr uint64_t kSize = 16;
  static constexpr uint64_t kLoaderReads = 8;
  static constexpr uint64_t kAddressAt = 0, kSizeAt = 4, kCodePageAt = 8;

  uint32_t address = 0, size = 0, code_page = 0;

  template <typename Self, typename Io>
  static void Fields(Self& e, const Io& io) {
    io(kAddressAt, e.address);
    io(kSizeAt, e.size);
    io(kCodePageAt, e.code_page);
  }
  // Checks what the loader reads; the code page reads as 0 where the bytes
  // end.
  static bool Parse(const Bytes& d, uint64_t at, ResourceDataEntry* e) { return ParseFields(d, at, kLoaderReads, e); }
  template <typename Buffer>
  void Write(Buffer& d, uint64_t at) const {
    WriteFields(*this, d, at);
  }
};

// The header of one entry of the certificate table (WIN_CERTIFICATE) that
// the security directory points to; the signature follows it.
struct CertificateHeader {
  static constexpr uint64_t kSize = 8;
  static constexpr uint64_t kLengthAt = 0, kRevisionAt = 4, kTypeAt = 6;
  static constexpr uint16_t kRevision2 = 0x0200;
  static constexpr uint16_t kPkcsSignedData = 0x0002;

  uint32_t length = 0;  // the entry's bytes, this header included
  uint16_t revision = 0, type = 0;

  template <typename Self, typename Io>
  static void Fields(Self& h, const Io& io) {
    io(kLengthAt, h.length);
    io(kRevisionAt, h.revision);
    io(kTypeAt, h.type);
  }
  static bool Parse(const Bytes& d, uint64_t at, CertificateHeader* h) { return ParseFields(d, at, kSize, h); }
  template <typename Buffer>
  void Write(Buffer& d, uint64_t at) const {
    WriteFields(*this, d, at);
  }
};

// A resource's name: its length in UTF-16 code units, then the units.
constexpr uint64_t kNameLengthSize = 2;

// The checksum the loader checks in drivers and system files, over the
// image with the checksum field itself (at checksum_at) taken as zero.
uint32_t ImageChecksum(const std::string& image, uint64_t checksum_at);

}  // namespace pe
