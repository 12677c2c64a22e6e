// Where the running program lives.
#pragma once

#include <string>

// The full path of the running executable; empty when it cannot be found.
std::string ApplicationExeName();
