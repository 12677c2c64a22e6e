/*
 * Finds the certificate table through the security directory entry, checks its place in the file
 * and then walks its entries. ReadSignatureTable works from the outside in: headers, directory
 * entry, bounds, overlap with the image, and last the certificates. The first fault ends the work
 * and comes back through Damaged, with no entries counted. The order matters, since later
 * subtractions such as size - end rely on the bounds tested before them.
 */
#include "tools/packcheck/signature_table.h"

#include "tools/pe/pe_data_file.h"
#include "tools/pe/text_format.h"

namespace {

using pe::CertificateHeader;
using pe::Format;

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
  // From 0x80 up, the low seven bits count the length bytes that follow. 30 82 05 10 has two,
  // 0x0510 = 1296, so the value takes 4 + 1296 = 1300 bytes. The result may exceed room; the
  // caller compares them.
  const uint32_t count = first & 0x7Fu;
  // A count of 0 is DER's forbidden indefinite form. Four length bytes at most keep the length
  // within 32 bits, so the 64-bit sum cannot overflow.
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
  if (h.optional.Plus() || h.optional.directory_count <= pe::kSecurityDirectory) return unsigned_file;
  const uint64_t entry = file.DirectoryEntryAt(pe::kSecurityDirectory);
  pe::DataDirectory security;
  if (entry + pe::DataDirectory::kSize > size || !pe::DataDirectory::Parse(d, entry, &security)) return unsigned_file;
  const uint32_t at = security.address, length = security.size;
  if (at == 0 && length == 0) return unsigned_file;
  if (at == 0 || length == 0)
    return Damaged(Format("its directory entry is half empty (offset %llu, %llu bytes)", at, length));
  // Summed in 64 bits: two large 32-bit fields would otherwise wrap to a small end that passes the
  // next test.
  const uint64_t end = static_cast<uint64_t>(at) + length;
  if (end > size)
    return Damaged(Format("it runs past the end of the file (%llu bytes at offset %llu, the file has %llu): an "
                          "incomplete download or copy?",
                          length, at, size));
  if (at % 8) return Damaged(Format("it starts at offset %llu, not on an 8-byte boundary", at));
  // Nothing the loader maps may lie in it: not the headers, not a section.
  uint64_t image_end = h.optional.headers_size;
  for (uint32_t i = 0; i < h.file.section_count; ++i) {
    pe::SectionHeader s;
    if (file.SectionAt(i, &s) != pe::Found::kYes) return Damaged("the section table runs past the end of the file");
    // A section without raw data takes no room in the file, so its offset is not counted. Headers
    // of 0x400 bytes and a section of 0x600 at 0x400 put image_end at 0xA00, the lowest offset the
    // table may then have.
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
    CertificateHeader header;
    if (end - here < CertificateHeader::kSize || !CertificateHeader::Parse(d, here, &header))
      return Damaged(Format("entry %llu is cut off by the table's end", n));
    const uint32_t entry_length = header.length;
    if (entry_length < CertificateHeader::kSize)
      return Damaged(Format("entry %llu claims %llu bytes, less than its own 8-byte header", n, entry_length));
    if (entry_length > end - here)
      return Damaged(Format("entry %llu claims %llu bytes, but the table holds only %llu from there", n, entry_length,
                            end - here));
    if (header.revision != CertificateHeader::kRevision2)
      return Damaged(Format("entry %llu has revision 0x%04llx; Authenticode's is 0x0200", n, header.revision));
    if (header.type != CertificateHeader::kPkcsSignedData)
      return Damaged(Format("entry %llu is of type %llu, not a PKCS #7 signature (2)", n, header.type));
    const uint64_t room = entry_length - CertificateHeader::kSize;
    const uint64_t signature = here + CertificateHeader::kSize;
    // 0x30 is the tag of a DER SEQUENCE, with which PKCS #7 data begins. A value shorter than room
    // passes, which leaves place for padding inside the entry.
    const uint64_t der = d.U8(signature) == 0x30 ? DerLength(d, signature, room) : 0;
    if (der == 0 || der > room)
      return Damaged(Format("entry %llu does not hold a whole PKCS #7 signature (%llu bytes of room)", n, room));
    ++t.entries;
    here += entry_length;
    // An entry of 13 bytes at 800 ends at 813, and the next starts at 816. If the table ends at
    // 813, here passes end, and the loop's < test stops before end - here could wrap.
    here = (here + 7) / 8 * 8;  // the next entry is 8-byte aligned; padding may end the table
  }
  return t;
}
