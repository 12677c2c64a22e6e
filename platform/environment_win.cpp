#include "platform/environment_win.h"

#include <windows.h>

#include "platform/growing_buffer.h"

namespace {

// The system expands no text, and fills no buffer, longer than this,
// terminating zero included; a longer one ends the process on some
// systems rather than failing.
constexpr size_t kLongestExpansion = 32 * 1024 - 1;

}  // namespace

bool ExpandEnvironmentText(const std::string& text, std::string& expanded) {
  if (text.size() >= kLongestExpansion) return false;
  std::string buffer;
  const bool read = ReadIntoGrowingBuffer(text.size() + 1, kLongestExpansion, [&](size_t size) {
    buffer.assign(size, '\0');
    // The size asked for, and the length on success, count the terminating
    // zero.
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), &buffer[0], static_cast<DWORD>(size));
    if (needed == 0 || needed > kLongestExpansion) return TBufferRead{TBufferRead::Failed};
    if (needed > size) return TBufferRead{TBufferRead::TooSmall, needed};
    buffer.resize(needed - 1);
    return TBufferRead{TBufferRead::Read};
  });
  if (read) expanded = std::move(buffer);
  return read;
}
