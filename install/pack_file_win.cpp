#include "install/pack_file_win.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/exceptions.h"
#include "platform/file_stream_win.h"

namespace {

constexpr size_t kCompareChunk = 64 * 1024;

[[noreturn]] void RaiseCannotCreate(const std::string& pack_path) {
  throw EFCreateError("Cannot create file " + pack_path);
}

// The directory that holds path, with its backslash: "E:\" for "E:\x.zpk",
// where "E:" alone would mean the drive's current directory.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

// An existing pack file that is in use or protected would make the final
// replace fail; finding that out before copying spares the work.
bool PackFileReplaceable(const std::string& pack_path) {
  HANDLE file = CreateFileA(pack_path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  CloseHandle(file);
  return true;
}

// A file beside the pack file that is deleted again unless it was moved
// into the pack file's place.
class TemporaryFile {
 public:
  // The system creates it empty under a name no other file has.
  explicit TemporaryFile(const std::string& folder) {
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(folder.c_str(), "zpk", 0, name) != 0) name_ = name;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!name_.empty()) DeleteFileA(name_.c_str());
  }

  bool Created() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }

  // Replaces target in one step; the data reaches the disk before the call
  // returns.
  bool MoveTo(const std::string& target) {
    if (!MoveFileExA(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return false;
    name_.clear();
    return true;
  }

 private:
  std::string name_;
};

// The copy must equal the source in size and in every byte.
void CheckCopy(TFileStream& source, TFileStream& copy) {
  const int64_t size = source.Size();
  if (copy.Size() != size) throw EWriteError("Stream write error");
  source.Seek(0, TSeekOrigin::Beginning);
  copy.Seek(0, TSeekOrigin::Beginning);
  std::vector<char> expected(kCompareChunk), written(kCompareChunk);
  for (int64_t left = size; left > 0;) {
    const size_t chunk = static_cast<size_t>(std::min<int64_t>(left, kCompareChunk));
    source.ReadBuffer(expected.data(), chunk);
    copy.ReadBuffer(written.data(), chunk);
    if (std::memcmp(expected.data(), written.data(), chunk) != 0) throw EWriteError("Stream write error");
    left -= static_cast<int64_t>(chunk);
  }
}

// Fills the temporary file with the checked, flushed copy and closes it:
// an open file cannot be moved.
void WriteCheckedCopy(TFileStream& source, const TemporaryFile& temporary, const std::string& pack_path) {
  std::optional<TFileStream> copy;
  try {
    copy.emplace(temporary.Name(), fmCreate);
  } catch (const EFCreateError&) {
    RaiseCannotCreate(pack_path);  // the user knows the pack file, not our helper
  }
  copy->CopyFrom(source, 0);
  copy->Flush();
  CheckCopy(source, *copy);
}

}  // namespace

void WritePackFile(const std::string& source_name, const std::string& pack_path) {
  TFileStream source(source_name, fmOpenRead | fmShareDenyWrite);
  if (!PackFileReplaceable(pack_path)) RaiseCannotCreate(pack_path);
  TemporaryFile temporary(FolderOf(pack_path));
  if (!temporary.Created()) RaiseCannotCreate(pack_path);
  WriteCheckedCopy(source, temporary, pack_path);
  if (!temporary.MoveTo(pack_path)) RaiseCannotCreate(pack_path);
}
