// Reading INI files. The file is opened for each read and not held open.
#pragma once

#include <string>
#include <vector>

#include "platform/strings.h"

class TIniFile {
 public:
  explicit TIniFile(std::string file_name) : file_name_(std::move(file_name)) {}
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return file_name_; }

  // Assigns each key of the section, in file order, to list through a Values
  // write: empty values add nothing, a repeated key (in any case) gives one
  // entry. A missing or unreadable file or section adds nothing.
  void ReadSectionValues(const std::string& section, TStringList& list) const;

 private:
  // The section's lines as the profile reader gives them: "key=value", or
  // the bare line when it holds no "=".
  std::vector<std::string> ReadSectionLines(const std::string& section) const;

  std::string file_name_;
};

// Largest section text read; beyond it the section is cut after its last
// whole line.
constexpr size_t kMaxSectionBytes = 64u << 20;
