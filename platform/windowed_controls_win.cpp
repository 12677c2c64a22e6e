#include "platform/windowed_controls_win.h"

#include "platform/graphics_win.h"

// --- TPanel ---

void TPanel::CreateHandle(HWND parent_handle, int dpi) {
  // Known before the window exists: its first WM_SIZE aligns the children.
  scaled_frame_ = ScaleForDpi(BevelWidth, dpi);
  scaled_border_ = ScaleForDpi(BorderWidth, dpi);
  CreateChildWindow(OwnWindowClass(), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent_handle, dpi);
}

int TPanel::FrameWidth() const {
  int w = scaled_border_;
  if (BevelOuter != TBevelCut::None) w += scaled_frame_;
  if (BevelInner != TBevelCut::None) w += scaled_frame_;
  return w;
}

TRect TPanel::AlignArea() const {
  TRect r = TWinControl::AlignArea();
  int f = FrameWidth();
  return TRect{r.Left + f, r.Top + f, r.Right - f, r.Bottom - f};
}

void TPanel::Paint(HDC dc) {
  RECT r;
  GetClientRect(handle_, &r);
  Frame3D(dc, r, BevelOuter, scaled_frame_);
  FillSolid(dc, r, ColorToRGB(color_));
  InflateRect(&r, -scaled_border_, -scaled_border_);
  Frame3D(dc, r, BevelInner, scaled_frame_);
  PaintGraphicChildren(dc);
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      return PaintMessage();
    case WM_SIZE:
      Realign();
      break;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

// --- TButton ---

void TButton::CreateHandle(HWND parent_handle, int dpi) {
  CreateChildWindow("BUTTON", BS_PUSHBUTTON | (TabStop ? WS_TABSTOP : 0), 0, parent_handle, dpi);
}

// As in a dialog, the focused button is the default one, so that Enter
// presses it; the dialog manager, which finds no default button of its own
// in our window, takes that style back when Tab moves the focus, and is not
// let.
LRESULT TButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      focused_ = msg == WM_SETFOCUS;
      const LRESULT result = TWinControl::WndProc(msg, wp, lp);
      DefaultProc(BM_SETSTYLE, focused_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
      return result;
    }
    case BM_SETSTYLE:
      if (focused_ && (wp & BS_TYPEMASK) == BS_PUSHBUTTON) wp = (wp & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
      break;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

bool TButton::Command(WORD code) {
  if (code != BN_CLICKED) return false;
  Click();
  return true;
}

// --- TEdit ---

void TEdit::CreateHandle(HWND parent_handle, int dpi) {
  CreateChildWindow("EDIT", ES_AUTOHSCROLL | (ReadOnly ? ES_READONLY : 0) | (TabStop ? WS_TABSTOP : 0),
                    WS_EX_CLIENTEDGE, parent_handle, dpi);
}
