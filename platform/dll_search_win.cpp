#include "platform/dll_search_win.h"

#include <windows.h>

namespace {

// Looked up by name: XP and an un-updated Vista or 7 lack the call, and a
// static import would keep the program from starting there at all.
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryCall = BOOL(WINAPI*)(LPCSTR);

// Through void*: GetProcAddress's own type is a function of another shape,
// which -Wcast-function-type would rightly flag.
template <class Call>
Call Kernel32Function(const char* name) {
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  return kernel32 ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(kernel32, name))) : nullptr;
}

}  // namespace

void RestrictLibrarySearch() {
  if (auto restrict_to = Kernel32Function<SetDefaultDllDirectoriesCall>("SetDefaultDllDirectories"))
    if (restrict_to(kSearchSystem32)) return;
  // From XP SP1 on: the empty text takes the current directory out.
  if (auto set_directory = Kernel32Function<SetDllDirectoryCall>("SetDllDirectoryA")) set_directory("");
}
