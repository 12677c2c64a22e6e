// Controls with windows of their own: panel, button, edit field.
#pragma once

#include <windows.h>

#include <string>

#include "platform/frame_3d_win.h"
#include "platform/window_win.h"

class TPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  TBevelCut BevelOuter = TBevelCut::Raised;
  TBevelCut BevelInner = TBevelCut::None;
  // Both widths are at 96 dpi; CreateHandle keeps scaled copies in the private fields, so later
  // changes do not reach a window already made.
  int BevelWidth = 1;
  int BorderWidth = 0;
  void CreateHandle(HWND parent_handle, int dpi) override;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc) override;
  TRect AlignArea() const override;

 private:
  // The border plus one bevel width for each bevel that is not None: border 2 and bevel 1, raised
  // outside and none inside, give 3.
  int FrameWidth() const;
  int scaled_frame_ = 1;
  int scaled_border_ = 0;
};

class TButton : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // May be empty; the click still counts as handled.
  TNotifyEvent OnClick;
  void CreateHandle(HWND parent_handle, int dpi) override;
  void Click() { if (OnClick) OnClick(); }

 protected:
  bool Command(WORD code) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool focused_ = false;
};

class TEdit : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // Takes effect when the window is made.
  bool ReadOnly = false;
  std::string Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }
  void CreateHandle(HWND parent_handle, int dpi) override;
};
