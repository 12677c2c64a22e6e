// A program that fails in a chosen way, for the runner's own tests:
//   crash_fixture abort|throw|fault|hang
//   crash_fixture breakdown MARKER   (looks like a broken-down emulator the
//                                     first time, then passes)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  std::printf("crash fixture: run (%s)\n", mode);
  std::fflush(stdout);
  if (std::strcmp(mode, "abort") == 0) std::abort();
  if (std::strcmp(mode, "throw") == 0) throw std::runtime_error("nobody catches this");
  if (std::strcmp(mode, "fault") == 0) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  if (std::strcmp(mode, "hang") == 0) {
    std::printf("crash fixture: hanging\n");
    std::fflush(stdout);
    Sleep(INFINITE);
  }
  if (std::strcmp(mode, "breakdown") == 0 && argc > 2) {
    if (GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES) {
      CloseHandle(CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
      std::printf("qemu: uncaught target signal 11 (Segmentation fault) - core dumped\n");
      return 139;
    }
    return 0;
  }
  return 2;
}
