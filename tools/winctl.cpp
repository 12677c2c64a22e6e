// Waits for a top-level window or asks it to close; used by the run script.
//   winctl wait TITLE SECONDS   exit 0 once a visible window has that title
//   winctl close TITLE          posts WM_CLOSE to it
#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const char* title = argv[2];
  if (std::strcmp(argv[1], "wait") == 0) {
    DWORD limit = (argc > 3 ? std::atoi(argv[3]) : 60) * 1000u;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
      HWND w = FindWindowA(nullptr, title);
      if (w && IsWindowVisible(w)) return 0;
      Sleep(200);
    }
    return 1;
  }
  if (std::strcmp(argv[1], "close") == 0) {
    HWND w = FindWindowA(nullptr, title);
    if (!w) return 1;
    PostMessageA(w, WM_CLOSE, 0, 0);
    return 0;
  }
  return 2;
}
