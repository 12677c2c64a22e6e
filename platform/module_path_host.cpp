/*
 * Finds the program through the /proc/self/exe link and derives the paths of files beside it.
 */
#include <unistd.h>

#include "platform/module_path.h"
#include "platform/strings.h"

std::string ApplicationExeName() {
  std::string buf;
  for (size_t size = 256; size <= 65536; size *= 2) {
    buf.assign(size, '\0');
    ssize_t n = readlink("/proc/self/exe", &buf[0], size);
    if (n < 0) return "";
    // readlink cuts without an error and adds no zero, so a full buffer may hold a cut path and is
    // tried again at twice the size.
    if (static_cast<size_t>(n) < size) {
      buf.resize(static_cast<size_t>(n));
      return buf;
    }
  }
  return "";
}

TSystemPath ApplicationExePathWithExt(const std::string& ext) {
  const std::string exe = ApplicationExeName();
  return TSystemPath{exe.empty() ? exe : ChangeFileExt(exe, ext)};
}
