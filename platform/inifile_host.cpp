/*
 * Loads the whole INI file and leaves picking out the section to the portable parser.
 */
#include <fstream>

#include "platform/inifile.h"
#include "platform/profile_parser.h"

bool TIniFile::ReadSectionLines(const std::string& section, std::vector<std::string>& lines) const {
  std::ifstream in(file_name_.name, std::ios::binary);
  if (!in) return false;
  std::string content;
  char chunk[65536];
  // A short last chunk makes read fail, yet gcount still counts its bytes.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    content.append(chunk, static_cast<size_t>(in.gcount()));
  if (in.bad()) return false;
  lines = ParseProfileSection(content, section);
  return true;
}
