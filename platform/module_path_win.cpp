#include <windows.h>

#include "platform/module_path.h"

std::string ApplicationExeName() {
  // Paths may be longer than MAX_PATH; the call cuts them and says so by
  // filling the whole buffer.
  std::string buf;
  for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
    buf.assign(size, '\0');
    DWORD n = GetModuleFileNameA(nullptr, &buf[0], size);
    if (n == 0) return "";
    if (n < size) {
      buf.resize(n);
      return buf;
    }
  }
  return "";
}
