// A reader for INI text that follows the rules of the system's
// private-profile reader, for builds that do not have it.
#pragma once

#include <string>
#include <vector>

// The lines of the first section named like section (letter case ignored):
// lines trimmed of white space, "key=value" with both sides trimmed, or the
// bare line when it holds no "=". Empty lines and lines starting with ';'
// are skipped; a line starting with '[' and holding a ']' starts a section
// named by the trimmed text up to its last ']'. Lines end at CR or LF.
std::vector<std::string> ParseProfileSection(const std::string& content,
                                             const std::string& section);
