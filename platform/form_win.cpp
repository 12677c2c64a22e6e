/*
 * Runs a top-level window: creates it from design measures scaled to the given dpi, shows it, and
 * answers its size, focus and close messages. CreateHandle has to come before Show and the other
 * methods that use handle_. Messages that WndProc does not finish itself go on to TWinControl, and
 * closing goes through Close, which OnClose can veto.
 */
#include "platform/form_win.h"

#include "platform/graphics_win.h"

TForm::TForm(std::string name, TErrorSink& errors) : TWinControl(std::move(name)) { errors_ = &errors; }

TForm::~TForm() {
  // Children go before the form's own window.
  while (!owned_.empty()) owned_.pop_back();
}

int TForm::ScreenDpi() {
  const TWindowDC screen;
  const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  return dpi > 0 ? dpi : 96;
}

void TForm::CreateHandle(HWND, int dpi) {
  dpi_ = dpi;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD ex_style = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
  RECT r = {0, 0, ScaleForDpi(DesignClientWidth, dpi), ScaleForDpi(DesignClientHeight, dpi)};
  // The rectangle grows outwards from a client area at 0,0, so left and top turn negative and the
  // window's width is right minus left: -8 and 608 make 616 for a client width of 600.
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  const int left = ScaleForDpi(DesignLeft, dpi), top = ScaleForDpi(DesignTop, dpi);
  CreateWindowHandle(OwnWindowClass(), style, ex_style, nullptr,
                     TRect{left, top, left + r.right - r.left, top + r.bottom - r.top});
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
  if (icon) {
    SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // Until this is set, WM_SIZE lays out the controls but does not call OnResize.
  created_ = true;
}

void TForm::Show() {
  ShowWindow(handle_, DesignState == TWindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(handle_);
  SelectFirst();
}

void TForm::SelectFirst() {
  HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE);
  if (first) SetFocus(first);
}

bool TForm::RestoreFocus() {
  HWND control = focused_control_;
  // A remembered control that is gone, hidden or disabled gives way to the first tab stop. False
  // means there is none, and WndProc then leaves the message to the base class.
  if (!control || !IsChild(handle_, control) || !IsWindowVisible(control) || !IsWindowEnabled(control))
    control = GetNextDlgTabItem(handle_, nullptr, FALSE);
  if (!control) return false;
  SetFocus(control);
  return true;
}

void TForm::Close() {
  TCloseAction action = TCloseAction::Free;
  if (OnClose) OnClose(action);
  // Only None keeps the form open; an OnClose that leaves action alone closes it.
  if (action == TCloseAction::None) return;
  closed_ = true;
  if (end_program_)
    end_program_();
  else
    ShowWindow(handle_, SW_HIDE);
}

void TForm::SetWindowState(TWindowState state) {
  switch (state) {
    case TWindowState::Minimized: ShowWindow(handle_, SW_MINIMIZE); break;
    case TWindowState::Maximized: ShowWindow(handle_, SW_MAXIMIZE); break;
    case TWindowState::Normal: ShowWindow(handle_, SW_RESTORE); break;
  }
}

int TForm::ClientWidth() const {
  RECT r;
  GetClientRect(handle_, &r);
  return r.right;
}

int TForm::ClientHeight() const {
  RECT r;
  GetClientRect(handle_, &r);
  return r.bottom;
}

void TForm::RunOnCreate() {
  try {
    if (OnCreate) OnCreate();
  } catch (...) {
    // Must stay inside the catch block: HandleException reads the exception being handled, and
    // would only beep elsewhere.
    errors_->HandleException();
  }
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint box covers the client area
    case WM_PAINT:
      return PaintMessage();
    case WM_CREATE: {
      RECT client;
      GetClientRect(handle_, &client);
      bounds_ = TRect{0, 0, client.right, client.bottom};
      break;
    }
    case WM_SIZE: {
      bounds_ = TRect{0, 0, LOWORD(lp), HIWORD(lp)};
      Realign();
      // Minimizing reports a client size of 0 by 0, which OnResize is not given.
      if (created_ && wp != SIZE_MINIMIZED && OnResize) OnResize();
      InvalidateRect(handle_, nullptr, FALSE);
      return 0;
    }
    case WM_CLOSE:
      Close();
      return 0;
    // As a dialog does: when the window comes back (after a box or the
    // directory dialog closes, say), the focus goes back to the control
    // that had it, not to the window, where the keys do nothing.
    case WM_ACTIVATE:
      // The high word is set while the window is minimized, when no control should take the focus.
      // Returning 0 skips the default handling, which would put the focus on the form itself.
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp) && RestoreFocus()) return 0;
      break;
    case WM_SETFOCUS:
      if (RestoreFocus()) return 0;
      break;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}
