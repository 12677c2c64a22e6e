#include "platform/directory_name_win.h"

#include "platform/directories_win.h"

std::string AnsiText(const wchar_t* text, size_t length, bool& spellable) {
  // No "best fit" either: a look-alike letter would name another directory.
  // A code page that spells everything (UTF-8) takes neither.
  BOOL defaulted = FALSE;
  const bool utf8 = GetACP() == CP_UTF8;
  std::string ansi(length * 3, '\0');  // the most any code page needs
  const int size = WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, text, static_cast<int>(length),
                                       &ansi[0], static_cast<int>(ansi.size()), nullptr, utf8 ? nullptr : &defaulted);
  ansi.resize(static_cast<size_t>(size));
  spellable = !defaulted && (size > 0 || length == 0);
  return ansi;
}

TPathKind ProbePath(const std::string& path, DWORD& error) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  error = GetLastError();
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TPathKind::Directory : TPathKind::File;
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return TPathKind::Unreadable;
  // Not found, or on a drive that is not there at all.
  if (path.size() > 3 && path[1] == ':' && path[2] == '\\' &&
      GetFileAttributesA(path.substr(0, 3).c_str()) == INVALID_FILE_ATTRIBUTES) {
    error = GetLastError();
    return TPathKind::Unreadable;
  }
  return TPathKind::Missing;
}

DWORD CreateDirectoryPath(std::string dir) {
  // Each directory on the way, below the root (C:\ or \\server\share\),
  // cut off in place at its backslash. Multi-byte characters are stepped
  // over whole: a trail byte may equal a backslash.
  size_t root = 3;
  if (dir.compare(0, 2, "\\\\") == 0) {
    const size_t share_end = dir.find('\\', dir.find('\\', 2) + 1);
    root = share_end == std::string::npos ? dir.size() : share_end + 1;
  }
  if (root >= dir.size()) return DirectoryExists(dir) ? 0 : ERROR_PATH_NOT_FOUND;
  for (char* p = &dir[root];; p = CharNextA(p)) {
    const char kept = *p;
    if (kept != '\\' && kept != '\0') continue;
    *p = '\0';
    if (!DirectoryExists(dir) && !CreateDirectoryA(dir.c_str(), nullptr)) {
      const DWORD error = GetLastError();
      if (!DirectoryExists(dir)) return error;  // made meanwhile by someone else: fine
    }
    if (kept == '\0') return 0;
    *p = kept;
  }
}
