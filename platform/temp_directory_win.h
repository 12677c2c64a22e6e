// The system's temporary directory.
#pragma once

#include <string>

// With its trailing backslash; empty when the system cannot say.
std::string TempDirectory();
