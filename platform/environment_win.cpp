#include "platform/environment_win.h"

#include <windows.h>

namespace {

// The system expands no text, and fills no buffer, longer than this,
// terminating zero included; a longer one ends the process on some
// systems rather than failing.
constexpr size_t kLongestExpansion = 32 * 1024 - 1;

}  // namespace

bool ExpandEnvironmentText(const std::string& text, std::string& expanded) {
  if (text.size() >= kLongestExpansion) return false;
  std::string buffer(text.size() + 1, '\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    // The size asked for counts the terminating zero.
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), &buffer[0], static_cast<DWORD>(buffer.size()));
    if (needed == 0 || needed > kLongestExpansion) return false;
    if (needed <= buffer.size()) {
      buffer.resize(needed - 1);
      expanded = std::move(buffer);
      return true;
    }
    buffer.assign(needed, '\0');  // a variable may grow between the calls
  }
  return false;
}
