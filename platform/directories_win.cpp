#include "platform/directories_win.h"

#include <windows.h>

#include <vector>

#include "platform/exceptions.h"
#include "platform/growing_buffer.h"
#include "platform/strings.h"
#include "platform/system_error_win.h"

namespace {

// No path longer than this can be named through the "A" calls of a program
// that does not declare itself long-path aware, on any Windows; so no such
// directory can be found or created here.
constexpr size_t kLongestPath = MAX_PATH;
// The most an "A" call can return at all.
constexpr size_t kLongestAnsiPath = 32768;

// The leading part of path that ForceDirectories never creates: a drive
// ("C:") or a share ("\\server\share"); nothing for the rest.
size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return 2;
  if (path.size() < 2 || kFilePathSeparators.find(path[0]) == std::string::npos ||
      kFilePathSeparators.find(path[1]) == std::string::npos)
    return 0;
  const size_t server_end = FindFirstChar(path, kFilePathSeparators, IsAnsiLeadByte, 2);
  if (server_end == std::string::npos) return path.size();
  const size_t share_end = FindFirstChar(path, kFilePathSeparators, IsAnsiLeadByte, server_end + 1);
  return share_end == std::string::npos ? path.size() : share_end;
}

// The lengths of path's ancestors below its root, shortest first: the
// parts before each run of separators and up to each colon.
std::vector<size_t> AncestorLengths(const std::string& path, size_t root) {
  std::vector<size_t> lengths;
  size_t run_end = 0;  // just past the last separator found
  for (size_t i = FindFirstChar(path, "\\/:", IsAnsiLeadByte, root); i != std::string::npos;
       i = FindFirstChar(path, "\\/:", IsAnsiLeadByte, i + 1)) {
    const bool colon = path[i] == ':';
    const size_t length = colon ? i + 1 : i;
    if (length > root && (colon || i != run_end)) lengths.push_back(length);
    run_end = colon ? 0 : i + 1;
  }
  return lengths;
}

// Calls call with path cut to its first length characters, in place: the
// parents of a long path share its one copy.
template <class Call>
auto WithPrefix(std::string& path, size_t length, Call call) {
  const char saved = path[length];
  path[length] = '\0';
  const auto result = call(path.c_str());
  path[length] = saved;
  return result;
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string FullPathName(const std::string& path) {
  std::string full;
  DWORD error = ERROR_FILENAME_EXCED_RANGE;
  const bool read = ReadIntoGrowingBuffer(MAX_PATH, kLongestAnsiPath, [&](size_t size) {
    full.assign(size, '\0');
    // Too small a buffer: the size needed, counting the terminating zero.
    const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(size), &full[0], nullptr);
    if (length == 0) {
      error = GetLastError();
      return TBufferRead{TBufferRead::Failed};
    }
    if (length >= size) return TBufferRead{TBufferRead::TooSmall, length};
    full.resize(length);
    return TBufferRead{TBufferRead::Read};
  });
  if (!read) RaiseSystemError<Exception>("Unable to create directory", error);
  return full;
}

TForcedDirectories ForceDirectories(std::string dir) {
  if (dir.empty()) throw Exception("Unable to create directory");
  dir = ExcludeTrailingSeparators(std::move(dir), kFilePathSeparators, IsAnsiLeadByte);
  // Climb to the first ancestor that exists, or to the root. The lengths
  // of the missing ones, deepest first.
  const size_t root = RootLength(dir);
  std::vector<size_t> lengths = AncestorLengths(dir, root);
  if (dir.size() > root) lengths.push_back(dir.size());
  std::vector<size_t> missing;
  for (auto it = lengths.rbegin(); it != lengths.rend(); ++it) {
    if (*it <= kLongestPath && WithPrefix(dir, *it, [](const char* p) { return DirectoryExists(p); })) break;
    missing.push_back(*it);
  }
  TForcedDirectories result;
  if (lengths.empty() && !DirectoryExists(dir)) result.error = ERROR_PATH_NOT_FOUND;  // a root that is not there
  for (auto it = missing.rbegin(); it != missing.rend() && result.error == 0; ++it) {
    if (*it > kLongestPath) {
      result.error = ERROR_FILENAME_EXCED_RANGE;
    } else if (WithPrefix(dir, *it, [](const char* p) { return CreateDirectoryA(p, nullptr); })) {
      result.created.push_back(dir.substr(0, *it));
    } else {
      const DWORD error = GetLastError();
      if (!WithPrefix(dir, *it, [](const char* p) { return DirectoryExists(p); })) result.error = error;
    }
  }
  return result;
}

void RemoveCreatedDirectories(const std::vector<std::string>& dirs) {
  // The system removes only an empty directory.
  for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) RemoveDirectoryA(it->c_str());
}

std::string CurrentDirectory() {
  std::string dir;
  const bool read = ReadIntoGrowingBuffer(MAX_PATH, kLongestAnsiPath, [&](size_t size) {
    dir.assign(size, '\0');
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), &dir[0]);
    if (length == 0) return TBufferRead{TBufferRead::Failed};
    if (length >= size) return TBufferRead{TBufferRead::TooSmall, length};
    dir.resize(length);
    return TBufferRead{TBufferRead::Read};
  });
  return read ? dir : std::string();
}

TCurrentDirectoryKeeper::~TCurrentDirectoryKeeper() {
  if (!saved_.empty()) SetCurrentDirectoryA(saved_.c_str());
}
