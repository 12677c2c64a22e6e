// A program that fails in a chosen way, for the runner's own tests:
//   crash_fixture abort|throw|fault|hang
//   crash_fixture breakdown MARKER   (looks like a broken-down emulator the
//                                     first time, then passes)
//   crash_fixture hang-after-breakdown MARKER
//   crash_fixture hang-after-pass MARKER
//                                    (the first time prints a broken-down
//                                     emulator's message, or googletest's
//                                     passing summary, and never ends; then
//                                     passes)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// True on the first call for this marker file: it is made then.
bool FirstTime(const char* marker) {
  if (GetFileAttributesA(marker) != INVALID_FILE_ATTRIBUTES) return false;
  CloseHandle(CreateFileA(marker, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  return true;
}

[[noreturn]] void Hang() {
  std::printf("crash fixture: hanging\n");
  std::fflush(stdout);
  for (;;) Sleep(INFINITE);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  const char* marker = argc > 2 ? argv[2] : nullptr;
  std::printf("crash fixture: run (%s)\n", mode);
  std::fflush(stdout);
  if (std::strcmp(mode, "abort") == 0) std::abort();
  if (std::strcmp(mode, "throw") == 0) throw std::runtime_error("nobody catches this");
  if (std::strcmp(mode, "fault") == 0) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  if (std::strcmp(mode, "hang") == 0) Hang();
  if (std::strcmp(mode, "breakdown") == 0 && marker) {
    if (FirstTime(marker)) {
      std::printf("qemu: uncaught target signal 11 (Segmentation fault) - core dumped\n");
      return 139;
    }
    return 0;
  }
  if (std::strcmp(mode, "hang-after-breakdown") == 0 && marker) {
    if (FirstTime(marker)) {
      std::printf("wine client error:0: write: Bad file descriptor\n");
      Hang();
    }
    return 0;
  }
  if (std::strcmp(mode, "hang-after-pass") == 0 && marker) {
    if (FirstTime(marker)) {
      std::printf("[==========] 1 test from 1 test suite ran. (5 ms total)\n[  PASSED  ] 1 test.\n");
      Hang();
    }
    return 0;
  }
  return 2;
}
