// A directory name as the user typed it, judged before the directory dialog
// accepts it: whether the system can spell it and what is there.
#pragma once

#include <windows.h>

#include <string>

// The longest directory path the "A" calls take (MAX_PATH less its zero).
constexpr size_t kLongestDirectoryPath = MAX_PATH - 1;

// The length wide characters at text in the ANSI code page. spellable is
// false when a character has no code there (it stands as '?', and so would
// name another directory).
std::string AnsiText(const wchar_t* text, size_t length, bool& spellable);

enum class TPathKind {
  Directory,   // an existing directory
  Missing,     // nothing there yet, on a drive that can be read
  File,        // something that is not a directory
  Unreadable,  // the system cannot tell: error holds its reason
};
// What is at path, a full path. A missing path on a drive whose root
// cannot be read counts as unreadable, with the root's error.
TPathKind ProbePath(const std::string& path, DWORD& error);
