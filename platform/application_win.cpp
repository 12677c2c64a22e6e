#include "platform/application_win.h"

#include <commctrl.h>

#include "platform/controls_win.h"
#include "platform/exceptions.h"
#include "platform/module_path.h"
#include "platform/system_box_win.h"
#include "platform/window_link_win.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;
DWORD MainThreadID = 0;

namespace {

const char kAppWindowClass[] = "TApplication";
const UINT kShowQueuedErrors = WM_APP + 1;

using AppLink = TWindowLink<TApplication>;

TScreen g_screen;

}  // namespace

TApplication::TApplication() {
  Application = this;
  Screen = &g_screen;
  MainThreadID = GetCurrentThreadId();
  HINSTANCE inst = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = inst;
  wc.lpszClassName = kAppWindowClass;
  wc.hIcon = LoadIconA(inst, "MAINICON");
  // Given, not left for the system to scale from the large one at
  // registration: that copy cost 8 ms of the start under Wine, for a window
  // never shown.
  wc.hIconSm = wc.hIcon;
  RegisterClassExA(&wc);
  // Hidden: it holds the title and the icon, not a taskbar button.
  handle_ = CreateWindowExA(0, kAppWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, inst, this);
}

LRESULT CALLBACK TApplication::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* app = static_cast<TApplication*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    if (!app || !AppLink::Attach(hwnd, app)) return FALSE;
  }
  TApplication* app = AppLink::Find(hwnd);
  if (msg == WM_NCDESTROY && app) {
    AppLink::Detach(hwnd);
    app->handle_ = nullptr;
  } else if (msg == kShowQueuedErrors && app) {
    app->ShowQueuedErrors();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

TApplication::~TApplication() {
  DestroyForms();
  if (handle_) {
    const HWND window = handle_;
    AppLink::Detach(window);
    handle_ = nullptr;
    DestroyWindow(window);
  }
  if (Application == this) {
    Application = nullptr;
    Screen = nullptr;
  }
}

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
}

void TApplication::AddForm(TForm* form) {
  forms_.emplace_back(form);
  if (!main_form_) main_form_ = form;
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  main_form_ = nullptr;
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  if (handle_) SetWindowTextA(handle_, title.c_str());
}

std::string TApplication::ExeName() const { return ApplicationExeName(); }

bool TApplication::DispatchOne(MSG& msg) {
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return false;
  }
  HWND form = main_form_ ? main_form_->Handle() : nullptr;
  if (form && IsDialogMessageA(form, &msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

void TApplication::Run() {
  if (!main_form_) return;
  try {
    main_form_->Show();
  } catch (...) {
    HandleException();
  }
  MSG msg;
  while (!terminated_) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      terminated_ = true;
      break;
    }
    if (got == -1) break;
    DispatchOne(msg);
  }
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!DispatchOne(msg)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

HWND TApplication::BoxOwner() const {
  // A box shown from another thread must not attach to the window's input.
  if (GetCurrentThreadId() != MainThreadID) return nullptr;
  HWND active = GetActiveWindow();
  if (active) return active;
  return main_form_ ? main_form_->Handle() : nullptr;
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  return ShowSystemBox(BoxOwner(), text, caption, flags);
}

void TApplication::ShowException(const std::exception& e) { ShowError(e.what()); }

void TApplication::ShowError(const std::string& message) {
  if (painting_ > 0)
    ShowErrorLater(message);
  else
    ShowErrorBox(message);
}

void TApplication::ShowErrorBox(const std::string& message) {
  ShowSystemBox(BoxOwner(), ErrorBoxText(message), title_, MB_OK | MB_ICONERROR);
}

std::string TApplication::ExceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

void TApplication::HandleException() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  ShowError(ExceptionText(current));
}

void TApplication::ShowExceptionLater(std::exception_ptr error) {
  if (error) ShowErrorLater(ExceptionText(error));
}

void TApplication::ShowErrorLater(std::string message) {
  queued_errors_.push_back(std::move(message));
  // Without the hidden window the box comes now rather than never.
  if (!handle_ || !PostMessageA(handle_, kShowQueuedErrors, 0, 0)) ShowQueuedErrors();
}

void TApplication::ShowQueuedErrors() {
  while (!queued_errors_.empty()) {
    const std::string message = std::move(queued_errors_.front());
    queued_errors_.pop_front();
    ShowErrorBox(message);
  }
}

void TScreen::SetCursor(int cursor) {
  cursor_ = cursor;
  ApplyCursor();
}

void TScreen::ApplyCursor() const {
  LPCSTR shape = IDC_ARROW;
  switch (cursor_) {
    case crHourGlass: shape = IDC_WAIT; break;
    default: break;
  }
  ::SetCursor(LoadCursorA(nullptr, shape));
}
