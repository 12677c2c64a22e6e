/*
 * Formats printf-style text in two passes, measuring and then writing.
 */
#include "tools/pe/text_format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace pe {

std::string FormatWide(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up args, so writing needs a copy.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // Length 3 takes 4 bytes with the terminator; an error gives empty text.
  std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  return text.data();
}

}  // namespace pe
