#include <windows.h>

#include "platform/growing_buffer.h"
#include "platform/inifile.h"
#include "platform/wide_text_win.h"

bool TIniFile::ReadSectionLines(const std::string& section, std::vector<std::string>& lines) const {
  // An empty name would send the reader looking in the Windows directory.
  if (file_name_.empty()) return false;
  // The wide reader, as the ANSI one does inside: the file's own folder
  // need not be spelt in the ANSI code page.
  const std::wstring& file = file_name_.name;
  const TSystemPath section_name = SystemPath(section);

  // The reader gives "line\0line\0\0" and returns size - 2 when it had to
  // cut; the buffer grows until the section fits. The section is no longer
  // than the file, so one read is enough as a rule.
  DWORD size = 16384;
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &info) && info.nFileSizeHigh == 0 &&
      info.nFileSizeLow > size - 16 && info.nFileSizeLow < MAXDWORD / 4)
    size = info.nFileSizeLow + 16;
  std::string text;
  const bool read = ReadIntoGrowingBuffer(size, MAXDWORD / 2, [&](size_t buffer_size) {
    TWideBuffer buf(buffer_size);
    const DWORD n = GetPrivateProfileSectionW(section_name.name.c_str(), buf.data(), static_cast<DWORD>(buffer_size),
                                              file.c_str());
    if (n >= buffer_size - 2) return TBufferRead{TBufferRead::TooSmall};
    // The ANSI text, as the ANSI reader gives it.
    text = AnsiOf(buf.data(), n);
    return TBufferRead{TBufferRead::Read};
  });
  if (!read) return false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\0', pos);
    if (end == std::string::npos) end = text.size();
    if (end == pos) break;
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return true;
}
