/*
 * Shows error text in message boxes, either at once or from a queue emptied when a message posted
 * to a message-only window arrives. ShowError takes the queue while a paint scope is open,
 * PaintEnded takes it for each failure it reports, and both routes end in ShowErrorBox and then
 * ShowBox, which picks the owner. The queue and the list of failing painters have no lock.
 */
#include "platform/error_sink_win.h"

#include <algorithm>

#include "platform/exceptions.h"
#include "platform/module_path_win.h"
#include "platform/system_box_win.h"
#include "platform/window_link_win.h"

namespace {

const char kSinkWindowClass[] = "TSetupErrorSink";
const UINT kShowQueuedErrors = WM_APP + 1;

using SinkLink = TWindowLink<TErrorSink>;

}  // namespace

std::string ExceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

TErrorSink::TErrorSink() : thread_(GetCurrentThreadId()), title_(ProgramName()) {
  const HINSTANCE inst = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = inst;
  wc.lpszClassName = kSinkWindowClass;
  // The result goes unchecked: for a second sink the class already exists, and the window is made
  // from it.
  RegisterClassA(&wc);
  // Message-only: never shown, never in the taskbar; without it a queued box
  // is shown at once (ShowErrorLater).
  window_ = CreateWindowExA(0, kSinkWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, this);
}

TErrorSink::~TErrorSink() {
  if (!window_) return;
  const HWND window = window_;
  // Detached before DestroyWindow, so that the WM_NCDESTROY it sends no longer reaches this
  // object.
  SinkLink::Detach(window);
  window_ = nullptr;
  DestroyWindow(window);
}

LRESULT CALLBACK TErrorSink::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* sink = static_cast<TErrorSink*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    if (!sink || !SinkLink::Attach(hwnd, sink)) return FALSE;
  }
  TErrorSink* sink = SinkLink::Find(hwnd);
  if (msg == WM_NCDESTROY && sink) {
    SinkLink::Detach(hwnd);
    sink->window_ = nullptr;
  } else if (msg == kShowQueuedErrors && sink) {
    sink->ShowQueuedErrors();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND TErrorSink::BoxOwner(HWND over) const {
  if (GetCurrentThreadId() != thread_) return nullptr;
  if (over) return over;
  const HWND active = GetActiveWindow();
  return active ? active : main_window_;
}

int TErrorSink::ShowBox(const std::string& text, const std::string& caption, UINT flags, HWND over) const {
  return MessageBoxA(BoxOwner(over), BoxText(text).c_str(), caption.c_str(), flags);
}

void TErrorSink::ShowError(const std::string& message) {
  if (painting_ > 0)
    ShowErrorLater(message);
  else
    ShowErrorBox(message);
}

void TErrorSink::HandleException() {
  const std::exception_ptr current = std::current_exception();
  if (current)
    ShowError(ExceptionText(current));
  else
    MessageBeep(0);
}

// A painter stays in the list from its first failure to its next success: fail, fail, succeed,
// fail queues a box for the first and the fourth.
void TErrorSink::PaintEnded(const void* painter, std::exception_ptr error) {
  const auto found = std::find(failing_painters_.begin(), failing_painters_.end(), painter);
  const bool failed_before = found != failing_painters_.end();
  if (!error) {
    if (failed_before) failing_painters_.erase(found);
    return;
  }
  if (failed_before) return;
  failing_painters_.push_back(painter);
  ShowErrorLater(ExceptionText(error));
}

void TErrorSink::ShowErrorBox(const std::string& message) {
  ShowBox(ErrorBoxText(message), title_, MB_OK | MB_ICONERROR);
}

void TErrorSink::ShowErrorLater(std::string message) {
  queued_errors_.push_back(std::move(message));
  if (!window_ || !PostMessageA(window_, kShowQueuedErrors, 0, 0)) ShowQueuedErrors();
}

void TErrorSink::ShowQueuedErrors() {
  while (!queued_errors_.empty()) {
    // Taken off the queue before the box opens, because the box runs its own message loop: a
    // kShowQueuedErrors handled there re-enters this method and must not find the same message
    // again. A later post that meets an empty queue shows nothing.
    const std::string message = std::move(queued_errors_.front());
    queued_errors_.pop_front();
    ShowErrorBox(message);
  }
}
