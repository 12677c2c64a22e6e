// A directory of its own for one test, removed with the files written into it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/velmorine_test_XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    for (const std::string& f : files_) std::remove(f.c_str());
    if (!path_.empty()) rmdir(path_.c_str());
  }

  // The directory, with no trailing slash; empty when it could not be made.
  const std::string& Path() const { return path_; }
  // Writes (or rewrites) a file in the directory and returns its path.
  std::string Write(const std::string& name, const std::string& content) {
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    files_.push_back(file);
    return file;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};
