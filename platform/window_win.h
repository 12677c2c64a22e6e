// The base of every control, and of every control with a window: bounds,
// alignment, creation and the message dispatch they share.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/error_sink_win.h"
#include "platform/font_spec.h"
#include "platform/geometry.h"
#include "platform/handles_win.h"

class TWinControl;

using TNotifyEvent = std::function<void()>;

enum class TAlign { None, Top, Client };

// Base of every control: bounds in the parent's client coordinates, at 96 dpi
// until the form scales them.
class TControl {
 public:
  explicit TControl(std::string name) : name_(std::move(name)) {}
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl() = default;

  const std::string& Name() const { return name_; }
  TWinControl* Parent() const { return parent_; }
  TRect BoundsRect() const { return bounds_; }
  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }
  virtual void SetBounds(int left, int top, int width, int height);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align) { align_ = align; }
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  const TFontSpec& Font() const { return font_; }
  void SetFont(const TFontSpec& font) { font_ = font; }
  virtual std::string Caption() const { return caption_; }
  virtual void SetCaption(const std::string& caption);
  virtual bool IsWindowed() const { return false; }
  // Graphic controls draw themselves on the parent's DC.
  virtual void PaintOn(HDC dc) { (void)dc; }
  // Graphic controls: fonts and pictures made once the dpi is known.
  virtual void Prepare(int dpi) { (void)dpi; }
  void Invalidate();

 protected:
  friend class TWinControl;
  std::string name_;
  TWinControl* parent_ = nullptr;
  TRect bounds_;
  TAlign align_ = TAlign::None;
  TColor color_ = clBtnFace;
  TFontSpec font_;
  std::string caption_;
};

// A control with a window. Windows of our own class get their object with
// WM_NCCREATE (through CreateWindowEx's creation parameter); windows of a
// system class (button, edit) are subclassed once made. Both are found again
// through the same link, which WM_NCDESTROY removes. What a handler throws
// goes to the error sink of the form the control belongs to.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;
  HWND Handle() const { return handle_; }
  bool IsWindowed() const override { return true; }
  void SetBounds(int left, int top, int width, int height) override;
  void SetCaption(const std::string& caption) override;
  std::string Caption() const override;
  const std::vector<TControl*>& Controls() const { return children_; }
  void InsertControl(TControl* child);
  int TabOrder = -1;
  bool TabStop = false;
  // Lays out aligned children (top, then client) inside the client area.
  void Realign();
  // Makes the window, scaled to the dpi, and the windows of its children.
  // Raises what stopped the window from being made.
  virtual void CreateHandle(HWND parent_handle, int dpi) = 0;
  // Brush in the control's colour, for WM_CTLCOLOR*.
  HBRUSH BackgroundBrush();

  // The error sink of the control whose window this is; null for another
  // window.
  static TErrorSink* ErrorsOf(HWND window);

  static constexpr char kWindowLinkName[] = "SetupControl";

 protected:
  // Our window class, registered on first use.
  static const char* OwnWindowClass();
  // Creates the window with this object as its creation parameter, then
  // sets the font. A system class's window is subclassed.
  void CreateWindowHandle(const char* cls, DWORD style, DWORD ex_style, HWND parent_handle, const TRect& r);
  // A child window at the scaled bounds.
  void CreateChildWindow(const char* cls, DWORD style, DWORD ex_style, HWND parent_handle, int dpi);

  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
  // WM_COMMAND and WM_NOTIFY from this control's own window reach it here,
  // sent on by its parent. True when handled.
  virtual bool Command(WORD code) {
    (void)code;
    return false;
  }
  virtual bool Notify(const NMHDR& header, LRESULT& result) {
    (void)header;
    (void)result;
    return false;
  }
  // WM_PAINT of our own class: Paint runs between BeginPaint and EndPaint;
  // what it throws goes to the sink once the paint has ended
  // (TErrorSink::PaintEnded).
  LRESULT PaintMessage();
  virtual void Paint(HDC dc) { PaintGraphicChildren(dc); }
  // Paints the graphic (non-windowed) children, in creation order.
  void PaintGraphicChildren(HDC dc);
  void CreateChildren(int dpi);
  // The part of the client area that aligned children share.
  virtual TRect AlignArea() const;
  // A control took the focus; passed up to the form, which keeps it.
  virtual void ControlFocused(TWinControl* control) {
    if (parent_) parent_->ControlFocused(control);
  }

  HWND handle_ = nullptr;
  int dpi_ = 96;
  // Given to a form by its application; a child takes its parent's when its
  // window is made.
  TErrorSink* errors_ = nullptr;

 private:
  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  void Subclass(HWND hwnd);
  // Unlinks the window; a subclassed one gets its own procedure back.
  void Detach();

  bool subclassed_ = false;  // a system control's window
  std::vector<TControl*> children_;
  TFontObject font_handle_;
  TBrushObject background_brush_;
  TColor background_color_ = 0;
  std::exception_ptr creation_error_;  // thrown inside CreateWindowEx
};
