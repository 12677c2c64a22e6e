// Windows and controls: a form, panels, labels, bevels, images, buttons,
// edit fields and a paint box, built from layout data.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/font_spec.h"
#include "platform/geometry.h"
#include "platform/graphics_win.h"
#include "platform/handles_win.h"

class TControl;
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
  friend class TForm;
  std::string name_;
  TWinControl* parent_ = nullptr;
  TRect bounds_;
  TAlign align_ = TAlign::None;
  TColor color_ = clBtnFace;
  TFontSpec font_;
  std::string caption_;
};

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
  virtual void CreateHandle(HWND parent_handle, int dpi) = 0;
  HFONT FontHandle() const { return font_handle_.Get(); }
  // Brush in the control's colour, for WM_CTLCOLOR*.
  HBRUSH BackgroundBrush();

 protected:
  // Message handling shared by windows we register ourselves.
  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
  // Paints the graphic (non-windowed) children, in creation order.
  void PaintGraphicChildren(HDC dc);
  void CreateChildren(int dpi);
  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Attach(HWND hwnd);
  void MakeFont(int dpi);
  HWND CreateChildWindow(const char* cls, DWORD style, DWORD ex_style, HWND parent_handle, int dpi);
  // The part of the client area that aligned children share.
  virtual TRect AlignArea() const;

  HWND handle_ = nullptr;
  WNDPROC original_proc_ = nullptr;  // for subclassed system controls
  std::vector<TControl*> children_;
  TFontObject font_handle_;
  int dpi_ = 96;
  TBrushObject background_brush_;
  TColor background_color_ = 0;
};

enum class TBevelCut { None, Lowered, Raised };

class TPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  TBevelCut BevelOuter = TBevelCut::Raised;
  TBevelCut BevelInner = TBevelCut::None;
  int BevelWidth = 1;
  int BorderWidth = 0;
  void CreateHandle(HWND parent_handle, int dpi) override;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  TRect AlignArea() const override;

 private:
  int FrameWidth() const;
  int scaled_frame_ = 1;
  int scaled_border_ = 0;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  bool AutoSize = true;
  bool Centered = false;
  void PaintOn(HDC dc) override;
  void Prepare(int dpi) override;
  void SetCaption(const std::string& caption) override;

 private:
  // Sizes the label to its text when AutoSize is set.
  void AdjustSize();
  TFontObject font_handle_;
};

class TBevel : public TControl {
 public:
  using TControl::TControl;
  void PaintOn(HDC dc) override;  // a lowered line along the bottom edge
};

class TImage : public TControl {
 public:
  using TControl::TControl;
  // Bitmap resource shown; the control takes the picture's size.
  void SetPictureResource(const std::string& name) { resource_name_ = name; }
  void Prepare(int dpi) override;
  void PaintOn(HDC dc) override;
  HBITMAP Picture() const { return bitmap_.Get(); }

 private:
  std::string resource_name_;
  TBitmapObject bitmap_;
};

class TButton : public TWinControl {
 public:
  using TWinControl::TWinControl;
  TNotifyEvent OnClick;
  void CreateHandle(HWND parent_handle, int dpi) override;
  void Click() { if (OnClick) OnClick(); }
};

class TEdit : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool ReadOnly = false;
  std::string Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }
  void CreateHandle(HWND parent_handle, int dpi) override;
};

class TPaintBox : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnPaint;
  void PaintOn(HDC dc) override;
  // The device context being painted, valid inside OnPaint only.
  HDC PaintDC() const { return paint_dc_; }

 private:
  HDC paint_dc_ = nullptr;
};

enum class TWindowState { Normal, Minimized, Maximized };

class TForm : public TWinControl {
 public:
  explicit TForm(std::string name);
  ~TForm() override;

  // Builds every window from the layout and runs OnCreate.
  void CreateHandle(HWND parent_handle, int dpi) override;
  void Show();
  void Close();
  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);
  int ClientWidth() const;
  int ClientHeight() const;
  int Dpi() const { return dpi_; }
  // Restored placement: outer position and client size at 96 dpi.
  int DesignLeft = 0, DesignTop = 0, DesignClientWidth = 0, DesignClientHeight = 0;
  TWindowState DesignState = TWindowState::Normal;

  TNotifyEvent OnCreate;
  TNotifyEvent OnResize;
  std::function<void(int& action)> OnClose;

  // Keyboard focus cycle, in tab order.
  bool Closed() const { return closed_; }
  static int ScreenDpi();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Owns every control of the form.
  template <class C>
  C* Make(const std::string& name) {
    auto c = std::make_unique<C>(name);
    C* raw = c.get();
    owned_.push_back(std::move(c));
    return raw;
  }
  std::vector<std::unique_ptr<TControl>> owned_;
  // Runs OnCreate; an exception goes to the application's error box.
  void RunOnCreate();
  void SelectFirst();

 private:
  bool closed_ = false;
};
