/*
 * Turns a tree of controls with design bounds into native windows, then keeps it laid out and
 * painted. TForm::CreateHandle makes the top window, CreateChildren walks down the tree and
 * Realign places the aligned children. Attach ties each native window to its object through a
 * window property, by which SubclassProc finds the object and hands the message to its WndProc.
 * Graphic controls have no window: the parent paints them during its own WM_PAINT, and their
 * invalidation goes to the parent's window. Controls must be inserted before the handles are made,
 * because CreateChildren is what gives them windows.
 */
#include "platform/controls_win.h"

#include <algorithm>

#include "platform/application_win.h"

namespace {

const char kWindowClass[] = "TVelmorineWindow";
const char kPropObject[] = "VelmorineControl";

void RegisterWindowClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcA;  // replaced per window by Attach
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  RegisterClassA(&wc);
  registered = true;
}

// FillRect leaves out the right and bottom edges, so a rectangle one unit wide or high paints a
// one-pixel line.
void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  const TBrushObject brush(CreateSolidBrush(color));
  if (brush) FillRect(dc, &r, brush.Get());
}

// Raised: light top-left, dark bottom-right; lowered the other way round.
void Frame3D(HDC dc, RECT& r, TBevelCut cut, int width) {
  if (cut == TBevelCut::None) return;
  COLORREF top_left = GetSysColor(cut == TBevelCut::Raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
  COLORREF bottom_right = GetSysColor(cut == TBevelCut::Raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  // Each pass draws one ring and shrinks r by a pixel, so the caller gets back the area inside the
  // frame: 0,0,100,50 with width 2 comes back as 2,2,98,48. The top and left lines stop one pixel
  // short, which leaves the shared corners to the other colour.
  for (int i = 0; i < width; ++i) {
    FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
    InflateRect(&r, -1, -1);
  }
}

// Gives null for a window that has no control object attached, so callers must test the result.
TWinControl* ControlFromHandle(HWND hwnd) {
  return static_cast<TWinControl*>(GetPropA(hwnd, kPropObject));
}

}  // namespace

// --- TControl ---

void TControl::SetBounds(int left, int top, int width, int height) {
  TRect old = bounds_;
  bounds_ = TRect{left, top, left + width, top + height};
  // A windowless control is drawn on its parent, so the parent must repaint both the place it left
  // and the place it now takes.
  if (parent_ && parent_->Handle() && !IsWindowed()) {
    RECT a = {old.Left, old.Top, old.Right, old.Bottom};
    RECT b = {bounds_.Left, bounds_.Top, bounds_.Right, bounds_.Bottom};
    InvalidateRect(parent_->Handle(), &a, FALSE);
    InvalidateRect(parent_->Handle(), &b, FALSE);
  }
}

void TControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

// Does nothing while the window concerned does not exist yet, so properties can be set before the
// handles are made.
void TControl::Invalidate() {
  if (IsWindowed()) {
    HWND h = static_cast<TWinControl*>(this)->Handle();
    if (h) InvalidateRect(h, nullptr, TRUE);
  } else if (parent_ && parent_->Handle()) {
    RECT r = {bounds_.Left, bounds_.Top, bounds_.Right, bounds_.Bottom};
    InvalidateRect(parent_->Handle(), &r, FALSE);
  }
}

// --- TWinControl ---

TWinControl::~TWinControl() {
  // Destroying a parent window destroys its child windows too, so the handle may already be dead.
  // The property and the procedure are undone before DestroyWindow, so the messages it sends no
  // longer reach this half-destroyed object.
  if (handle_ && IsWindow(handle_)) {
    RemovePropA(handle_, kPropObject);
    if (original_proc_) SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_proc_));
    DestroyWindow(handle_);
  }
}

// Only links the two objects and keeps a plain pointer. No window is made here, even when the
// parent already has one.
void TWinControl::InsertControl(TControl* child) {
  child->parent_ = this;
  children_.push_back(child);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  bounds_ = TRect{left, top, left + width, top + height};
  if (handle_) MoveWindow(handle_, left, top, width, height, TRUE);
}

void TWinControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (handle_) SetWindowTextA(handle_, caption.c_str());
}

std::string TWinControl::Caption() const {
  if (!handle_) return caption_;
  int n = GetWindowTextLengthA(handle_);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  // The length reported beforehand may be larger than the real one, so the count actually copied
  // sets the final size. The extra character in the buffer is for the terminating zero.
  n = GetWindowTextA(handle_, &text[0], n + 1);
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

TRect TWinControl::AlignArea() const {
  RECT r = {0, 0, 0, 0};
  if (handle_) GetClientRect(handle_, &r);
  return TRect{r.left, r.top, r.right, r.bottom};
}

// Stacks the Top children downwards, gives what is left to the Client children, then descends into
// the windowed ones, which by now have their new size. In a 400 by 300 area, Top children 30 and
// 20 high leave the Client child at 0,50 with 400 by 250.
void TWinControl::Realign() {
  TRect area = AlignArea();
  std::vector<TControl*> tops;
  for (TControl* c : children_)
    if (c->Align() == TAlign::Top) tops.push_back(c);
  // The current Top values decide the stacking order; a stable sort keeps children with equal tops
  // in insertion order.
  std::stable_sort(tops.begin(), tops.end(),
                   [](TControl* a, TControl* b) { return a->Top() < b->Top(); });
  for (TControl* c : tops) {
    c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
    area.Top += c->Height();
  }
  for (TControl* c : children_)
    if (c->Align() == TAlign::Client) c->SetBounds(area.Left, area.Top, area.Width(), area.Height());
  for (TControl* c : children_)
    if (c->IsWindowed()) static_cast<TWinControl*>(c)->Realign();
}

void TWinControl::MakeFont(int dpi) {
  dpi_ = dpi;
  // The leading :: is needed to reach the free function, which this method's own name hides.
  font_handle_ = ::MakeFont(font_, dpi);
  if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle_.Get()), FALSE);
}

void TWinControl::Attach(HWND hwnd) {
  handle_ = hwnd;
  // The property must be set before the procedure is swapped, or SubclassProc would not find the
  // object for the first messages.
  SetPropA(hwnd, kPropObject, this);
  WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  // Attaching twice must not store SubclassProc as the original procedure: DefaultProc would then
  // call back into it without end.
  if (current != SubclassProc) {
    original_proc_ = current;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
  }
}

HWND TWinControl::CreateChildWindow(const char* cls, DWORD style, DWORD ex_style, HWND parent_handle, int dpi) {
  // The scaled bounds replace the design bounds, so this must run once per control; a second call
  // would scale them again.
  bounds_ = ScaleBoundsForDpi(bounds_, dpi);
  HWND hwnd = CreateWindowExA(ex_style, cls, caption_.c_str(), style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                              bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height(), parent_handle, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  // Messages sent while CreateWindowExA runs go to the window class's own procedure, as the object
  // is attached only now.
  Attach(hwnd);
  MakeFont(dpi);
  return hwnd;
}

void TWinControl::CreateChildren(int dpi) {
  // Graphic children take scaled bounds now; windowed ones scale as they are made.
  std::vector<TWinControl*> windowed;
  for (TControl* c : children_) {
    if (c->IsWindowed()) {
      windowed.push_back(static_cast<TWinControl*>(c));
    } else {
      c->bounds_ = ScaleBoundsForDpi(c->bounds_, dpi);
      c->Prepare(dpi);
    }
  }
  // Window order is the tab order, which is what dialog navigation follows.
  std::stable_sort(windowed.begin(), windowed.end(),
                   [](TWinControl* a, TWinControl* b) { return a->TabOrder < b->TabOrder; });
  for (TWinControl* w : windowed) {
    // The handle has to exist first, because CreateChildren passes it on as the parent of the next
    // level.
    w->CreateHandle(handle_, dpi);
    w->CreateChildren(dpi);
  }
}

// Paints in insertion order, so a later child covers an earlier one where they overlap. The dc
// must use this window's client coordinates, as the children's bounds do.
void TWinControl::PaintGraphicChildren(HDC dc) {
  for (TControl* c : children_)
    if (!c->IsWindowed()) c->PaintOn(dc);
}

LRESULT TWinControl::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (original_proc_) return CallWindowProcA(original_proc_, handle_, msg, wp, lp);
  return DefWindowProcA(handle_, msg, wp, lp);
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // A button reports its click to its parent, so the parent looks up the object from the handle
    // in lp. Menu and accelerator commands carry no handle there and go on to the default
    // procedure.
    case WM_COMMAND: {
      HWND child = reinterpret_cast<HWND>(lp);
      if (child && HIWORD(wp) == BN_CLICKED) {
        if (auto* button = dynamic_cast<TButton*>(ControlFromHandle(child))) {
          button->Click();
          return 0;
        }
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      // These messages also come to the parent, and the brush returned fills the child's
      // background. The child keeps ownership of that brush. A read-only edit field asks through
      // the STATIC message, so both need the same answer.
      TWinControl* child = ControlFromHandle(reinterpret_cast<HWND>(lp));
      if (child) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, ColorToRGB(child->Font().Color));
        SetBkColor(dc, ColorToRGB(child->Color()));
        return reinterpret_cast<LRESULT>(child->BackgroundBrush());
      }
      break;
    }
    case WM_SETCURSOR:
      // Returning TRUE ends the cursor handling; the default procedure would otherwise put the
      // window's own cursor back over the one set for the whole screen.
      if (Screen && Screen->Cursor() != crDefault) {
        Screen->ApplyCursor();
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefaultProc(msg, wp, lp);
}

// The brush is kept between calls and replaced only when color_ has changed, so a handle from an
// earlier call is valid only until then.
HBRUSH TWinControl::BackgroundBrush() {
  if (!background_brush_ || background_color_ != color_) {
    background_brush_.Reset(CreateSolidBrush(ColorToRGB(color_)));
    background_color_ = color_;
  }
  return background_brush_.Get();
}

LRESULT CALLBACK TWinControl::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  TWinControl* self = ControlFromHandle(hwnd);
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  return GuardedDispatch([&] { return self->WndProc(msg, wp, lp); });
}

// --- TPanel ---

void TPanel::CreateHandle(HWND parent_handle, int dpi) {
  RegisterWindowClass();
  CreateChildWindow(kWindowClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent_handle, dpi);
  scaled_frame_ = ScaleForDpi(BevelWidth, dpi);
  scaled_border_ = ScaleForDpi(BorderWidth, dpi);
}

// The width on one side, in scaled pixels: a border of 2 with both bevels 1 wide gives 4, and with
// one bevel 3.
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

LRESULT TPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      // WM_PAINT covers the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_PAINT: {
      const TPaintDC paint(handle_);
      const HDC dc = paint.Get();
      RECT r;
      GetClientRect(handle_, &r);
      // Frame3D shrinks r, so the order matters. With a 200 by 100 client area, bevels of 1 and a
      // border of 2, the outer ring lies at 0, the fill covers 1,1,199,99 and the inner ring
      // starts at 3.
      Frame3D(dc, r, BevelOuter, scaled_frame_);
      FillSolid(dc, r, ColorToRGB(color_));
      InflateRect(&r, -scaled_border_, -scaled_border_);
      Frame3D(dc, r, BevelInner, scaled_frame_);
      PaintGraphicChildren(dc);
      return 0;
    }
    case WM_SIZE:
      Realign();
      break;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

// --- TLabel ---

void TLabel::Prepare(int dpi) {
  // The font must come first, as AdjustSize measures with it and does nothing without it.
  font_handle_ = MakeFont(font_, dpi);
  AdjustSize();
}

void TLabel::SetCaption(const std::string& caption) {
  // Called before and after the change: the first call covers the old rectangle, the second the
  // new one. Without the first, a shorter caption would leave the end of the old text on screen.
  Invalidate();
  caption_ = caption;
  AdjustSize();
  Invalidate();
}

void TLabel::AdjustSize() {
  if (!AutoSize || !font_handle_.Get()) return;
  const TWindowDC screen;
  const TObjectSelection font(screen.Get(), font_handle_.Get());
  RECT r = {0, 0, 0, 0};
  // DT_CALCRECT only measures and draws nothing. The tab and prefix flags must match those in
  // PaintOn, or the text would not fit the size found here.
  DrawTextA(screen.Get(), caption_.c_str(), static_cast<int>(caption_.size()), &r,
            DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
  bounds_.Right = bounds_.Left + r.right;
  bounds_.Bottom = bounds_.Top + r.bottom;
}

void TLabel::PaintOn(HDC dc) {
  RECT r = {bounds_.Left, bounds_.Top, bounds_.Right, bounds_.Bottom};
  // Opaque: the parent's colour under the text.
  FillSolid(dc, r, ColorToRGB(parent_ ? parent_->Color() : color_));
  const TSavedDCState saved(dc);
  SelectObject(dc, font_handle_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(font_.Color));
  const UINT format = DT_EXPANDTABS | DT_NOPREFIX | (Centered ? DT_CENTER : DT_LEFT);
  DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r, format);
}

// --- TBevel ---

void TBevel::PaintOn(HDC dc) {
  // Only the last two rows are painted, dark above light, which looks like an engraved line. With
  // Top 10 and Bottom 20 these are rows 18 and 19.
  FillSolid(dc, RECT{bounds_.Left, bounds_.Bottom - 2, bounds_.Right, bounds_.Bottom - 1}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(dc, RECT{bounds_.Left, bounds_.Bottom - 1, bounds_.Right, bounds_.Bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
}

// --- TImage ---

void TImage::Prepare(int dpi) {
  if (resource_name_.empty() || bitmap_) return;
  bitmap_.Reset(static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), resource_name_.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  // When the resource cannot be loaded, the layout bounds stay as they were and PaintOn draws
  // nothing.
  if (!bitmap_) return;
  BITMAP bm = {};
  GetObjectA(bitmap_.Get(), sizeof(bm), &bm);
  // Sized to its picture, scaled like the rest of the layout.
  bounds_.Right = bounds_.Left + ScaleForDpi(bm.bmWidth, dpi);
  bounds_.Bottom = bounds_.Top + ScaleForDpi(bm.bmHeight, dpi);
}

void TImage::PaintOn(HDC dc) {
  if (!bitmap_) return;
  BITMAP bm = {};
  GetObjectA(bitmap_.Get(), sizeof(bm), &bm);
  const TMemoryDC mem(dc);
  const TObjectSelection picture(mem.Get(), bitmap_.Get());
  StretchBlt(dc, bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height(), mem.Get(), 0, 0, bm.bmWidth,
             bm.bmHeight, SRCCOPY);
}

// --- TButton, TEdit ---

void TButton::CreateHandle(HWND parent_handle, int dpi) {
  CreateChildWindow("BUTTON", BS_PUSHBUTTON | (TabStop ? WS_TABSTOP : 0), 0, parent_handle, dpi);
}

void TEdit::CreateHandle(HWND parent_handle, int dpi) {
  CreateChildWindow("EDIT", ES_AUTOHSCROLL | (ReadOnly ? ES_READONLY : 0) | (TabStop ? WS_TABSTOP : 0),
                    WS_EX_CLIENTEDGE, parent_handle, dpi);
}

// --- TPaintBox ---

void TPaintBox::PaintOn(HDC dc) {
  if (!OnPaint) return;
  // The device context belongs to the paint in progress, so paint_dc_ is set only while OnPaint
  // runs and is cleared even when the handler throws.
  paint_dc_ = dc;
  try {
    OnPaint();
  } catch (...) {
    paint_dc_ = nullptr;
    throw;
  }
  paint_dc_ = nullptr;
}

// --- TForm ---

TForm::TForm(std::string name) : TWinControl(std::move(name)) {}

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
  RegisterWindowClass();
  dpi_ = dpi;
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  DWORD ex_style = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
  RECT r = {0, 0, ScaleForDpi(DesignClientWidth, dpi), ScaleForDpi(DesignClientHeight, dpi)};
  // Grows the client rectangle to the outer window size. Left and top can turn negative, so the
  // size is taken as a difference: -8,-31,408,308 means 416 by 339.
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  HWND hwnd = CreateWindowExA(ex_style, kWindowClass, caption_.c_str(), style, ScaleForDpi(DesignLeft, dpi),
                              ScaleForDpi(DesignTop, dpi), r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  Attach(hwnd);
  MakeFont(dpi);
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
  if (icon) {
    SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  RECT client;
  GetClientRect(hwnd, &client);
  // A form's bounds hold its client area from 0,0, not its place on the screen. They are read back
  // because the system may have given the window another size than requested.
  bounds_ = TRect{0, 0, client.right, client.bottom};
  CreateChildren(dpi);
  // Layout waits until the children have their scaled bounds, since Realign reads their tops and
  // heights.
  Realign();
}

void TForm::Show() {
  ShowWindow(handle_, DesignState == TWindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(handle_);
  SelectFirst();
}

void TForm::SelectFirst() {
  // With no control to start from, this finds the first usable tab stop in window order, which
  // CreateChildren set from TabOrder.
  HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE);
  if (first) SetFocus(first);
}

void TForm::Close() {
  int action = 2;  // free
  // The handler may change action: 0 keeps the form open, and other values close it. Closing does
  // not destroy the form here; the main form ends the loop and another form is hidden.
  if (OnClose) OnClose(action);
  if (action == 0) return;
  closed_ = true;
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else
    ShowWindow(handle_, SW_HIDE);
}

TWindowState TForm::WindowState() const {
  if (IsIconic(handle_)) return TWindowState::Minimized;
  if (IsZoomed(handle_)) return TWindowState::Maximized;
  return TWindowState::Normal;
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

// An exception from OnCreate goes no further than this method, so the caller carries on with the
// form.
void TForm::RunOnCreate() {
  try {
    if (OnCreate) OnCreate();
  } catch (...) {
    if (Application) Application->HandleException();
  }
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint box covers the client area
    case WM_PAINT: {
      const TPaintDC paint(handle_);
      PaintGraphicChildren(paint.Get());
      return 0;
    }
    case WM_SIZE: {
      bounds_ = TRect{0, 0, LOWORD(lp), HIWORD(lp)};
      Realign();
      // Runs after Realign, so the handler sees the children in their new places. It is skipped
      // when minimized, where the client area has no useful size.
      if (wp != SIZE_MINIMIZED && OnResize) OnResize();
      InvalidateRect(handle_, nullptr, FALSE);
      return 0;
    }
    case WM_CLOSE:
      Close();
      // The default procedure would destroy the window on WM_CLOSE. Stopping here lets OnClose
      // refuse, and keeps the handle valid until the form object goes.
      return 0;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}
