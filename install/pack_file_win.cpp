#include "install/pack_file_win.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/exceptions.h"
#include "platform/file_stream_win.h"
#include "platform/handles_win.h"
#include "platform/strings.h"
#include "platform/system_error_win.h"

namespace {

constexpr size_t kCompareChunk = 64 * 1024;

// Temporary files are named "~zpk", the creating process's id in 8 hex
// digits and a counter digit: 13 characters, as long as "Velmorine.zpk",
// so a directory that takes the pack file takes them too.
constexpr char kTemporaryPrefix[] = "~zpk";
constexpr size_t kPrefixLength = sizeof(kTemporaryPrefix) - 1;
constexpr size_t kProcessDigits = 8;
constexpr size_t kTemporaryNameLength = kPrefixLength + kProcessDigits + 1;
constexpr unsigned kCounterValues = 16;
constexpr char kHexDigits[] = "0123456789ABCDEF";

[[noreturn]] void RaiseCannotCreate(const std::string& pack_path, DWORD error) {
  RaiseSystemError<EFCreateError>("Cannot create file " + pack_path, error);
}

// The directory that holds path, with its backslash: "E:\" for "E:\x.zpk",
// where "E:" alone would mean the drive's current directory.
std::string FolderOf(const std::string& path) {
  const size_t slash = FindLastChar(path, "\\", IsAnsiLeadByte);
  return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

std::string TemporaryName(DWORD process_id, unsigned counter) {
  std::string name = kTemporaryPrefix;
  for (int shift = 28; shift >= 0; shift -= 4) name += kHexDigits[(process_id >> shift) & 0xF];
  name += kHexDigits[counter & 0xF];
  return name;
}

// The process id in a name of our pattern, or nothing for any other name.
std::optional<DWORD> TemporaryNameProcess(const char* name) {
  if (std::strlen(name) != kTemporaryNameLength || std::strncmp(name, kTemporaryPrefix, kPrefixLength) != 0)
    return std::nullopt;
  DWORD process_id = 0;
  for (size_t i = kPrefixLength; i < kTemporaryNameLength; ++i) {
    const char* digit = std::strchr(kHexDigits, name[i]);
    if (!digit || !*digit) return std::nullopt;
    if (i < kPrefixLength + kProcessDigits) process_id = process_id << 4 | static_cast<DWORD>(digit - kHexDigits);
  }
  return process_id;
}

bool ProcessRuns(DWORD process_id) {
  const TKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, process_id));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to see
  return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// Temporary files that an install ended from outside left in folder. A file
// of a process that still runs may be another install's copy in progress.
void RemoveLeftovers(const std::string& folder) {
  WIN32_FIND_DATAA found;
  const TFindHandle search(FindFirstFileA((folder + kTemporaryPrefix + "*").c_str(), &found));
  if (!search) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::optional<DWORD> owner = TemporaryNameProcess(found.cFileName);
    if (!owner || (*owner != GetCurrentProcessId() && ProcessRuns(*owner))) continue;
    DeleteFileA((folder + found.cFileName).c_str());
  } while (FindNextFileA(search.Get(), &found));
}

// An existing pack file that is in use or protected would make the final
// replace fail; finding that out before copying spares the work. The
// system's error, or ERROR_SUCCESS.
DWORD PackFileReplaceError(const std::string& pack_path) {
  const TFileHandle file(
      CreateFileA(pack_path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

// A file beside the pack file that is deleted again unless it was moved
// into the pack file's place.
class TemporaryFile {
 public:
  // Creates it empty under a name of our pattern that no file has yet.
  explicit TemporaryFile(const std::string& folder) {
    for (unsigned counter = 0; counter < kCounterValues; ++counter) {
      const std::string name = folder + TemporaryName(GetCurrentProcessId(), counter);
      const TFileHandle file(
          CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (file) {
        name_ = name;
        return;
      }
      error_ = GetLastError();
      if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) return;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!name_.empty()) DeleteFileA(name_.c_str());
  }

  bool Created() const { return !name_.empty(); }
  // Why it could not be created.
  DWORD Error() const { return error_; }
  const std::string& Name() const { return name_; }

  // Replaces target in one step; the data reaches the disk before the call
  // returns. The system's error, or ERROR_SUCCESS.
  DWORD MoveTo(const std::string& target) {
    if (!MoveFileExA(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return GetLastError();
    name_.clear();
    return ERROR_SUCCESS;
  }

 private:
  std::string name_;
  DWORD error_ = ERROR_SUCCESS;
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
  } catch (const EFCreateError& e) {
    RaiseCannotCreate(pack_path, e.SystemError());  // the user knows the pack file, not our helper
  }
  copy->CopyFrom(source, 0);
  copy->Flush();
  CheckCopy(source, *copy);
}

void WritePackFileFrom(TFileStream& source, const std::string& pack_path) {
  if (const DWORD error = PackFileReplaceError(pack_path)) RaiseCannotCreate(pack_path, error);
  const std::string folder = FolderOf(pack_path);
  RemoveLeftovers(folder);
  TemporaryFile temporary(folder);
  if (!temporary.Created()) RaiseCannotCreate(pack_path, temporary.Error());
  WriteCheckedCopy(source, temporary, pack_path);
  if (const DWORD error = temporary.MoveTo(pack_path)) RaiseCannotCreate(pack_path, error);
}

}  // namespace

void WritePackFile(const std::string& source_name, const std::string& pack_path) {
  TFileStream source(source_name, fmOpenRead | fmShareDenyWrite);
  WritePackFileFrom(source, pack_path);
}

void WritePackFile(const std::wstring& source_name, const std::string& pack_path) {
  TFileStream source(source_name, fmOpenRead | fmShareDenyWrite);
  WritePackFileFrom(source, pack_path);
}
