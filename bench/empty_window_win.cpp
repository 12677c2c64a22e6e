// The start-up benchmark's baseline: the least a program with one maximised
// window does before its first idle message loop: register a class, create
// the window, show it, paint it once. Built a second time as themed_window,
// with the installer's manifest and the common controls it asks for, to
// show what the themed look alone costs.
#include <windows.h>
#ifdef THEMED_LOOK
#include <commctrl.h>
#endif

#include "baseline_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#ifdef THEMED_LOOK
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
#endif
  if (!RegisterBaselineClass(instance, "EmptyWindow")) return 1;
  HWND window = CreateWindowA("EmptyWindow", "Empty window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWMAXIMIZED);
  UpdateWindow(window);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
