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

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The length of the leading part of path[0, length) up to its last
// separator or drive colon, separators dropped; length itself when there is
// nothing above.
size_t ParentLength(const std::string& path, size_t length) {
  const size_t end = path.find_last_of("\\/:", length - 1);
  if (end == std::string::npos) return length;
  size_t parent = end + 1;
  while (parent > 0 && IsSeparator(path[parent - 1])) --parent;
  return parent;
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

std::vector<std::string> ForceDirectories(std::string dir) {
  if (dir.empty()) throw Exception("Unable to create directory");
  dir = ExcludeTrailingSeparators(std::move(dir), kFilePathSeparators);
  // Climb to the first ancestor that exists; a drive ("C:") is never
  // created. The lengths of the missing ones, deepest first.
  std::vector<size_t> missing;
  for (size_t length = dir.size(); length >= 3;) {
    if (length <= kLongestPath && WithPrefix(dir, length, [](const char* p) { return DirectoryExists(p); }))
      break;
    missing.push_back(length);
    const size_t parent = ParentLength(dir, length);
    if (parent >= length) break;  // "X:" style tail: nothing above
    length = parent;
  }
  // Failures stay silent: a missing parent makes the children fail too,
  // and callers see it when they use the directory.
  std::vector<std::string> created;
  for (auto it = missing.rbegin(); it != missing.rend() && *it <= kLongestPath; ++it)
    if (WithPrefix(dir, *it, [](const char* p) { return CreateDirectoryA(p, nullptr); }))
      created.push_back(dir.substr(0, *it));
  return created;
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
