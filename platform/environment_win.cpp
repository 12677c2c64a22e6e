#include "platform/environment_win.h"

#include <windows.h>

std::string ExpandEnvironmentText(const std::string& text) {
  std::string expanded(text.size() + 1, '\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    // The size asked for counts the terminating zero.
    const DWORD needed =
        ExpandEnvironmentStringsA(text.c_str(), &expanded[0], static_cast<DWORD>(expanded.size()));
    if (needed == 0) return text;
    if (needed <= expanded.size()) {
      expanded.resize(needed - 1);
      return expanded;
    }
    expanded.assign(needed, '\0');  // a variable may grow between the calls
  }
  return text;
}
