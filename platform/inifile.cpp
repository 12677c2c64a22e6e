#include "platform/inifile.h"

void TIniFile::ReadSectionValues(const std::string& section, TStringList& list) const {
  for (const std::string& line : ReadSectionLines(section)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos)
      list.SetValues(line, "");
    else
      list.SetValues(line.substr(0, eq), line.substr(eq + 1));
  }
}
