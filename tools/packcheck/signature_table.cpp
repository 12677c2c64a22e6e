#include "tools/packcheck/signature_table.h"

#include <cstdio>

#include "tools/packcheck/pe_data_file.h"

namespace {

constexpr uint32_t kSecurityDirectory = 4;
constexpr uint16_t kRevision2 = 0x0200;
constexpr uint16_t kPkcsSignedData = 0x0002;
constexpr uint32_t kEntryHeader = 8;  // dwLength, wRevision, wCertificateType

std::string Format(const char* fmt, unsigned long long a = 0, unsigned long long b = 0, unsigned long long c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, fmt, a, b, c);
  return text;
}

SignatureTable Damaged(const std::string& why) {
  SignatureTable t;
  t.state = SignatureTable::State::kDamaged;
  t.fault = "the signature's certificate table is damaged: " + why;
  return t;
}

// The bytes a DER value takes, tag and length included; 0 when its header
// is not a definite length that fits in `room`.
uint64_t DerLength(const pe::Bytes& d, uint64_t at, uint64_t room) {
  if (room < 2) return 0;
  const uint8_t first = d.U8(at + 1);
  if (first < 0x80) return 2ull + first;
  const uint32_t count = first & 0x7Fu;
  if (count == 0 || count > 4 || room < 2ull + count) return 0;
  uint64_t length = 0;
  for (uint32_t i = 0; i < count; ++i) length = length << 8 | d.U8(at + 2 + i);
  return 2ull + count + length;
}

}  // namespace

SignatureTable ReadSignatureTable(const uint8_t* data, size_t size) {
  return ReadSignatureTable(pe::Bytes::Mapped(data, size));
}

SignatureTable ReadSignatureTable(const pe::Bytes& mapped) {
  const size_t size = mapped.Size();
  pe::DataFile file(mapped);
  if (!file.ReadHeaders().empty()) return {};
  const pe::Headers& h = file.Header();
  const pe::Bytes& d = file.File();
  SignatureTable unsigned_file;
  unsigned_file.state = SignatureTable::State::kUnsigned;
  if (h.pe32_plus || h.directory_count <= kSecurityDirectory) return unsigned_file;
  const uint64_t entry = h.directories + 8ull * kSecurityDirectory;
  if (entry + 8 > size) return unsigned_file;
  const uint32_t at = d.U32(entry), length = d.U32(entry + 4);
  if (at == 0 && length == 0) return unsigned_file;
  if (at == 0 || length == 0)
    return Damaged(Format("its directory entry is half empty (offset %llu, %llu bytes)", at, length));
  const uint64_t end = static_cast<uint64_t>(at) + length;
  if (end > size)
    return Damaged(Format("it runs past the end of the file (%llu bytes at offset %llu, the file has %llu): an "
                          "incomplete download or copy?",
                          length, at, size));
  if (at % 8) return Damaged(Format("it starts at offset %llu, not on an 8-byte boundary", at));
  // Nothing the loader maps may lie in it: not the headers, not a section.
  uint64_t image_end = h.size_of_headers;
  for (uint32_t i = 0; i < h.section_count; ++i) {
    pe::Section s;
    if (file.SectionAt(i, &s) != pe::Found::kYes) return Damaged("the section table runs past the end of the file");
    if (s.raw_size && static_cast<uint64_t>(s.raw_offset) + s.raw_size > image_end)
      image_end = static_cast<uint64_t>(s.raw_offset) + s.raw_size;
  }
  if (at < image_end)
    return Damaged(Format("it starts at offset %llu, inside the image, whose headers and sections end at %llu", at,
                          image_end));
  if (end != size)
    return Damaged(Format("%llu bytes follow it; it must be the last thing in the file", size - end));

  SignatureTable t;
  t.state = SignatureTable::State::kSigned;
  for (uint64_t here = at; here < end;) {
    const unsigned long long n = t.entries + 1;
    if (end - here < kEntryHeader) return Damaged(Format("entry %llu is cut off by the table's end", n));
    const uint32_t entry_length = d.U32(here);
    const uint16_t revision = d.U16(here + 4), type = d.U16(here + 6);
    if (entry_length < kEntryHeader)
      return Damaged(Format("entry %llu claims %llu bytes, less than its own 8-byte header", n, entry_length));
    if (entry_length > end - here)
      return Damaged(Format("entry %llu claims %llu bytes, but the table holds only %llu from there", n, entry_length,
                            end - here));
    if (revision != kRevision2)
      return Damaged(Format("entry %llu has revision 0x%04llx; Authenticode's is 0x0200", n, revision));
    if (type != kPkcsSignedData)
      return Damaged(Format("entry %llu is of type %llu, not a PKCS #7 signature (2)", n, type));
    const uint64_t room = entry_length - kEntryHeader;
    const uint64_t der = d.U8(here + kEntryHeader) == 0x30 ? DerLength(d, here + kEntryHeader, room) : 0;
    if (der == 0 || der > room)
      return Damaged(Format("entry %llu does not hold a whole PKCS #7 signature (%llu bytes of room)", n, room));
    ++t.entries;
    here += entry_length;
    here = (here + 7) / 8 * 8;  // the next entry is 8-byte aligned; padding may end the table
  }
  return t;
}
