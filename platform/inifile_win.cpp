#include <windows.h>

#include "platform/inifile.h"

bool TIniFile::ReadSectionLines(const std::string& section, std::vector<std::string>& lines) const {
  // An empty name would send the reader looking in the Windows directory.
  if (file_name_.empty()) return false;

  // The reader gives "line\0line\0\0" and returns size - 2 when it had to
  // cut; the buffer grows until the section fits. The section is no longer
  // than the file, so one read is enough as a rule.
  DWORD size = 16384;
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (GetFileAttributesExA(file_name_.c_str(), GetFileExInfoStandard, &info) && info.nFileSizeHigh == 0 &&
      info.nFileSizeLow > size - 16 && info.nFileSizeLow < MAXDWORD / 2)
    size = info.nFileSizeLow + 16;
  std::string buf;
  DWORD n = 0;
  for (;;) {
    buf.assign(size, '\0');
    n = GetPrivateProfileSectionA(section.c_str(), &buf[0], size, file_name_.c_str());
    if (n < size - 2) break;
    if (size > MAXDWORD / 2) return false;
    size *= 2;
  }

  size_t pos = 0;
  while (pos < n) {
    size_t end = buf.find('\0', pos);
    if (end == std::string::npos || end > n) end = n;
    if (end == pos) break;
    lines.push_back(buf.substr(pos, end - pos));
    pos = end + 1;
  }
  return true;
}
