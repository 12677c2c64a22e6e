#include <fstream>

#include "platform/inifile.h"
#include "platform/profile_parser.h"

std::vector<std::string> TIniFile::ReadSectionLines(const std::string& section) const {
  std::ifstream in(file_name_, std::ios::binary);
  std::string content;
  char chunk[65536];
  while (in && content.size() < kMaxSectionBytes) {
    in.read(chunk, sizeof chunk);
    content.append(chunk, static_cast<size_t>(in.gcount()));
  }
  return ParseProfileSection(content, section);
}
