/*
 * Draws the controls that have no window of their own onto the DC passed to PaintOn. The label and
 * the image get their font or bitmap in Prepare, which also sizes them at the given dpi. PaintOn
 * then works from those handles and from bounds_, so Prepare has to come first.
 */
#include "platform/graphic_controls_win.h"

#include "platform/frame_3d_win.h"
#include "platform/graphics_win.h"

// --- TLabel ---

void TLabel::Prepare(int dpi) {
  font_handle_ = MakeFont(font_, dpi);
  AdjustSize();
}

void TLabel::SetCaption(const std::string& caption) {
  // The old area is invalidated before AdjustSize changes bounds_, the new one after; a shorter
  // caption would otherwise leave the end of the longer one on screen.
  Invalidate();
  caption_ = caption;
  AdjustSize();
  Invalidate();
}

void TLabel::AdjustSize() {
  // Before Prepare there is no font to measure with; the caption is just stored, and Prepare sizes
  // the label later.
  if (!AutoSize || !font_handle_) return;
  const TWindowDC screen;
  const TObjectSelection font(screen.Get(), font_handle_.Get());
  RECT r = {0, 0, 0, 0};
  // DT_CALCRECT draws nothing. As r starts at 0,0, its right and bottom come back as the text's
  // width and height.
  DrawTextA(screen.Get(), caption_.c_str(), static_cast<int>(caption_.size()), &r,
            DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
  bounds_.Right = bounds_.Left + r.right;
  bounds_.Bottom = bounds_.Top + r.bottom;
}

void TLabel::PaintOn(HDC dc) {
  RECT r = ToRECT(bounds_);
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
  // An etched line: dark, then light below it.
  RECT r = ToRECT(bounds_);
  DrawEdge(dc, &r, EDGE_ETCHED, BF_BOTTOM);
}

// --- TImage ---

void TImage::Prepare(int dpi) {
  if (resource_name_.empty() || bitmap_) return;
  bitmap_.Reset(static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), resource_name_.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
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
  // Declared after mem, so the bitmap is deselected before the memory DC is deleted.
  const TObjectSelection picture(mem.Get(), bitmap_.Get());
  StretchBlt(dc, bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height(), mem.Get(), 0, 0, bm.bmWidth,
             bm.bmHeight, SRCCOPY);
}

// --- TPaintBox ---

namespace {

// Sets the paint box's DC for the handler and clears it however it ends.
class TPaintDCScope {
 public:
  TPaintDCScope(HDC& slot, HDC dc) : slot_(slot) { slot_ = dc; }
  TPaintDCScope(const TPaintDCScope&) = delete;
  TPaintDCScope& operator=(const TPaintDCScope&) = delete;
  ~TPaintDCScope() { slot_ = nullptr; }

 private:
  HDC& slot_;
};

}  // namespace

void TPaintBox::PaintOn(HDC dc) {
  if (!OnPaint) return;
  // Clears paint_dc_ even when the handler throws.
  const TPaintDCScope scope(paint_dc_, dc);
  OnPaint();
}
