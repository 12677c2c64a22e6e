// Directory helpers over the Win32 file system calls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// True when path names an existing directory (a trailing backslash is allowed).
bool DirectoryExists(const std::string& path);

// path as a full path, resolved against the current directory and drive as
// the system resolves it; a trailing backslash stays. Raises
// Exception("Unable to create directory"), the system's reason on the next
// line, when the system cannot resolve it (a path longer than it takes).
std::string FullPathName(const std::string& path);

// What ForceDirectories did.
struct TForcedDirectories {
  std::vector<std::string> created;  // parents first
  // The system's error for the first directory that could not be created,
  // which stops the rest; 0 when dir is there now.
  DWORD error = 0;
};

// Creates dir and its missing parents, parents first, taking the path
// apart by characters of the ANSI code page. Raises Exception("Unable to
// create directory") when dir is empty. Leaves a drive ("C:"), a share
// ("\\server\share") and an existing directory alone; one that another
// process makes meanwhile is no failure.
TForcedDirectories ForceDirectories(std::string dir);

// Takes back what ForceDirectories created: removes each of dirs that is
// empty, deepest first. One that holds anything stays, and so do its
// parents.
void RemoveCreatedDirectories(const std::vector<std::string>& dirs);

// The process's current directory; empty when it cannot be read.
std::string CurrentDirectory();

// Puts the process's current directory back at the end of a scope (the
// directory dialog's listing moves it).
class TCurrentDirectoryKeeper {
 public:
  TCurrentDirectoryKeeper() : saved_(CurrentDirectory()) {}
  TCurrentDirectoryKeeper(const TCurrentDirectoryKeeper&) = delete;
  TCurrentDirectoryKeeper& operator=(const TCurrentDirectoryKeeper&) = delete;
  ~TCurrentDirectoryKeeper();

 private:
  std::string saved_;
};
