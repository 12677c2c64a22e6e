#include <windows.h>

#include "platform/inifile.h"

std::vector<std::string> TIniFile::ReadSectionLines(const std::string& section) const {
  // An empty name would send the reader looking in the Windows directory.
  if (file_name_.empty()) return {};

  // The reader gives "line\0line\0\0" and returns size - 2 when it had to cut.
  std::string buf;
  DWORD size = 16384;
  DWORD n = 0;
  bool cut = false;
  for (;;) {
    buf.assign(size, '\0');
    n = GetPrivateProfileSectionA(section.c_str(), &buf[0], size, file_name_.c_str());
    cut = n >= size - 2;
    if (!cut || size >= kMaxSectionBytes) break;
    size *= 2;
  }

  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < n) {
    size_t end = buf.find('\0', pos);
    if (end == std::string::npos || end > n) end = n;
    if (end == pos) break;
    lines.push_back(buf.substr(pos, end - pos));
    pos = end + 1;
  }
  if (cut && !lines.empty()) lines.pop_back();  // the reader cut it short
  return lines;
}
