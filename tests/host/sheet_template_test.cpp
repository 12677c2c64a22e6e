// The sheet template packmaker writes: a 639 x 384 PNG of five colours that
// packmaker takes as a card sheet, every cell labelled differently, the
// corners the preview's clipping region cuts off shaded and nothing else;
// the installer made from it passes packcheck.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "identity/identity_record.h"
#include "tests/host/temp_dir.h"
#include "tools/pe/pack_image.h"
#include "tools/packmaker/installer.h"
#include "tools/packmaker/picture.h"
#include "tools/packmaker/template.h"
#include "ui/card_layout.h"

namespace {

constexpr int kTableAt = 40, kRowsAt = 40 + 256 * 4;

uint32_t Be32(const std::string& d, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(d[at + i]);
  return v;
}

// The colour of a pixel of the sheet resource, as 0xRRGGBB.
uint32_t Colour(const std::string& sheet, int x, int y) {
  const int row = sheet::kHeight - 1 - y;  // rows are stored bottom-up
  const auto index = static_cast<unsigned char>(sheet[kRowsAt + row * static_cast<int>(sheet::kStride) + x]);
  const size_t entry = kTableAt + 4u * index;
  return static_cast<uint32_t>(static_cast<unsigned char>(sheet[entry + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(sheet[entry + 1])) << 8 |
         static_cast<unsigned char>(sheet[entry]);
}

std::string TemplateSheet() {
  std::string sheet;
  EXPECT_EQ(SheetFromPicture(TemplatePng(), &sheet), "");
  return sheet;
}

// Which side of the clipping region's edges a point lies on: +1 inside all
// of them, -1 outside one, 0 on an edge (and inside the others).
int SideOfRegion(double x, double y) {
  const auto p = CardRegionPoints(TRect{0, 0, sheet::kCellWidth, sheet::kCellHeight});
  int side = 1;
  for (size_t i = 0; i < p.size(); ++i) {
    const TPoint& a = p[i];
    const TPoint& b = p[(i + 1) % p.size()];
    const double cross = (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
    if (cross < 0) return -1;  // the points run clockwise on the screen
    if (cross == 0) side = 0;
  }
  return side;
}

}  // namespace

TEST(SheetTemplate, APngOfTheSheetsSizeInFiveColoursThatPackmakerTakes) {
  const std::string png = TemplatePng();
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  EXPECT_EQ(Be32(png, 16), 639u);
  EXPECT_EQ(Be32(png, 20), 384u);
  EXPECT_TRUE(png == TemplatePng());

  const std::string sheet = TemplateSheet();
  ASSERT_EQ(sheet.size(), kSheetResourceSize);
  EXPECT_EQ(CheckCardSheet(reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size()), "");
  std::set<uint32_t> colours;
  for (int y = 0; y < sheet::kHeight; ++y)
    for (int x = 0; x < sheet::kWidth; ++x) colours.insert(Colour(sheet, x, y));
  EXPECT_EQ(colours, (std::set<uint32_t>{kTemplateFace, kTemplateBack, kTemplateInk, kTemplateRed, kTemplateCut}));
}

TEST(SheetTemplate, EveryCellLabelledItsOwnWayAndOnlyTheCutCornersShaded) {
  const std::string sheet = TemplateSheet();
  ASSERT_EQ(sheet.size(), kSheetResourceSize);
  constexpr int kCellWidth = 71, kCellHeight = 96;
  std::set<std::string> cells;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 9; ++column) {
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
      std::string cell;
      int shaded = 0;
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
          const uint32_t c = Colour(sheet, column * kCellWidth + x, row * kCellHeight + y);
          cell += std::to_string(c) + ",";
          // A pixel whose centre the region leaves out is shaded; one whose
          // centre it holds is not; one on its edge may be either.
          const int side = SideOfRegion(x + 0.5, y + 0.5);
          if (side != 0) {
            EXPECT_EQ(c == kTemplateCut, side < 0) << "pixel " << x << ", " << y;
          }
          shaded += c == kTemplateCut;
        }
      EXPECT_EQ(shaded, 2 * 3 + 2 * 6);
      // The backs are the back colour inside their outline, the faces white.
      const uint32_t inside = Colour(sheet, column * kCellWidth + 2, row * kCellHeight + 30);
      EXPECT_EQ(inside, column == 8 ? kTemplateBack : kTemplateFace);
      cells.insert(cell);
    }
  EXPECT_EQ(cells.size(), 36u);
  // Diamonds and hearts are labelled in red, spades and clubs in black.
  for (int row = 0; row < 4; ++row) {
    bool red = false;
    for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) red = red || Colour(sheet, x, y) == kTemplateRed;
    EXPECT_EQ(red, row >= 2) << "row " << row;
  }
}

#ifdef PACKMAKER_STUB_FILE
TEST(SheetTemplate, TheInstallerMadeFromItPassesPackcheck) {
  std::string installer;
  const IdentityRecord identity{100, "Example", "\xCF\xF0\xE8\xEC\xE5\xF0"};
  ASSERT_EQ(MakeInstaller(ReadFile(PACKMAKER_STUB_FILE), identity, TemplateSheet(), &installer), "");
  EXPECT_EQ(CheckPackImage(reinterpret_cast<const uint8_t*>(installer.data()), installer.size()), "");
}
#endif
