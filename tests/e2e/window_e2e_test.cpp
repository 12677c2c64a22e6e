// The real installer as a user meets it: the window comes up maximised with
// the preview drawn around the centred panel, and every way out ends the
// program with exit code 0.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/handles_win.h"
#include "tests/common/gradient_colour.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/window_drawn_win.h"
#include "tests/support/wine_support_win.h"
#include "ui/card_layout.h"

namespace {

constexpr DWORD kStartTimeout = 120000;

uint32_t ScreenPixel(HWND window, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  const TWindowDC screen;
  return GetPixel(screen.Get(), p.x, p.y);
}

class InstallerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pack_.title.empty());
    ASSERT_TRUE(app_.Started());
    window_ = app_.WaitForWindow(pack_.title, kStartTimeout);
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(WaitUntilDrawn(window_, app_.Id(), true, kStartTimeout), "");
  }
  const PackUnderTest pack_ = PackOfInstaller(InstallerUnderTest());
  ChildProcess app_{pack_.installer};
  HWND window_ = nullptr;
};

TEST_F(InstallerWindow, ComesUpMaximisedWithPreviewAroundTheCentredPanel) {
  EXPECT_TRUE(IsZoomed(window_));
  RECT client;
  GetClientRect(window_, &client);
  ASSERT_GT(client.right, 688);
  HWND panel = GetWindow(window_, GW_CHILD);
  ASSERT_NE(panel, nullptr);
  RECT pr;
  GetWindowRect(panel, &pr);
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&pr), 2);
  EXPECT_EQ(pr.left, (client.right - 513) / 2);
  EXPECT_EQ(pr.top, (client.bottom - 201) / 2);

  // Not blank: the gradient, where no card lies, matches the arithmetic.
  CardLayout layout = ComputeCardLayout(client.right, client.bottom, 639, 384);
  TRect last = CardDestination(layout, 3, 7);
  const POINT gradient_only[] = {{client.right - 1, client.bottom - 1},
                                 {client.right - 2, 3},
                                 {last.Right + 2, client.bottom / 2},
                                 {3, client.bottom - 2}};
  for (POINT p : gradient_only) {
    if (p.x < last.Right && p.y < last.Bottom) continue;
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(ScreenPixel(window_, p.x, p.y), GradientColorAt(client.right, client.bottom, p.x, p.y));
  }
  // A card's centre holds card art, not the gradient behind it.
  TRect first = CardDestination(layout, 0, 0);
  int cx = (first.Left + first.Right) / 2, cy = (first.Top + first.Bottom) / 2;
  EXPECT_NE(ScreenPixel(window_, cx, cy), GradientColorAt(client.right, client.bottom, cx, cy));
  // The card outline is black.
  EXPECT_EQ(ScreenPixel(window_, first.Left + first.Width() / 2, first.Top), 0u);
}

TEST_F(InstallerWindow, CloseButtonEndsWithExitCodeZero) {
  PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(app_.WaitForExit(60000), 0u);
}

TEST_F(InstallerWindow, ExitButtonEndsWithExitCodeZero) {
  HWND exit_button = FindDescendant(window_, "Button", "Exit");
  ASSERT_NE(exit_button, nullptr);
  PostMessageA(exit_button, BM_CLICK, 0, 0);
  EXPECT_EQ(app_.WaitForExit(60000), 0u);
}

}  // namespace
