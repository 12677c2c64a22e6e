#include "platform/system_box_win.h"

#include <windows.h>

#include <algorithm>

namespace {

constexpr char kEllipsis[] = "...";

// Appends the length bytes at from; when they are more than max, only as
// many whole characters as leave room for "..." within max, then "...".
void AppendCut(std::string& shown, const char* from, size_t length, size_t max) {
  if (length <= max) {
    shown.append(from, length);
    return;
  }
  // A character of a double-byte code page is never cut in two.
  size_t keep = 0;
  for (;;) {
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(from[keep])) ? 2 : 1;
    if (keep + step > max - 3) break;
    keep += step;
  }
  shown.append(from, keep);
  shown += kEllipsis;
}

}  // namespace

std::string BoxText(const std::string& text) {
  std::string shown;
  const char* line = text.c_str();
  const char* const end = line + text.size();
  for (size_t lines = 0;; ++lines) {
    if (lines == kMaxBoxLines) {
      shown += kEllipsis;
      break;
    }
    const char* const line_end = std::find(line, end, '\n');
    // A line break is "\r\n"; its "\r" stays after a cut.
    const bool cr = line_end > line && line_end[-1] == '\r';
    AppendCut(shown, line, static_cast<size_t>(line_end - line) - cr, kMaxBoxLine);
    if (cr) shown += '\r';
    if (line_end == end) break;
    shown += '\n';
    line = line_end + 1;
  }
  if (shown.size() <= kMaxBoxText) return shown;
  std::string cut;
  AppendCut(cut, shown.data(), shown.size(), kMaxBoxText);
  return cut;
}
