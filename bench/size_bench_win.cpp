// The installer's size against its card sheet's: every player keeps the
// whole executable as the pack file, the sheet is the part that must be;
// and against the 400 KiB it may take at most.
//   size_bench [installer]   default: the installer beside this program
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/handles_win.h"
#include "platform/module_path.h"

int main(int argc, char** argv) {
  std::string exe;
  if (argc > 1) {
    exe = argv[1];
  } else {
    exe = ApplicationExeName();
    exe = exe.substr(0, exe.find_last_of('\\') + 1) + VELMORINE_EXE_NAME;
  }
  WIN32_FILE_ATTRIBUTE_DATA file = {};
  if (!GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &file)) {
    std::fprintf(stderr, "size_bench: cannot read %s\n", exe.c_str());
    return 1;
  }
  DWORD sheet_bytes = 0;
  {
    const TModuleHandle module(
        LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    const HRSRC sheet = module ? FindResourceA(module.Get(), "PACK", MAKEINTRESOURCEA(2)) : nullptr;
    sheet_bytes = sheet ? SizeofResource(module.Get(), sheet) : 0;
  }
  if (sheet_bytes == 0) {
    std::fprintf(stderr, "size_bench: no card sheet in %s\n", exe.c_str());
    return 1;
  }
  const double exe_bytes = static_cast<double>(file.nFileSizeLow);
  std::printf("installer size vs its card sheet: ratio %.2f (%lu bytes vs %lu bytes)\n", exe_bytes / sheet_bytes,
              file.nFileSizeLow, sheet_bytes);
  // What every player may be asked to download at most: 400 KiB.
  const unsigned long limit = 400 * 1024;
  std::printf("installer size vs 400 KiB: ratio %.3f (%lu bytes vs %lu bytes)\n", exe_bytes / limit,
              file.nFileSizeLow, limit);
  return 0;
}
