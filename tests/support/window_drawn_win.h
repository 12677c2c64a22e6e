// Waiting until a real window has been drawn: what a test reads from the
// screen is then the window's last paint, on a busy machine as on an idle
// one.
#pragma once

#include <windows.h>

#include <string>

// Waits until the window is visible, maximised or not as asked, neither it
// nor a visible child has an update region left, its process is idle, and
// two captures of it from the screen in turn are equal. Empty when it got
// there within timeout_ms; otherwise what it was still waiting for.
std::string WaitUntilDrawn(HWND window, DWORD process_id, bool maximised, DWORD timeout_ms);
