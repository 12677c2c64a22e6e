// Drives a top-level window from outside; used by the run script.
//   winctl wait TITLE SECONDS   exit 0 once a window with that title is
//                               visible and drawn: its program waits for
//                               input and no part of it waits for a paint
//   winctl press TITLE BUTTON   clicks the window's button with that text
//   winctl close TITLE          posts WM_CLOSE to it
//   winctl hold                 stays on Wine's desktop until Wine stops, so
//                               the desktop's process is not closed after
//                               each program and started by the next
//   winctl probe                asks the session what a dialog asks first
//                               (the drives and their types, a window shown
//                               and painted) and exits 0: the runner's probe
//                               of a session in which a program hung
// Exit 1 when the window is not there (in time), 2 on bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The tool links none of the layers; the owners are a header of their own.
#include "platform/handles_win.h"

namespace {

BOOL CALLBACK FindPendingChild(HWND child, LPARAM pending) {
  if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(pending) = true;
    return FALSE;
  }
  return TRUE;
}

// Visible, not minimised, and neither it nor a visible child has an update
// region left: its last paint has run.
bool Drawn(HWND w) {
  if (!IsWindowVisible(w) || IsIconic(w) || GetUpdateRect(w, nullptr, FALSE)) return false;
  bool pending = false;
  EnumChildWindows(w, FindPendingChild, reinterpret_cast<LPARAM>(&pending));
  return !pending;
}

// The program behind the window has reached its message loop with nothing
// left to do; a program that cannot be asked counts as idle.
bool Idle(HWND w, DWORD wait_ms) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  const TKernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid));
  if (!process) return true;
  return WaitForInputIdle(process.Get(), wait_ms) == 0;
}

int Wait(const char* title, DWORD limit_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= limit_ms) return 1;
    HWND w = FindWindowA(nullptr, title);
    // Drawn twice with the program idle between: no paint was still on its
    // way when the first look was taken.
    if (w && Drawn(w) && Idle(w, limit_ms - elapsed)) {
      Sleep(200);
      if (Drawn(w) && Idle(w, 0)) return 0;
    }
    Sleep(200);
  }
}

struct ButtonSearch {
  const char* text;
  HWND found;
};

BOOL CALLBACK FindButton(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ButtonSearch*>(param);
  char cls[16] = {}, text[256] = {};
  GetClassNameA(child, cls, sizeof(cls));
  GetWindowTextA(child, text, sizeof(text));
  if (lstrcmpiA(cls, "Button") == 0 && std::strcmp(text, search->text) == 0) {
    search->found = child;
    return FALSE;
  }
  return TRUE;
}

int Probe() {
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(drives & (1u << i))) continue;
    const char root[] = {static_cast<char>('A' + i), ':', '\\', '\0'};
    std::printf("winctl: %s type %u\n", root, GetDriveTypeA(root));
  }
  const HWND w = CreateWindowExA(0, "STATIC", "winctl probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!w) return 1;
  UpdateWindow(w);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  DestroyWindow(w);
  std::printf("winctl: the session answered\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "hold") == 0) {
    // Asking for the desktop's window starts Wine's desktop process, which
    // then shares this program's output, not a test's.
    if (!GetDesktopWindow()) return 1;
    std::printf("winctl: holding the desktop\n");
    std::fflush(stdout);
    Sleep(INFINITE);
  }
  if (argc == 2 && std::strcmp(argv[1], "probe") == 0) return Probe();
  if (argc < 3) return 2;
  const char* title = argv[2];
  if (std::strcmp(argv[1], "wait") == 0) {
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 60;
    return Wait(title, static_cast<DWORD>(seconds > 0 ? seconds : 60) * 1000u);
  }
  HWND w = FindWindowA(nullptr, title);
  if (!w) return 1;
  if (std::strcmp(argv[1], "press") == 0 && argc > 3) {
    ButtonSearch search{argv[3], nullptr};
    EnumChildWindows(w, FindButton, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    // Posted: the click may open a modal box, which must not hold us.
    PostMessageA(search.found, BM_CLICK, 0, 0);
    return 0;
  }
  if (std::strcmp(argv[1], "close") == 0) {
    PostMessageA(w, WM_CLOSE, 0, 0);
    return 0;
  }
  return 2;
}
