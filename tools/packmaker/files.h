// Whole files in and out for packmaker. An input is read only when it is a
// regular file, and up to a limit. The outputs go out together: each is
// written beside its place under a name of its own, then all are moved into
// place; a failure leaves none of them, and no temporary file.
#pragma once

#include <string>
#include <vector>

#include "tools/packmaker/description.h"

PathKind KindOfPath(const std::string& path);

// false with the reason when the file cannot be read, is no regular file
// or is over the limit.
bool ReadFileBytes(const std::string& path, size_t limit, std::string* bytes, std::string* fault);

// Why packmaker may not write `output`: it names a folder (or another
// thing that is no file), or the same file as one of the inputs, however
// spelt. Empty when it may.
std::string OutputFault(const std::string& output, const std::vector<std::string>& inputs);

class OutputSet {
 public:
  // The bytes are not copied: they must outlast Put().
  void Add(const std::string& path, const std::string& bytes, bool program);
  // Writes every output and moves them all into place; false with the
  // fault ("<file>: why") when any of them cannot be, and then every
  // target is as it was.
  bool Put(std::string* fault);

 private:
  struct Output {
    std::string path;
    const std::string* bytes;
    bool program;
  };
  std::vector<Output> outputs_;
};
