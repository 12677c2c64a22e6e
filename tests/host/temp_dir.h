// A directory of its own for one test, removed with everything in it.
#pragma once

#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/velmorine_test_XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    // Depth first, links not followed: what a link names stays.
    if (!path_.empty())
      nftw(path_.c_str(), [](const char* name, const struct stat*, int, FTW*) { return std::remove(name); }, 16,
           FTW_DEPTH | FTW_PHYS);
  }

  // The directory, with no trailing slash; empty when it could not be made.
  const std::string& Path() const { return path_; }
  // Writes (or rewrites) a file in the directory, and the folders its name
  // gives, and returns its path.
  std::string Write(const std::string& name, const std::string& content) const {
    std::string file = path_ + "/" + name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    return file;
  }
  // The files in the directory and below, by name from it, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path_))
      if (e.is_regular_file()) names.push_back(e.path().string().substr(path_.size() + 1));
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};
