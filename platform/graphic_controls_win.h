// Controls without a window, drawn on their parent's DC: label, bevel,
// image and paint box.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handles_win.h"
#include "platform/window_win.h"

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

 private:
  std::string resource_name_;
  TBitmapObject bitmap_;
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
