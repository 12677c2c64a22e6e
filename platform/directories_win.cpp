#include "platform/directories_win.h"

#include <windows.h>

#include <vector>

#include "platform/exceptions.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && IsSeparator(path.back())) path.pop_back();
  return path;
}

// The leading part up to its last separator or drive colon, separators dropped.
std::string ParentOf(const std::string& path) {
  const size_t end = path.find_last_of("\\/:");
  if (end == std::string::npos) return std::string();
  return WithoutTrailingSeparators(path.substr(0, end + 1));
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ExcludeTrailingBackslash(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

void ForceDirectories(std::string dir) {
  if (dir.empty()) throw Exception("Unable to create directory");
  dir = WithoutTrailingSeparators(std::move(dir));
  // Climb to the first ancestor that exists; a drive ("C:") is never created.
  std::vector<std::string> missing;
  while (dir.size() >= 3 && !DirectoryExists(dir)) {
    missing.push_back(dir);
    std::string parent = ParentOf(dir);
    if (parent.size() >= dir.size()) break;  // "X:" style tail: nothing above
    dir = std::move(parent);
  }
  // Failures stay silent: a missing parent makes the children fail too,
  // and callers see it when they use the directory.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) CreateDirectoryA(it->c_str(), nullptr);
}

std::string CurrentDirectory() {
  const DWORD size = GetCurrentDirectoryA(0, nullptr);
  if (size == 0) return std::string();
  std::string dir(size, '\0');
  const DWORD length = GetCurrentDirectoryA(size, &dir[0]);
  if (length == 0 || length >= size) return std::string();
  dir.resize(length);
  return dir;
}

TCurrentDirectoryKeeper::~TCurrentDirectoryKeeper() {
  if (!saved_.empty()) SetCurrentDirectoryA(saved_.c_str());
}
