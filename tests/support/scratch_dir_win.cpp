/*
 * Makes uniquely named directories, removes trees and moves whole files to and from strings.
 * ScratchDir creates its directory in the constructor and hands it to RemoveTree in the
 * destructor, which walks it with ListNames. File system failures show as empty results or false,
 * not as exceptions.
 */
#include "tests/support/scratch_dir_win.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "platform/handles_win.h"

namespace {

std::string TempRoot() {
  char buffer[MAX_PATH + 1] = {};
  GetTempPathA(sizeof(buffer), buffer);
  // GetTempPath ends its result with a backslash, and the callers add their own: "C:\Temp\"
  // becomes "C:\Temp".
  std::string root = buffer;
  while (!root.empty() && root.back() == '\\') root.pop_back();
  return root;
}

}  // namespace

ScratchDir::ScratchDir(const std::string& root) {
  // Shared by all instances in the process, so two directories made within one tick still get
  // different names.
  static std::atomic<unsigned> counter{0};
  const std::string base = root.empty() ? TempRoot() : root;
  for (;;) {
    path_ = base + "\\scratch-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) +
            "-" + std::to_string(counter++);
    if (CreateDirectoryA(path_.c_str(), nullptr)) return;
    // Only a name already taken is worth another round with the next counter. After any other
    // error path_ stays empty, which tells the destructor there is nothing to remove.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      path_.clear();
      return;
    }
  }
}

ScratchDir::~ScratchDir() {
  if (!path_.empty()) RemoveTree(path_);
}

std::vector<std::string> ScratchDir::Names() const { return ListNames(path_); }

std::vector<std::string> ListNames(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = data.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &data));
  // Closed before the names go back, since an open search handle can keep RemoveTree from removing
  // the directory.
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

bool RemoveTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  // Windows refuses to delete a read-only file, so the attribute goes first.
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) != 0;
  for (const std::string& name : ListNames(path)) RemoveTree(path + "\\" + name);
  // Fails while an entry is left inside, so the ignored results of the recursive calls still show
  // here.
  return RemoveDirectoryA(path.c_str()) != 0;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadWholeFile(const std::string& path) {
  // Sharing for writing lets the read succeed while another handle has the file open for writing.
  const TFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::string();
  std::string data;
  char buffer[65536];
  DWORD done = 0;
  while (ReadFile(file.Get(), buffer, sizeof(buffer), &done, nullptr) && done > 0) data.append(buffer, done);
  return data;
}

bool WriteWholeFile(const std::string& path, const std::string& data) {
  const TFileHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD done = 0;
  // A short write counts as failure too.
  return WriteFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &done, nullptr) && done == data.size();
}

std::string PatternBytes(size_t size, unsigned seed) {
  std::string data(size, '\0');
  unsigned state = seed * 2654435761u + 1;
  for (char& c : data) {
    state = state * 1103515245u + 12345u;
    // Takes bits 16 to 23, because the lowest bits of this kind of generator repeat in short
    // cycles. Seed 0 starts at state 1, steps to 1103527590 and gives 0xC6 as its first byte.
    c = static_cast<char>(state >> 16);
  }
  return data;
}
