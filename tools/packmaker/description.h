// A pack's description (pack.ini, UTF-8) read and checked: every fault at
// once, each naming the file, the line, the field and what is allowed.
// A value in quotes is kept whole; otherwise a ';' with white space before
// it and white space or the line's end after it starts a comment, and a
// value a comment would cut mid-word is refused.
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

// The Sheet line when it is sound itself, even when other fields are not:
// the picture's faults are told at it, beside the description's.
struct SheetLine {
  int line = 0;
  std::string name;   // as written: sheet.png, generated:frostmere
  std::string path;   // the picture's path; empty for a generated sheet
  std::string style;  // for a generated sheet, its style
};

enum class PathKind { kMissing, kFile, kFolder };

// A description is at most this big; anything larger is not one.
constexpr size_t kLargestDescription = 64 * 1024;

// text: the file's bytes; ini: its name in the faults; folder: where a
// sheet lies, joined with '/'; kind_of tells what a path is. The faults,
// printable, empty when the description is good (and then *out is
// filled); *sheet_line, when given, is filled whenever the Sheet line is
// sound.
std::vector<std::string> ParseDescription(const std::string& text, const std::string& ini, const std::string& folder,
                                          const std::function<PathKind(const std::string&)>& kind_of,
                                          PackDescription* out, SheetLine* sheet_line = nullptr);
