// A pack's description (pack.ini, UTF-8) read and checked: every fault at
// once, each naming the file, the line, the field and what is allowed.
// Portable and without file access of its own, so it can be fuzzed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PackDescription {
  int32_t number = 0;
  std::string title;      // printable ASCII
  std::string title_cyr;  // Windows-1251
  std::string sheet;      // the picture's path: the folder joined with its name
  std::string style;      // for Sheet=generated:<style>, the style; sheet empty
};

enum class PathKind { kMissing, kFile, kFolder };

// A description is at most this big; anything larger is not one.
constexpr size_t kLargestDescription = 64 * 1024;

// text: the file's bytes; ini: its name in the faults; folder: where a
// sheet lies, joined with '/'; kind_of tells what a path is. The faults,
// empty when the description is good (and then *out is filled).
std::vector<std::string> ParseDescription(const std::string& text, const std::string& ini,
                                          const std::string& folder,
                                          const std::function<PathKind(const std::string&)>& kind_of,
                                          PackDescription* out);
