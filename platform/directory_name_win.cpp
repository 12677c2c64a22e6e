#include "platform/directory_name_win.h"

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
