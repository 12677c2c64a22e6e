/*
 * Makes the windows of controls, routes their messages to the objects and lays out the children.
 * CreateWindowHandle creates a window; one of our own class is linked to its object in
 * StaticWndProc at WM_NCCREATE, one of a system class afterwards by Subclass. Both procedures then
 * lead to Dispatch, which calls the virtual WndProc and keeps exceptions out of the system.
 * WM_CREATE makes the child windows, so children must be inserted before it. handle_ and the
 * window property go together, and Detach clears both.
 */
#include "platform/window_win.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "platform/exceptions.h"
#include "platform/graphics_win.h"
#include "platform/os_error_win.h"
#include "platform/screen_win.h"
#include "platform/window_link_win.h"

namespace {

using Link = TWindowLink<TWinControl>;

// One subclass of ours per window.
constexpr UINT_PTR kSubclassId = 1;

// Orders controls by key, equal keys in their first order. A window has a
// handful of children, so an insertion sort does; one body for every key
// keeps the library's merge sort (4 KB a key) out of the installer.
void StableSortBy(std::vector<TControl*>& controls, int (*key)(const TControl*)) {
  // The strict comparison stops at an equal key, which keeps the first order: keys 2, -1, 2 become
  // -1, 2, 2 with the first 2 still ahead. Starting at 1 leaves an empty or single-item list
  // untouched.
  for (size_t i = 1; i < controls.size(); ++i) {
    TControl* const moved = controls[i];
    const int moved_key = key(moved);
    size_t j = i;
    for (; j > 0 && key(controls[j - 1]) > moved_key; --j) controls[j] = controls[j - 1];
    controls[j] = moved;
  }
}

}  // namespace

// --- TControl ---

void TControl::SetBounds(int left, int top, int width, int height) {
  TRect old = bounds_;
  bounds_ = TRect{left, top, left + width, top + height};
  // A graphic control has no window to move, so the parent repaints both the place it leaves and
  // the one it takes.
  if (parent_ && parent_->Handle() && !IsWindowed()) {
    RECT a = ToRECT(old);
    RECT b = ToRECT(bounds_);
    InvalidateRect(parent_->Handle(), &a, FALSE);
    InvalidateRect(parent_->Handle(), &b, FALSE);
  }
}

void TControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TControl::Invalidate() {
  if (IsWindowed()) {
    HWND h = static_cast<TWinControl*>(this)->Handle();
    if (h) InvalidateRect(h, nullptr, TRUE);
  } else if (parent_ && parent_->Handle()) {
    RECT r = ToRECT(bounds_);
    InvalidateRect(parent_->Handle(), &r, FALSE);
  }
}

// --- TWinControl: windows and their link ---

TWinControl::~TWinControl() {
  // A later control at this address starts without this one's failed paint.
  if (errors_) errors_->PaintEnded(this, nullptr);
  // Unlinked first: what the window receives while it goes is no longer
  // for this object.
  if (!handle_) return;
  // Detach clears handle_, so the window to destroy is kept here. Its child windows go with it,
  // and objects still linked to them drop their handles at WM_NCDESTROY.
  const HWND window = handle_;
  Detach();
  DestroyWindow(window);
}

TErrorSink* TWinControl::ErrorsOf(HWND window) {
  const TWinControl* control = Link::Find(window);
  return control ? control->errors_ : nullptr;
}

const char* TWinControl::OwnWindowClass() {
  static const char kWindowClass[] = "TSetupWindow";
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassA(&wc)) RaiseLastOSError();
    // Set only after success, so a failed registration is tried again on the next call.
    registered = true;
  }
  return kWindowClass;
}

void TWinControl::CreateWindowHandle(const char* cls, DWORD style, DWORD ex_style, HWND parent_handle,
                                     const TRect& r) {
  if (!errors_ && parent_) errors_ = parent_->errors_;
  font_handle_ = MakeFont(font_, dpi_);
  creation_error_ = nullptr;
  // A zero after a failed creation then means that the system gave no code, and the control's name
  // is reported instead.
  SetLastError(0);
  const HWND window = CreateWindowExA(ex_style, cls, caption_.c_str(), style, r.Left, r.Top, r.Width(), r.Height(),
                                      parent_handle, nullptr, GetModuleHandleA(nullptr), this);
  if (!window) {
    // A handler's own exception tells more than the system's code, so it goes first; the exchange
    // leaves none behind.
    if (creation_error_) std::rethrow_exception(std::exchange(creation_error_, nullptr));
    if (GetLastError() == 0) throw EOSError("Cannot create the window " + name_);
    RaiseLastOSError();
  }
  if (handle_ != window) Subclass(window);  // a system class: WM_NCCREATE never reached us
  if (!errors_) {
    // Its handlers' errors would have nowhere to go.
    Detach();
    DestroyWindow(window);
    if (creation_error_) std::rethrow_exception(std::exchange(creation_error_, nullptr));
    throw Exception("Cannot create the window " + name_ + ": it belongs to no form");
  }
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle_.Get()), FALSE);
}

void TWinControl::CreateChildWindow(const char* cls, DWORD style, DWORD ex_style, HWND parent_handle, int dpi) {
  dpi_ = dpi;
  // The scaled bounds replace the 96 dpi ones, so this may run only once for a control: at 144 dpi
  // a width of 100 becomes 150, and a second run would make it 225.
  bounds_ = ScaleBoundsForDpi(bounds_, dpi);
  CreateWindowHandle(cls, style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, ex_style, parent_handle, bounds_);
}

void TWinControl::Subclass(HWND hwnd) {
  if (!Link::Attach(hwnd, this)) {
    // DestroyWindow can change the last error, so the code of the failed link is kept across it.
    const DWORD code = GetLastError();
    DestroyWindow(hwnd);
    SetLastError(code);
    RaiseLastOSError();
  }
  if (!SetWindowSubclass(hwnd, &TWinControl::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    Link::Detach(hwnd);
    DestroyWindow(hwnd);
    throw EOSError("Cannot create the window " + name_);
  }
  handle_ = hwnd;
  subclassed_ = true;
}

void TWinControl::Detach() {
  Link::Detach(handle_);
  if (subclassed_) RemoveWindowSubclass(handle_, &TWinControl::SubclassProc, kSubclassId);
  subclassed_ = false;
  handle_ = nullptr;
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  TWinControl* self = Link::Find(hwnd);
  if (!self && msg == WM_NCCREATE) {
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    if (!self || !Link::Attach(hwnd, self)) return FALSE;
    // Children made during WM_CREATE need this handle as their parent, before CreateWindowEx has
    // returned it.
    self->handle_ = hwnd;
  }
  // Before WM_NCCREATE (WM_GETMINMAXINFO) and after WM_NCDESTROY no object
  // is linked.
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  return self->Dispatch(msg, wp, lp);
}

LRESULT CALLBACK TWinControl::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
  // The object may be gone once its link is, so self is not used without one.
  if (!Link::Find(hwnd)) return DefSubclassProc(hwnd, msg, wp, lp);
  return reinterpret_cast<TWinControl*>(self)->Dispatch(msg, wp, lp);
}

LRESULT TWinControl::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
      // What fails here fails CreateWindowEx, which raises it.
      try {
        return WndProc(msg, wp, lp);
      } catch (...) {
        // A child's failure climbs this way: its exception leaves CreateChildren, is kept here,
        // and CreateWindowHandle throws it again for the parent, level by level.
        creation_error_ = std::current_exception();
        return msg == WM_CREATE ? -1 : FALSE;
      }
    case WM_NCDESTROY: {
      // Copied before Detach clears them, since this last message must still reach the procedure
      // beneath.
      const HWND window = handle_;
      const bool subclassed = subclassed_;
      Detach();
      if (subclassed) return DefSubclassProc(window, msg, wp, lp);
      return DefWindowProcA(window, msg, wp, lp);
    }
    default:
      // No exception crosses into the system.
      try {
        return WndProc(msg, wp, lp);
      } catch (...) {
        // A window still being made without a form raises it once made.
        if (errors_)
          errors_->HandleException();
        else if (!creation_error_)
          creation_error_ = std::current_exception();
        return 0;
      }
  }
}

LRESULT TWinControl::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (subclassed_) return DefSubclassProc(handle_, msg, wp, lp);
  return DefWindowProcA(handle_, msg, wp, lp);
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // Children are made inside the parent's creation and laid out at once:
      // a top-level window may have its first WM_SIZE only when shown.
      CreateChildren(dpi_);
      Realign();
      break;
    case WM_COMMAND: {
      // A menu command carries no control window: lp is zero, Find gives null and the message
      // takes the default path.
      TWinControl* child = Link::Find(reinterpret_cast<HWND>(lp));
      if (child && child != this && child->Command(HIWORD(wp))) return 0;
      break;
    }
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lp);
      TWinControl* child = header ? Link::Find(header->hwndFrom) : nullptr;
      LRESULT result = 0;
      if (child && child != this && child->Notify(*header, result)) return result;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      TWinControl* child = Link::Find(reinterpret_cast<HWND>(lp));
      if (child) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, ColorToRGB(child->Font().Color));
        SetBkColor(dc, ColorToRGB(child->Color()));
        return reinterpret_cast<LRESULT>(child->BackgroundBrush());
      }
      break;
    }
    case WM_SETFOCUS:
      if (parent_) parent_->ControlFocused(this);
      break;
    case WM_SETCURSOR:
      if (Screen && Screen->Cursor() != crDefault) {
        Screen->ApplyCursor();
        // TRUE ends the handling here; the default procedure would put the class cursor back.
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefaultProc(msg, wp, lp);
}

LRESULT TWinControl::PaintMessage() {
  std::exception_ptr error;
  {
    const TPaintDC paint(handle_);
    const TErrorSink::TPaintScope painting(*errors_);
    // The exception is held until the inner scope has closed, so both guards are gone before the
    // sink hears of it. PaintEnded follows a good paint too, with a null error. errors_ must be
    // set by now.
    try {
      Paint(paint.Get());
    } catch (...) {
      error = std::current_exception();
    }
  }
  errors_->PaintEnded(this, error);
  return 0;
}

// --- TWinControl: text, bounds, children ---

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
  // One more for the terminator: for the text Next n is 4, the buffer holds 5, and the resize
  // below cuts it back to 4.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(handle_, &text[0], n + 1);
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

TRect TWinControl::AlignArea() const {
  RECT r = {0, 0, 0, 0};
  if (handle_) GetClientRect(handle_, &r);
  return TRect{r.left, r.top, r.right, r.bottom};
}

void TWinControl::Realign() {
  TRect area = AlignArea();
  std::vector<TControl*> tops;
  for (TControl* c : children_)
    if (c->Align() == TAlign::Top) tops.push_back(c);
  StableSortBy(tops, [](const TControl* c) { return c->Top(); });
  for (TControl* c : tops) {
    // In an area 300 high, top controls of 40 and 20 land at 0 and 40; each client control then
    // gets the same rectangle, from 60 down and 240 high.
    c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
    area.Top += c->Height();
  }
  for (TControl* c : children_)
    if (c->Align() == TAlign::Client) c->SetBounds(area.Left, area.Top, area.Width(), area.Height());
  // A window whose size did not change gets no WM_SIZE, so its children are laid out from here.
  for (TControl* c : children_)
    if (c->IsWindowed()) static_cast<TWinControl*>(c)->Realign();
}

void TWinControl::CreateChildren(int dpi) {
  // Graphic children take scaled bounds now; windowed ones scale as they are made.
  std::vector<TControl*> windowed;
  for (TControl* c : children_) {
    if (c->IsWindowed()) {
      windowed.push_back(c);
    } else {
      c->bounds_ = ScaleBoundsForDpi(c->bounds_, dpi);
      c->Prepare(dpi);
    }
  }
  // Window order is the tab order, which is what dialog navigation follows.
  StableSortBy(windowed, [](const TControl* c) { return static_cast<const TWinControl*>(c)->TabOrder; });
  for (TControl* w : windowed) static_cast<TWinControl*>(w)->CreateHandle(handle_, dpi);
}

void TWinControl::PaintGraphicChildren(HDC dc) {
  for (TControl* c : children_)
    if (!c->IsWindowed()) c->PaintOn(dc);
}

HBRUSH TWinControl::BackgroundBrush() {
  // The brush is tested as well as the colour, because background_color_ starts at 0, which is
  // also plain black.
  if (!background_brush_ || background_color_ != color_) {
    background_brush_.Reset(CreateSolidBrush(ColorToRGB(color_)));
    background_color_ = color_;
  }
  return background_brush_.Get();
}
