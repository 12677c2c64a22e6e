// A file's path as the system spells it. On Windows that is UTF-16: a
// folder whose name the ANSI code page cannot spell is still reached. On
// the host it is the path's bytes.
#pragma once

#include <string>

struct TSystemPath {
#ifdef _WIN32
  std::wstring name;
#else
  std::string name;
#endif
  bool empty() const { return name.empty(); }
};

// The path of an ANSI text.
TSystemPath SystemPath(const std::string& ansi);
// The path as the user reads it: characters outside the ANSI code page
// become '?'.
std::string AnsiPath(const TSystemPath& path);
