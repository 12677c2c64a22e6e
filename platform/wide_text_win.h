// Wide texts the system fills in, and their ANSI spelling. A plain buffer,
// not a wide string: the installer then links none of the wide string's
// growing and resizing code.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// size wide characters, all zero.
class TWideBuffer {
 public:
  explicit TWideBuffer(size_t size) : chars_(size, L'\0') {}
  wchar_t* data() { return chars_.data(); }

 private:
  std::vector<wchar_t> chars_;
};

// The length wide characters at text in the ANSI code page; a character it
// lacks becomes '?'. Empty when the system cannot convert them.
std::string AnsiOf(const wchar_t* text, size_t length);
