// Whole files in and out for packmaker: read with a limit, written beside
// the target and moved into place, so a failure leaves no half file.
#pragma once

#include <string>

#include "tools/packmaker/description.h"

PathKind KindOfPath(const std::string& path);

// false with the reason when the file cannot be read or is over the limit.
bool ReadFileBytes(const std::string& path, size_t limit, std::string* bytes, std::string* fault);

// Writes the bytes to path + ".partial", then renames that over path.
bool WriteFileInPlace(const std::string& path, const std::string& bytes, std::string* fault);
