#include "tools/packmaker/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct FileClose {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileClose>;

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return PathKind::kMissing;
  return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kFile;
}

bool ReadFileBytes(const std::string& path, size_t limit, std::string* bytes, std::string* fault) {
  if (KindOfPath(path) == PathKind::kFolder) {
    *fault = "it is a folder, not a file";
    return false;
  }
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    *fault = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  bytes->clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    bytes->append(buffer, n);
    if (bytes->size() > limit) {
      *fault = "it is over " + std::to_string(limit) + " bytes, too big to be what it should be";
      return false;
    }
  }
  if (std::ferror(f.get())) {
    *fault = "cannot be read to its end";
    return false;
  }
  return true;
}

bool WriteFileInPlace(const std::string& path, const std::string& bytes, std::string* fault) {
  const std::string partial = path + ".partial";
  {
    File f(std::fopen(partial.c_str(), "wb"));
    if (!f) {
      *fault = std::string("cannot be written (") + std::strerror(errno) + ")";
      return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() &&
                         std::fflush(f.get()) == 0;
    if (!written || std::fclose(f.release()) != 0) {
      *fault = std::string("cannot be written (") + std::strerror(errno) + ")";
      std::remove(partial.c_str());
      return false;
    }
  }
#ifdef _WIN32
  const bool moved = MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  chmod(partial.c_str(), 0755);  // a program, for those who start it from here
  const bool moved = std::rename(partial.c_str(), path.c_str()) == 0;
#endif
  if (!moved) {
    *fault = "cannot be put in place (the folder is not writable, or a program holds the old file)";
    std::remove(partial.c_str());
    return false;
  }
  return true;
}
