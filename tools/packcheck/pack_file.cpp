/*
 * Checks a pack file through a small window of cached chunks and words the result for display.
 * CheckPackFile opens the file, wraps it in FileChunks, and runs the image and signature checks
 * over a pe::Bytes that fetches bytes through At. At has no way to report a failed read, so
 * FileChunks remembers the first one, and CheckPackFile must ask for it before it believes any
 * finding.
 */
#include "tools/packcheck/pack_file.h"

#include <cstdint>
#include <map>
#include <new>
#include <vector>

#include "tools/kit/system_files.h"
#include "tools/pe/pack_image.h"
#include "tools/pe/pe_data_file.h"

namespace {

// No card pack comes near this.
constexpr uint64_t kLargestPack = 64ull << 20;
constexpr size_t kChunk = 64 * 1024;
// At most this many chunks are held at once (4 MiB): a large file is read
// where the checks look, never whole.
constexpr size_t kChunksHeld = 64;

// The file's bytes as the checks ask for them, read a chunk at a time.
class FileChunks : public pe::Bytes::Source {
 public:
  FileChunks(const InputFile& file, uint64_t size) : file_(file), size_(size) {}

  // Byte 70000 is in chunk 1 at position 4464. Runs of reads in one chunk skip the map through
  // last_. Adding to a map doesn't move its other elements, so last_ holds until the clear below,
  // after which it is set anew.
  uint8_t At(uint64_t at) const override {
    const uint64_t index = at / kChunk;
    if (!last_ || index != last_index_) {
      auto found = chunks_.find(index);
      if (found == chunks_.end()) {
        if (chunks_.size() >= kChunksHeld) chunks_.clear();
        found = chunks_.emplace(index, Read(index)).first;
      }
      last_index_ = index;
      last_ = &found->second;
    }
    return (*last_)[at % kChunk];
  }

  // Why a read failed; empty when none did.
  const std::string& Fault() const { return fault_; }

 private:
  // Always returns a full chunk, with zeros where the file ended or the read failed, so At can
  // index it freely. The chunk must start within the file, since size_ - at is unsigned.
  std::vector<uint8_t> Read(uint64_t index) const {
    std::vector<uint8_t> bytes(kChunk, 0);
    const uint64_t at = index * kChunk;
    const size_t want = static_cast<size_t>(size_ - at < kChunk ? size_ - at : kChunk);
    size_t got = 0;
    std::string why;
    if (!file_.ReadAt(at, bytes.data(), want, &got, &why)) {
      if (fault_.empty()) fault_ = why;
    } else if (got < want && fault_.empty()) {
      fault_ = "it grew shorter while it was read";
    }
    return bytes;
  }

  const InputFile& file_;
  const uint64_t size_;
  mutable std::map<uint64_t, std::vector<uint8_t>> chunks_;
  mutable uint64_t last_index_ = 0;
  mutable const std::vector<uint8_t>* last_ = nullptr;
  mutable std::string fault_;
};

}  // namespace

std::string CheckPackFile(const std::string& path, bool* missing, std::vector<std::string>* warnings,
                          SignatureTable* signature) {
  if (missing) *missing = false;
  // Both outputs are reset first, so the early returns leave no values from an earlier file.
  if (signature) *signature = SignatureTable();
  InputFile file;
  const InputFile::Fault opened = file.Open(path);
  switch (opened.kind) {
    case InputFile::Fault::Kind::kNone: break;
    case InputFile::Fault::Kind::kMissing:
      if (missing) *missing = true;
      return "no such file";
    case InputFile::Fault::Kind::kNotAFile: return opened.text;
    case InputFile::Fault::Kind::kSystem: return "cannot be read: " + opened.text;
  }
  if (file.Size() > kLargestPack) return "over 64 MiB: not a card pack";
  const FileChunks chunks(file, file.Size());
  const pe::Bytes bytes = pe::Bytes::Mapped(chunks, static_cast<size_t>(file.Size()));
  std::vector<std::string> found;
  std::string fault;
  SignatureTable table;
  try {
    fault = CheckPackImage(bytes, &found);
    table = ReadSignatureTable(bytes);
  } catch (const std::bad_alloc&) {
    return "cannot be checked: not enough memory";
  }
  // Comes before the findings are used: after a failed read the checks saw zeros, and what they
  // reported may be untrue.
  if (!chunks.Fault().empty()) return "cannot be read: " + chunks.Fault();
  if (warnings) warnings->insert(warnings->end(), found.begin(), found.end());
  if (signature) *signature = table;
  // A fault in the image outranks one in the certificate table.
  return fault.empty() ? table.fault : fault;
}

std::string CheckLine(const std::string& fault, const SignatureTable& signature) {
  if (!fault.empty()) return fault;
  if (signature.state != SignatureTable::State::kSigned) return "ok, not signed";
  if (signature.entries == 1) return "ok, signed";
  return "ok, signed (" + std::to_string(signature.entries) + " signatures)";
}
