// Where the running program lives.
#pragma once

#include <string>

#include "platform/system_path.h"

// The full path of the running executable (Application.ExeName); empty when
// it cannot be found. A free function, not the application object's: the
// dictionary, portable and built without one, needs it too.
std::string ApplicationExeName();
// That path as the system spells it, with its extension replaced by ext (or
// ext appended when it has none): a file beside the program, found also in
// a folder the ANSI code page cannot spell. Empty when the program's own
// path cannot be found.
TSystemPath ApplicationExePathWithExt(const std::string& ext);
