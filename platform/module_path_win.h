// Where the running program lives, as the system spells it.
#pragma once

#include <string>

#include "platform/module_path.h"

// The full path of the running executable in UTF-16: a folder whose name
// the ANSI code page cannot spell is still found. Empty when it cannot be
// found.
std::wstring ApplicationExeNameW();
// The running program's file name without its extension, as Windows names
// a program; empty when its path cannot be found.
std::string ProgramName();
