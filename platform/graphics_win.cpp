/*
 * Turns the portable colours, rectangles and font specs into GDI values, and implements a canvas
 * and a bitmap on top of GDI. The canvas makes its pen and brush when a drawing call needs them
 * and remakes them once the wanted look differs from the one they were made for. The bitmap takes
 * its pixels from a packed DIB and can then be converted to a device's format. Its canvas holds
 * the bitmap selected in a memory DC, so that canvas is dropped whenever the bitmap is replaced.
 */
#include "platform/graphics_win.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/dib_format.h"
#include "platform/exceptions.h"

COLORREF ColorToRGB(TColor color) {
  // A top byte of 0xFF makes the signed value negative: clBtnFace is 0xFF00000F, so this asks for
  // system colour 15.
  if (color < 0) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color) & 0x00FFFFFF;
}

RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

int ScaleForDpi(int value, int dpi) { return MulDiv(value, dpi, 96); }

TRect ScaleBoundsForDpi(const TRect& r, int dpi) {
  // The width is scaled by itself, not as the difference of scaled edges. At 144 dpi a width of 1
  // becomes 2 at any Left; scaled edges would give 2 at Left 0 but 1 at Left 1.
  const int left = ScaleForDpi(r.Left, dpi), top = ScaleForDpi(r.Top, dpi);
  return TRect{left, top, left + ScaleForDpi(r.Width(), dpi), top + ScaleForDpi(r.Height(), dpi)};
}

TFontObject MakeFont(const TFontSpec& look, int dpi) {
  return TFontObject(CreateFontA(ScaleForDpi(look.Height, dpi), 0, 0, 0, look.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 FALSE, FALSE, look.Charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, look.Name.c_str()));
}

// --- TCanvas ---

HBRUSH TCanvas::BrushHandle() {
  // A stock object is not ours to delete, so it stays out of brush_object_.
  if (brush_.Style == bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  // brush_made_ records what the handle was made for. If creation fails, brush_object_ stays empty
  // and the next call tries again.
  if (!brush_object_ || !(brush_made_ == brush_)) {
    brush_object_.Reset(CreateSolidBrush(ColorToRGB(brush_.Color)));
    brush_made_ = brush_;
  }
  return brush_object_.Get();
}

HPEN TCanvas::PenHandle() {
  if (!pen_object_ || !(pen_made_ == pen_)) {
    pen_object_.Reset(CreatePen(PS_SOLID, pen_.Width, ColorToRGB(pen_.Color)));
    pen_made_ = pen_;
  }
  return pen_object_.Get();
}

void TCanvas::FillRect(const TRect& r) {
  const HBRUSH brush = BrushHandle();
  if (!brush) return;  // a null brush would be taken for a system colour
  const RECT rc = ToRECT(r);
  ::FillRect(dc_, &rc, brush);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect) {
  // Equal sizes take the plain copy path inside GDI; a separate BitBlt
  // branch measured no faster.
  StretchBlt(dc_, dest.Left, dest.Top, dest.Width(), dest.Height(), source.Handle(),
             source_rect.Left, source_rect.Top, source_rect.Width(), source_rect.Height(),
             copy_mode_);
}

void TCanvas::RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t ellipse_width, int32_t ellipse_height) {
  // Both selections end with the call, so a cached pen or brush is no longer selected here when a
  // later change deletes it.
  const TObjectSelection pen(dc_, PenHandle());
  const TObjectSelection brush(dc_, BrushHandle());
  ::RoundRect(dc_, left, top, right, bottom, ellipse_width, ellipse_height);
}

// --- TBitmap ---

struct TBitmap::CanvasParts {
  explicit CanvasParts(HBITMAP bitmap) : selection(dc.Get(), bitmap), canvas(dc.Get()) {}
  // The order matters: the selection and the canvas are built from dc, and destruction runs
  // backwards, so the bitmap is deselected before the DC goes.
  TMemoryDC dc;
  TObjectSelection selection;
  TCanvas canvas;
};

namespace {

const char kInvalidBitmap[] = "Bitmap image is not valid";

std::string ResourceNameText(const char* name) {
  // A resource name can be a number stored in the pointer itself; reading that as a string would
  // access an invalid address.
  if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

// BITMAPINFO for the layout: a 40-byte header, the masks, the colour table.
std::vector<uint8_t> MakeBitmapInfo(const uint8_t* dib, const DibLayout& l) {
  const bool masks = l.Compression == kDibBitfields;
  const uint32_t colors = l.BitCount <= 8 ? l.ColorCount : 0;
  // For example, 8 bits with 256 colours takes 40 + 1024 = 1064 bytes, and a bitfields format
  // without a table 40 + 12 = 52.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + (masks ? 12 : 0) + colors * 4);
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = l.Width;
  // A negative height marks rows stored top first, so they can be copied in the order they have in
  // the data.
  h.biHeight = l.TopDown ? -l.Height : l.Height;
  h.biPlanes = 1;
  h.biBitCount = l.BitCount;
  h.biCompression = l.Compression;
  h.biClrUsed = colors;
  std::memcpy(info.data(), &h, sizeof(h));
  uint8_t* out = info.data() + sizeof(h);
  if (masks) {
    std::memcpy(out, dib + l.MasksOffset, 12);
    out += 12;
  }
  const uint8_t* table = dib + l.ColorTableOffset;
  for (uint32_t i = 0; i < colors; ++i, out += 4, table += l.ColorEntrySize) {
    out[0] = table[0];  // blue, green, red; a core table has no fourth byte
    out[1] = table[1];
    out[2] = table[2];
    out[3] = 0;
  }
  return info;
}

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::LoadFromResourceName(HINSTANCE instance, const char* name) {
  const HMODULE module = instance ? instance : GetModuleHandleA(nullptr);
  const HRSRC found = FindResourceA(module, name, RT_BITMAP);
  const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) throw EResNotFound("Resource " + ResourceNameText(name) + " not found");
  LoadFromDib(data, SizeofResource(module, found));
}

void TBitmap::LoadFromDib(const void* data, size_t size) {
  const uint8_t* dib = static_cast<const uint8_t*>(data);
  DibLayout layout;
  // The offsets and sizes used below all come from this layout, so nothing is read through them
  // unless parsing succeeded.
  if (!ParseDib(dib, size, &layout)) throw EInvalidGraphic(kInvalidBitmap);
  const std::vector<uint8_t> info = MakeBitmapInfo(dib, layout);
  // A section in the data's own format: loading is one copy of the rows,
  // and the copy onto the target converts only the pixels it shows. A
  // section in the screen's format measured six times slower to load.
  void* bits = nullptr;
  TBitmapObject bitmap(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                        DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) throw EInvalidGraphic(kInvalidBitmap);
  std::memcpy(bits, dib + layout.PixelOffset, layout.PixelBytes);

  // Everything that can throw is done by now, so a failed load keeps the old picture. The canvas
  // goes first because GDI does not delete a bitmap that is still selected into a DC.
  canvas_.reset();
  bitmap_ = std::move(bitmap);
  width_ = layout.Width;
  height_ = layout.Height;
}

void TBitmap::MatchDevice(HDC dc) {
  if (!bitmap_) return;
  TBitmapObject device(CreateCompatibleBitmap(dc, width_, height_));
  const TMemoryDC target(dc);
  if (!device || !target) return;
  {
    // The inner block deselects the new bitmap before it is kept: a bitmap can be selected into
    // just one DC at a time, and Canvas() will select it into another. For the same reason the
    // source is read through Canvas() and not through a second DC.
    const TObjectSelection selected(target.Get(), device.Get());
    if (!selected) return;
    // Equal sizes: a plain copy, converting each pixel once.
    const HDC source = Canvas().Handle();
    if (!StretchBlt(target.Get(), 0, 0, width_, height_, source, 0, 0, width_, height_, SRCCOPY)) return;
  }
  // Reached only after a successful copy; the earlier returns leave bitmap_ untouched.
  canvas_.reset();
  bitmap_ = std::move(device);
}

TCanvas& TBitmap::Canvas() {
  // Made on first use. The returned reference ends with the next successful LoadFromDib or
  // MatchDevice, which reset canvas_, so callers should fetch it again afterwards.
  if (!canvas_) canvas_ = std::make_unique<CanvasParts>(bitmap_.Get());
  return canvas_->canvas;
}
