// A pack file on disk, read whole and checked as the game reads it.
#pragma once

#include <string>
#include <vector>

// What is wrong with the file (it cannot be read, or CheckPackImage's
// finding); empty when the game can read its card sheet. *missing tells a
// file that is not there from one that is there but broken; *warnings gets
// CheckPackImage's warnings.
std::string CheckPackFile(const std::string& path, bool* missing = nullptr,
                          std::vector<std::string>* warnings = nullptr);
