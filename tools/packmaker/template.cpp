#include "tools/packmaker/template.h"

#include "tools/packmaker/label_font.h"
#include "tools/packmaker/picture.h"
#include "tools/packmaker/rgb_picture.h"

namespace {

using sheet::kCellHeight;
using sheet::kCellWidth;
using sheet::kColumns;
using sheet::kRows;

// Rows from the top: spades, clubs, diamonds, hearts; columns 7 to ace,
// then the row's card back.
constexpr char kSuitGlyphs[kRows] = {kSpadeGlyph, kClubGlyph, kDiamondGlyph, kHeartGlyph};
const char* const kRanks[kColumns - 1] = {"7", "8", "9", "10", "J", "Q", "K", "A"};

// Whether the pixel at x, y of a cell is one the preview may cut off: its
// clipping region cuts the corners diagonally, 2 pixels deep at the top and
// 3 at the bottom, and a pixel the cut passes through is counted in.
bool IsCutCorner(int x, int y) {
  const int right = kCellWidth - 1 - x, bottom = kCellHeight - 1 - y;
  return x + y < 2 || right + y < 2 || x + bottom < 3 || right + bottom < 3;
}

class Canvas {
 public:
  Canvas() {
    picture_.width = sheet::kWidth;
    picture_.height = sheet::kHeight;
    picture_.rgb.resize(static_cast<size_t>(sheet::kWidth) * sheet::kHeight * 3);
  }

  void Put(int x, int y, uint32_t colour) {
    uint8_t* p = &picture_.rgb[(static_cast<size_t>(y) * sheet::kWidth + x) * 3];
    p[0] = static_cast<uint8_t>(colour >> 16);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour);
  }

  // The text's glyphs side by side, one pixel of the font apart, each
  // pixel of the font `scale` pixels square.
  void Text(int x, int y, int scale, const std::string& text, uint32_t colour) {
    for (char c : text) {
      const uint8_t* rows = GlyphRows(c);
      for (int gy = 0; rows && gy < kGlyphHeight; ++gy)
        for (int gx = 0; gx < kGlyphWidth; ++gx)
          if (rows[gy] >> (kGlyphWidth - 1 - gx) & 1)
            for (int sy = 0; sy < scale; ++sy)
              for (int sx = 0; sx < scale; ++sx) Put(x + gx * scale + sx, y + gy * scale + sy, colour);
      x += (kGlyphWidth + 1) * scale;
    }
  }

  const RgbPicture& Picture() const { return picture_; }

 private:
  RgbPicture picture_;
};

int TextWidth(const std::string& text, int scale) {
  return text.empty() ? 0 : static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void DrawCell(Canvas* canvas, int row, int column) {
  const int x0 = column * kCellWidth, y0 = row * kCellHeight;
  const bool back = column == kColumns - 1;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      const bool edge = x == 0 || y == 0 || x == kCellWidth - 1 || y == kCellHeight - 1;
      const uint32_t colour = IsCutCorner(x, y) ? kTemplateCut
                              : edge            ? kTemplateInk
                              : back            ? kTemplateBack
                                                : kTemplateFace;
      canvas->Put(x0 + x, y0 + y, colour);
    }
  const std::string suit(1, kSuitGlyphs[row]);
  if (back) {
    canvas->Text(x0 + (kCellWidth - TextWidth("back", 2)) / 2, y0 + 28, 2, "back", kTemplateInk);
    canvas->Text(x0 + (kCellWidth - TextWidth(suit, 3)) / 2, y0 + 52, 3, suit, kTemplateInk);
    return;
  }
  const uint32_t ink = kSuitGlyphs[row] == kDiamondGlyph || kSuitGlyphs[row] == kHeartGlyph ? kTemplateRed
                                                                                             : kTemplateInk;
  const std::string rank = kRanks[column];
  // The corner indices, as on a card, and the card large in the middle.
  canvas->Text(x0 + 4, y0 + 5, 1, rank, ink);
  canvas->Text(x0 + 4, y0 + 14, 1, suit, ink);
  canvas->Text(x0 + kCellWidth - 4 - TextWidth(rank, 1), y0 + kCellHeight - 21, 1, rank, ink);
  canvas->Text(x0 + kCellWidth - 4 - kGlyphWidth, y0 + kCellHeight - 12, 1, suit, ink);
  canvas->Text(x0 + (kCellWidth - TextWidth(rank, 3)) / 2, y0 + 24, 3, rank, ink);
  canvas->Text(x0 + (kCellWidth - TextWidth(suit, 3)) / 2, y0 + 52, 3, suit, ink);
}

}  // namespace

std::string TemplatePng() {
  Canvas canvas;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) DrawCell(&canvas, row, column);
  return PngOfPicture(canvas.Picture());
}
