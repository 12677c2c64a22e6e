#include "tools/packcheck/pack_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/pe/pack_image.h"

namespace {

// No card pack comes near this; a larger file is not read into memory.
constexpr long kLargestPack = 64L << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string CheckPackFile(const std::string& path, bool* missing, std::vector<std::string>* warnings,
                          SignatureTable* signature) {
  if (missing) *missing = false;
  if (signature) *signature = SignatureTable();
  std::FILE* raw = std::fopen(path.c_str(), "rb");
  if (!raw) {
    const int error = errno;
    if (missing) *missing = error == ENOENT;
    return error == ENOENT ? "no such file" : std::string("cannot be read: ") + std::strerror(error);
  }
  const std::unique_ptr<std::FILE, FileCloser> file(raw);
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    if (n == 0) break;
    if (static_cast<long>(bytes.size() + n) > kLargestPack) return "over 64 MiB: not a card pack";
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (std::ferror(file.get())) return "cannot be read: a read error";
  const std::string fault = CheckPackImage(bytes.data(), bytes.size(), warnings);
  const SignatureTable table = ReadSignatureTable(bytes.data(), bytes.size());
  if (signature) *signature = table;
  return fault.empty() ? table.fault : fault;
}

std::string CheckLine(const std::string& fault, const SignatureTable& signature) {
  if (!fault.empty()) return fault;
  if (signature.state != SignatureTable::State::kSigned) return "ok, not signed";
  if (signature.entries == 1) return "ok, signed";
  return "ok, signed (" + std::to_string(signature.entries) + " signatures)";
}
