// The kit's preview against the installer itself: for each pack the build
// made, the pictures packmaker --preview drew before this test (at the
// window's design size and at 1000 x 700) are what the real window shows
// at those sizes, pixel for pixel, outside the panel and the few corner
// pixels where the system draws the cards' round corners its own way.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/rgb_image.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/paint_surface_win.h"
#include "tests/support/wait_win.h"
#include "tests/support/window_drawn_win.h"
#include "tests/support/wine_support_win.h"
#include "tools/packmaker/preview.h"
#include "ui/card_layout.h"
#include "ui/card_outline.h"
#include "ui/main_form_design.h"

namespace {

constexpr DWORD kStartTimeout = 120000;

// The corners left out: at each corner of each card, the square the round
// rectangle's quarter ellipse lies in, kCardCornerEllipse / 2 = 3 pixels a
// side, so 4 x 9 = 36 pixels a card, 1152 for the 32 cards. Within them the
// preview may differ from the window in at most this many pixels a card:
// the preview's corners are the ones Wine draws, so none. Should Wine's
// corners change, this says by how much; it must not grow unseen.
constexpr int kCornerSide = kCardCornerEllipse / 2;
constexpr int kCornerPixelsLeftOutPerCard = 4 * kCornerSide * kCornerSide;
constexpr int kCornerPixelsThatMayDifferPerCard = 0;
static_assert(kCornerPixelsLeftOutPerCard == 36, "the corners left out grew");

// The second size: larger than the design in both directions, with other
// margins and gaps, and still all on the 1280 x 1024 screen.
constexpr int32_t kOtherWidth = 1000, kOtherHeight = 700;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string FolderOf(const PackUnderTest& pack) {
  return pack.installer.substr(0, pack.installer.find_last_of("/\\") + 1);
}

// The preview the fixture drew beside the pack's installer.
RgbImage PreviewOf(const PackUnderTest& pack, const std::string& name) {
  const std::string folder = FolderOf(pack);
  const RgbImage image = DecodePng(ReadFile(folder + name));
  EXPECT_GT(image.width, 0) << folder + name << " cannot be read; the previews fixture draws it";
  return image;
}

// The window as the test saw it, beside the preview, for the authors'
// guide's pictures (tools/docs-pictures.sh).
void SaveBesideThePreview(const RgbImage& image, const std::string& path) {
  std::ofstream(path, std::ios::binary) << PngOfPicture(image);
}

// The window's client area as the screen shows it.
RgbImage ReadClientArea(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  RgbImage image;
  const PaintSurface surface(client.right, client.bottom);
  if (!surface.Ready() || !BitBlt(surface.Dc(), 0, 0, client.right, client.bottom, TWindowDC().Get(), origin.x,
                                  origin.y, SRCCOPY))
    return image;
  image.width = client.right;
  image.height = client.bottom;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.Append(surface.Pixel(x, y));
  return image;
}

RECT PanelRect(HWND window) {
  RECT r = {};
  HWND panel = GetWindow(window, GW_CHILD);
  if (!panel) return r;
  GetWindowRect(panel, &r);
  MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// Compares the window with the preview everywhere but the panel; a pixel
// that differs in a card's corner square counts against that card, any
// other fails.
void ExpectTheWindowShowsThePreview(HWND window, const RgbImage& preview, const std::string& save_as) {
  const RgbImage seen = ReadClientArea(window);
  SaveBesideThePreview(seen, save_as);
  ASSERT_EQ(seen.width, preview.width);
  ASSERT_EQ(seen.height, preview.height);
  // The panel lies where the preview framed it.
  const RECT panel = PanelRect(window);
  const TRect framed = CentredPanel(seen.width, seen.height, kPanelWidth, kPanelHeight);
  ASSERT_EQ((TRect{panel.left, panel.top, panel.right, panel.bottom}), framed);

  const CardLayout layout = ComputeCardLayout(seen.width, seen.height, 639, 384);
  std::vector<TRect> cards;
  for (int32_t row = 0; row < kSheetRows; ++row)
    for (int32_t column = 0; column < kFaceColumns; ++column) cards.push_back(CardDestination(layout, row, column));
  std::vector<int> corner_differences(cards.size(), 0);
  int other_differences = 0;
  std::string first_others;
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x) {
      if (Inside(framed, x, y) || seen.At(x, y) == preview.At(x, y)) continue;
      bool in_corner = false;
      for (size_t i = 0; i < cards.size() && !in_corner; ++i) {
        const TRect& c = cards[i];
        const TRect squares[] = {{c.Left, c.Top, c.Left + kCornerSide, c.Top + kCornerSide},
                                 {c.Right - kCornerSide, c.Top, c.Right, c.Top + kCornerSide},
                                 {c.Left, c.Bottom - kCornerSide, c.Left + kCornerSide, c.Bottom},
                                 {c.Right - kCornerSide, c.Bottom - kCornerSide, c.Right, c.Bottom}};
        for (const TRect& s : squares)
          if (Inside(s, x, y)) in_corner = true;
        if (in_corner) ++corner_differences[i];
      }
      if (in_corner) continue;
      if (++other_differences <= 5) {
        char text[96];
        std::snprintf(text, sizeof text, " (%d,%d) window %06lx preview %06lx", x, y,
                      static_cast<unsigned long>(seen.At(x, y)), static_cast<unsigned long>(preview.At(x, y)));
        first_others += text;
      }
    }
  EXPECT_EQ(other_differences, 0) << "pixels differ outside the panel and the cards' corners, first:" << first_others;
  int corner_total = 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    corner_total += corner_differences[i];
    EXPECT_LE(corner_differences[i], kCornerPixelsThatMayDifferPerCard)
        << "card " << i << " at " << cards[i].Left << "," << cards[i].Top;
  }
  std::printf("%dx%d: %d corner pixels differ of the %d left out\n", seen.width, seen.height, corner_total,
              kCornerPixelsLeftOutPerCard * static_cast<int>(cards.size()));
}

void ResizeClientArea(HWND window, int32_t width, int32_t height) {
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const int frame_x = (outer.right - outer.left) - client.right;
  const int frame_y = (outer.bottom - outer.top) - client.bottom;
  SetWindowPos(window, nullptr, 0, 0, width + frame_x, height + frame_y,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

RECT ClientRectOf(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r;
}

TEST(Preview, IsWhatTheInstallersWindowShowsAtTwoSizes) {
  ASSERT_FALSE(PacksUnderTest().empty());
  for (const PackUnderTest& pack : PacksUnderTest()) {
    SCOPED_TRACE(pack.installer);
    ASSERT_FALSE(pack.title.empty());
    const RgbImage at_design = PreviewOf(pack, "preview-design.png");
    const RgbImage at_other = PreviewOf(pack, "preview-other.png");
    ASSERT_EQ(at_design.width, kFormClientWidth);
    ASSERT_EQ(at_design.height, kFormClientHeight);
    ASSERT_EQ(at_other.width, kOtherWidth);
    ASSERT_EQ(at_other.height, kOtherHeight);

    ChildProcess app(pack.installer);
    ASSERT_TRUE(app.Started());
    HWND window = app.WaitForWindow(pack.title, kStartTimeout);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(WaitUntilDrawn(window, app.Id(), true, kStartTimeout), "");

    // Restored, the window has its design size.
    ShowWindowAsync(window, SW_RESTORE);
    ASSERT_EQ(WaitUntilDrawn(window, app.Id(), false, kStartTimeout), "");
    ASSERT_EQ(ClientRectOf(window).right, kFormClientWidth);
    ASSERT_EQ(ClientRectOf(window).bottom, kFormClientHeight);
    {
      SCOPED_TRACE("at the design size");
      ExpectTheWindowShowsThePreview(window, at_design, FolderOf(pack) + "window-design.png");
    }

    ResizeClientArea(window, kOtherWidth, kOtherHeight);
    ASSERT_TRUE(WaitUntil(
        [&] {
          const RECT r = ClientRectOf(window);
          return r.right == kOtherWidth && r.bottom == kOtherHeight;
        },
        kStartTimeout, "the client area to be " + std::to_string(kOtherWidth) + "x" + std::to_string(kOtherHeight)));
    ASSERT_EQ(WaitUntilDrawn(window, app.Id(), false, kStartTimeout), "");
    {
      SCOPED_TRACE("at 1000 x 700");
      ExpectTheWindowShowsThePreview(window, at_other, FolderOf(pack) + "window-other.png");
    }

    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(app.WaitForExit(60000), 0u);
  }
}

}  // namespace
