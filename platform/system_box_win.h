// The text of a message box: the system's box does not survive every text.
#pragma once

#include <cstddef>
#include <string>

// Longer texts are cut with "...": the system's box does not survive a text
// of some hundred thousand characters, and nobody reads one in a box.
constexpr size_t kMaxBoxLine = 1000;   // characters of one line
constexpr size_t kMaxBoxLines = 50;    // lines
constexpr size_t kMaxBoxText = 4000;   // characters in all

// The text as a box shows it: each overlong line cut, so that a reason on a
// later line stays, then the lines and the whole within the limits above.
// Never cuts a character of a double-byte code page in two.
std::string BoxText(const std::string& text);
