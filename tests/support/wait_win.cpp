/*
 * Empties the thread's message queue without blocking, and polls a condition until it holds or
 * time runs out.
 */
#include "tests/support/wait_win.h"

bool PumpMessages() {
  bool quit = false;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return quit;
}

testing::AssertionResult WaitUntil(const std::function<bool()>& done, DWORD timeout_ms, const std::string& what,
                                   DWORD poll_ms) {
  for (const DWORD start = GetTickCount();;) {
    if (done()) return testing::AssertionSuccess();
    // The condition is asked first, so a zero timeout still gets one try; the unsigned difference
    // stays right when the tick count wraps.
    if (GetTickCount() - start >= timeout_ms)
      return testing::AssertionFailure() << "waited " << timeout_ms << " ms for " << what << "; it did not come";
    Sleep(poll_ms);
  }
}
