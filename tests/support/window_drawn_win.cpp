/*
 * Polls a window until what the screen shows of it has settled. Each poll first asks about state,
 * update regions and idleness, and captures the screen only when nothing is pending. Two equal
 * captures from successive polls end the wait; the reason kept from the last poll becomes the
 * message when time runs out.
 */
#include "tests/support/window_drawn_win.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/handles_win.h"
#include "tests/support/paint_surface_win.h"
#include "tests/support/wait_win.h"

namespace {

constexpr DWORD kPollMs = 100;

// Returning FALSE ends the enumeration, as one unpainted visible child is enough to keep waiting.
BOOL CALLBACK FindPendingChild(HWND child, LPARAM pending) {
  if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(pending) = true;
    return FALSE;
  }
  return TRUE;
}

// What the window is still waiting for, or empty.
std::string Pending(HWND window, bool maximised, HANDLE process) {
  if (!IsWindow(window)) return "the window, which is gone";
  if (!IsWindowVisible(window) || IsIconic(window)) return "the window to be shown";
  // Both sides are negated to compare as bool, since a BOOL that is true need not be 1.
  if (!IsZoomed(window) != !maximised) return maximised ? "the window to be maximised" : "the window to be restored";
  if (GetUpdateRect(window, nullptr, FALSE)) return "the window to paint its update region";
  bool pending = false;
  EnumChildWindows(window, FindPendingChild, reinterpret_cast<LPARAM>(&pending));
  if (pending) return "a child window to paint its update region";
  // The zero timeout only asks and does not wait; without a process handle the check is skipped.
  if (process && WaitForInputIdle(process, 0) != 0) return "the program to be idle";
  return std::string();
}

// The window's pixels as the screen shows them.
std::vector<DWORD> Capture(HWND window) {
  RECT r;
  // An empty capture is not accepted as a match, so a failure here leads to another poll.
  if (!GetWindowRect(window, &r) || r.right <= r.left || r.bottom <= r.top) return {};
  const int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<DWORD> pixels;
  const PaintSurface surface(width, height);
  if (surface.Ready() && BitBlt(surface.Dc(), 0, 0, width, height, TWindowDC().Get(), r.left, r.top, SRCCOPY))
    pixels.assign(surface.Bits(), surface.Bits() + static_cast<size_t>(width) * static_cast<size_t>(height));
  return pixels;
}

}  // namespace

std::string WaitUntilDrawn(HWND window, DWORD process_id, bool maximised, DWORD timeout_ms) {
  const TKernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, process_id));
  std::vector<DWORD> previous;
  std::string waiting;
  const auto drawn = [&] {
    waiting = Pending(window, maximised, process.Get());
    if (!waiting.empty()) {
      // A capture from before the interruption must not pair with one from after it.
      previous.clear();
      return false;
    }
    std::vector<DWORD> capture = Capture(window);
    // Equal to the look before, with nothing pending in between: no paint
    // was still on its way to the screen.
    if (!capture.empty() && capture == previous) return true;
    previous = std::move(capture);
    waiting = "two captures of the window in turn to be equal";
    return false;
  };
  if (WaitUntil(drawn, timeout_ms, "the window drawn", kPollMs)) return "";
  return "not drawn within " + std::to_string(timeout_ms / 1000) + " s: still waiting for " + waiting;
}
