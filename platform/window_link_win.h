// Ties a window to the object that handles its messages, from the first
// message the object takes until WM_NCDESTROY. Each kind of object names its
// own window property (T::kWindowLinkName), so a lookup never yields an
// object of another kind.
#pragma once

#include <windows.h>

template <class T>
struct TWindowLink {
  // False when the system cannot store the link.
  static bool Attach(HWND window, T* object) { return SetPropA(window, T::kWindowLinkName, object) != FALSE; }
  static T* Find(HWND window) {
    return window ? static_cast<T*>(GetPropA(window, T::kWindowLinkName)) : nullptr;
  }
  static void Detach(HWND window) { RemovePropA(window, T::kWindowLinkName); }
};
