// A directory of its own for one test, removed with everything in it.
#pragma once

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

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
  // Writes (or rewrites) a file in the directory and returns its path.
  std::string Write(const std::string& name, const std::string& content) {
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    return file;
  }

 private:
  std::string path_;
};
