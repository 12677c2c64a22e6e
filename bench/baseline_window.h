// What the start-up benchmark's window programs share: a top-level window
// class in the dialog colour that ends the program when its window goes.
#pragma once

#include <windows.h>

inline LRESULT CALLBACK BaselineWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

inline bool RegisterBaselineClass(HINSTANCE instance, const char* name) {
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = BaselineWindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  return RegisterClassA(&window_class) != 0;
}
