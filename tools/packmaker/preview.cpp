#include "tools/packmaker/preview.h"

#include <algorithm>

#include "tools/pe/card_sheet.h"
#include "tools/pe/pack_image.h"
#include "ui/card_layout.h"
#include "ui/card_outline.h"
#include "ui/gradient.h"

namespace {

// Plain RGB values, red in the low byte, as the window's colours are.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kNavy = 0x800000;
// The panel's inside: the classic button face, as no system is asked here.
constexpr uint32_t kButtonFace = 0xC8D0D4;

class Canvas {
 public:
  explicit Canvas(RgbPicture* picture) : p_(picture) {}
  void Set(int64_t x, int64_t y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= p_->width || y >= p_->height) return;
    uint8_t* at = &p_->rgb[(static_cast<size_t>(y) * static_cast<size_t>(p_->width) + static_cast<size_t>(x)) * 3];
    at[0] = rgb & 0xFF;
    at[1] = rgb >> 8 & 0xFF;
    at[2] = rgb >> 16 & 0xFF;
  }
  void Fill(const TRect& r, uint32_t rgb) {
    const int64_t left = std::max<int64_t>(r.Left, 0), right = std::min<int64_t>(r.Right, p_->width);
    const int64_t top = std::max<int64_t>(r.Top, 0), bottom = std::min<int64_t>(r.Bottom, p_->height);
    for (int64_t y = top; y < bottom; ++y)
      for (int64_t x = left; x < right; ++x) Set(x, y, rgb);
  }

 private:
  RgbPicture* p_;
};

// The sheet's pixels as plain RGB, red in the low byte, read from a
// resource CheckCardSheet has passed: its header, the colour table, the
// rows bottom-up.
class SheetPixels {
 public:
  explicit SheetPixels(const std::string& resource) : d_(pe::Bytes::Of(resource)) {
    pe::BitmapInfoHeader header;
    pe::BitmapInfoHeader::Parse(d_, 0, &header);
    rows_ = pe::BitmapInfoHeader::kSize + 4ull * (header.colours_used ? header.colours_used : sheet::kColours);
  }
  uint32_t At(int32_t x, int32_t y) const {
    const uint8_t index = d_.U8(rows_ + static_cast<uint64_t>(sheet::kHeight - 1 - y) * sheet::kStride +
                                static_cast<uint64_t>(x));
    const uint32_t entry = d_.U32(pe::BitmapInfoHeader::kSize + 4ull * index);  // blue, green, red, unused
    return (entry >> 16 & 0xFF) | (entry & 0xFF00) | (entry & 0xFF) << 16;
  }

 private:
  const pe::Bytes d_;
  uint64_t rows_ = 0;
};

// As the window's paint: the box's own colour, then the gradient over it all.
void DrawBackground(Canvas& canvas, const TRect& box) {
  canvas.Fill(box, static_cast<uint32_t>(clGreen));
  const GradientSteps steps =
      CornerGradientSteps(box, static_cast<uint32_t>(clWhite), static_cast<uint32_t>(clGreen));
  for (const GradientStep& step : steps) {
    canvas.Fill(step.RightStrip, step.Color);
    canvas.Fill(step.BottomStrip, step.Color);
  }
}

// Row by row and left to right, each card's picture within its cut corners,
// then its outline over it and whatever it overlaps.
void DrawCards(Canvas& canvas, const TRect& box, const SheetPixels& pixels) {
  const CardLayout layout = ComputeCardLayout(box.Width(), box.Height(), sheet::kWidth, sheet::kHeight);
  for (int32_t row = 0; row < kSheetRows; ++row)
    for (int32_t column = 0; column < kFaceColumns; ++column) {
      const TRect dest = CardDestination(layout, row, column);
      const TRect source = CardSource(layout, row, column);
      for (const RowSpan& span : CardRegionRows(dest)) {
        const int64_t left = std::max<int64_t>(span.Left, 0), right = std::min<int64_t>(span.Right, box.Right);
        if (span.Y < 0 || span.Y >= box.Bottom) continue;
        for (int64_t x = left; x < right; ++x)
          canvas.Set(x, span.Y,
                     pixels.At(static_cast<int32_t>(source.Left + (x - dest.Left)), source.Top + (span.Y - dest.Top)));
      }
      for (const TPoint& p : CardOutlinePixels(dest)) canvas.Set(p.X, p.Y, kBlack);
    }
}

// The panel where the window centres it: its navy frame, and inside it the
// button face the controls lie on.
void DrawPanel(Canvas& canvas, const TRect& box) {
  const TRect panel = CentredPanel(box.Width(), box.Height(), kPanelWidth, kPanelHeight);
  const int32_t frame = kPanelBevelWidth + kPanelBorderWidth;
  canvas.Fill(panel, kNavy);
  canvas.Fill(TRect{panel.Left + frame, panel.Top + frame, panel.Right - frame, panel.Bottom - frame}, kButtonFace);
}

}  // namespace

std::string ParsePreviewSize(const std::string& text, PreviewSize* size) {
  const std::string rule =
      "give the size as WIDTHxHEIGHT, each 1 to " + std::to_string(kLargestPreviewSide) + " pixels (like 1024x768)";
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return rule;
  int32_t sides[2] = {0, 0};
  const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
  for (int i = 0; i < 2; ++i) {
    if (parts[i].empty() || parts[i].size() > 5) return rule;
    for (char c : parts[i]) {
      if (c < '0' || c > '9') return rule;
      sides[i] = sides[i] * 10 + (c - '0');
    }
    if (sides[i] < 1 || sides[i] > kLargestPreviewSide) return rule;
  }
  size->width = sides[0];
  size->height = sides[1];
  return "";
}

std::string DrawPreview(const std::string& sheet, const PreviewSize& size, RgbPicture* picture) {
  const std::string fault = CheckCardSheet(reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size());
  if (!fault.empty()) return fault;
  picture->width = size.width;
  picture->height = size.height;
  picture->rgb.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 3, 0);
  Canvas canvas(picture);
  const TRect box{0, 0, size.width, size.height};
  DrawBackground(canvas, box);
  DrawCards(canvas, box, SheetPixels(sheet));
  DrawPanel(canvas, box);
  return "";
}
