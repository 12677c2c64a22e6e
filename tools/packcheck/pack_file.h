// A pack file on disk, checked as the game reads it: read where the checks
// look, never held whole.
#pragma once

#include <string>
#include <vector>

#include "tools/packcheck/signature_table.h"

// What is wrong with the file (it is no regular file, which is told
// before it is opened, or it cannot be read, CheckPackImage's finding, or a
// damaged certificate table); empty when the game can read
// its card sheet and a signature, if any, lies where it belongs. *missing
// tells a file that is not there from one that is there but broken;
// *warnings gets CheckPackImage's warnings, *signature the table's state.
std::string CheckPackFile(const std::string& path, bool* missing = nullptr,
                          std::vector<std::string>* warnings = nullptr, SignatureTable* signature = nullptr);

// The line packcheck shows for a file: the fault, or "ok" and whether the
// file is signed.
std::string CheckLine(const std::string& fault, const SignatureTable& signature);
