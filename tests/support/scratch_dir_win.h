// Files for tests: a private directory removed with everything in it, and
// whole-file reads and writes.
#pragma once

#include <string>
#include <vector>

// A new, empty directory below root (the temporary directory by default).
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& root = "");
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir();
  // Without a trailing backslash.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
  // Names of the entries, sorted; "." and ".." left out.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// Removes a file or a whole directory tree; true when nothing is left.
bool RemoveTree(const std::string& path);
std::vector<std::string> ListNames(const std::string& dir);
bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);

// The whole file; an empty result when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Creates or replaces the file; false on failure.
bool WriteWholeFile(const std::string& path, const std::string& data);
// Pseudo-random bytes from a seed: a shifted or mixed-up copy shows.
std::string PatternBytes(size_t size, unsigned seed);
