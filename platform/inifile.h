// Reading INI files. The file is opened for each read and not held open.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/strings.h"
#include "platform/system_path.h"

class TIniFile {
 public:
  explicit TIniFile(const std::string& file_name) : file_name_(SystemPath(file_name)) {}
  explicit TIniFile(TSystemPath file_name) : file_name_(std::move(file_name)) {}
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const TSystemPath& FileName() const { return file_name_; }

  // Assigns each key of the section, in file order, to list through a Values
  // write of the value the profile reader gives for that key: empty values
  // add nothing, a repeated key (in any case) gives one entry. A missing or
  // unreadable file or section adds nothing.
  void ReadSectionValues(const std::string& section, TStringList& list) const;

 private:
  // The section's lines as the profile reader gives them: "key=value" with
  // the value as written, or the bare line when it holds no "=". False when
  // the file cannot be read.
  bool ReadSectionLines(const std::string& section, std::vector<std::string>& lines) const;

  TSystemPath file_name_;
};

// Each key of the section's lines, in order, with the value the profile
// reader gives when asked for that key: the value of the key's first line
// (letter case ignored), one pair of matching quotes stripped; empty for a
// key whose first line has no "=". Both point into lines.
std::vector<std::pair<std::string_view, std::string_view>> ProfileKeyValues(
    const std::vector<std::string>& lines);
