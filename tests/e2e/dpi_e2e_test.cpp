// The real installer at 96, 120 and 144 dpi, set as a user's display setting
// sets it (the LogPixels value Wine reads when a program starts). Read back
// from the real window: the 96-dpi layout scaled by dpi/96, the panel centred,
// nothing clipped or overlapping, every text in its scaled font and whole in
// its control, and the card preview, which does not scale, where the card
// layout puts it for the client size.
//
// A program takes the dpi when it starts, and so does the font matching the
// reference texts are drawn with: each dpi is checked by a run of this test
// program of its own, started after the setting, beside an installer started
// after it too.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/handles_win.h"
#include "tests/common/gradient_colour.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/paint_surface_win.h"
#include "tests/support/test_child_win.h"
#include "tests/support/window_drawn_win.h"
#include "tests/support/wine_support_win.h"
#include "ui/card_layout.h"

namespace {

constexpr char kDpiVariable[] = "VELMORINE_DPI_UNDER_TEST";
// Names the event the dpi check sets once its installer has started.
constexpr char kStartedVariable[] = "VELMORINE_DPI_INSTALLER_STARTED";
constexpr DWORD kStartTimeout = 120000;
constexpr DWORD kCheckLimitMs = 170000;

// --- The display setting ---

// HKCU\Control Panel\Desktop\LogPixels for the programs started while it
// lives; what was there before is put back.
class DisplayDpiSetting {
 public:
  explicit DisplayDpiSetting(int dpi) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
      return;
    key_.Reset(key);
    DWORD size = sizeof(old_);
    had_old_ = RegQueryValueExA(key, kValue, nullptr, &old_type_, reinterpret_cast<BYTE*>(&old_), &size) ==
                   ERROR_SUCCESS &&
               old_type_ == REG_DWORD;
    const DWORD value = static_cast<DWORD>(dpi);
    set_ = RegSetValueExA(key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
  }
  DisplayDpiSetting(const DisplayDpiSetting&) = delete;
  DisplayDpiSetting& operator=(const DisplayDpiSetting&) = delete;
  ~DisplayDpiSetting() { Restore(); }
  bool Set() const { return set_; }
  void Restore() {
    if (!key_) return;
    if (had_old_)
      RegSetValueExA(key_.Get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof(old_));
    else
      RegDeleteValueA(key_.Get(), kValue);
    key_.Reset();
  }

 private:
  static constexpr char kValue[] = "LogPixels";
  TRegKeyHandle key_;
  DWORD old_ = 0, old_type_ = 0;
  bool had_old_ = false, set_ = false;
};

// Runs this test program again with the dpi check selected; what it prints
// goes to our output. The setting is put back as soon as the check's
// installer has started, so that a run cut short leaves it changed for
// seconds at most.
TestChildRun RunDpiCheck(int dpi, DisplayDpiSetting& setting) {
  const std::string event_name = "VelmorineDpiCheck" + std::to_string(GetCurrentProcessId());
  const TKernelHandle installer_started(CreateEventA(nullptr, TRUE, FALSE, event_name.c_str()));
  if (!installer_started) return TestChildRun();
  // Three runs stay within the test's time limit; one that hangs is ended.
  return RunTestsInChild("DpiWindow.*", {{kDpiVariable, std::to_string(dpi)}, {kStartedVariable, event_name}},
                         kCheckLimitMs, [&] {
                           if (WaitForSingleObject(installer_started.Get(), 0) == WAIT_OBJECT_0) setting.Restore();
                           return false;  // the limit is the whole check's
                         });
}

TEST(HighDpi, WindowScalesAtEachDpi) {
  for (int dpi : {96, 120, 144}) {
    SCOPED_TRACE(testing::Message() << dpi << " dpi");
    DisplayDpiSetting setting(dpi);
    ASSERT_TRUE(setting.Set());
    const TestChildRun check = RunDpiCheck(dpi, setting);
    EXPECT_TRUE(check.started) << "the check at " << dpi << " dpi could not be run";
    EXPECT_TRUE(check.ended) << "the check at " << dpi << " dpi did not end within " << kCheckLimitMs / 1000 << " s";
    EXPECT_EQ(check.exit_code, 0u);
    EXPECT_GT(check.tests_passed, 0) << "the check at " << dpi << " dpi ran no test";
    EXPECT_EQ(check.tests_skipped, 0) << "the check at " << dpi << " dpi skipped";
  }
}

// --- Reading the screen ---

// A block of the screen, or of a drawing made to compare with it, as
// 0x00RRGGBB pixels.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> data;
  uint32_t At(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
};

// What a surface holds, read back.
Pixels Read(const PaintSurface& surface) {
  Pixels p{surface.Width(), surface.Height(), {}};
  p.data.assign(surface.Bits(), surface.Bits() + static_cast<size_t>(p.width) * p.height);
  for (uint32_t& v : p.data) v &= 0xFFFFFF;
  return p;
}

uint32_t FromColorRef(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The screen under a rectangle of a window's client area.
Pixels ReadScreen(HWND window, const RECT& r) {
  POINT origin = {r.left, r.top};
  ClientToScreen(window, &origin);
  PaintSurface canvas(r.right - r.left, r.bottom - r.top);
  const TWindowDC screen;
  BitBlt(canvas.Dc(), 0, 0, r.right - r.left, r.bottom - r.top, screen.Get(), origin.x, origin.y, SRCCOPY);
  return Read(canvas);
}

uint32_t ScreenPixel(HWND window, int x, int y) {
  return ReadScreen(window, RECT{x, y, x + 1, y + 1}).At(0, 0);
}

// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT ClientRectOf(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return r;
}

// --- Texts ---

struct FontLook {
  const char* face;
  int height;  // at 96 dpi, negative: character height
  bool bold;
  BYTE charset;
};

const FontLook kWindowFont{"MS Sans Serif", -11, false, DEFAULT_CHARSET};
const FontLook kTitleFont{"MS Sans Serif", -19, true, RUSSIAN_CHARSET};
const FontLook kHintFont{"MS Sans Serif", -13, true, DEFAULT_CHARSET};
const FontLook kBannerFont{"MS Sans Serif", -16, true, DEFAULT_CHARSET};
const FontLook kFieldFont{"System", -13, true, RUSSIAN_CHARSET};

// A text in a look at a scaled character height, in ink on paper.
struct Drawing {
  std::string text;
  const FontLook* look;
  int height;
  COLORREF ink, paper;
};

HFONT LookFont(const Drawing& d) {
  return CreateFontA(d.height, 0, 0, 0, d.look->bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, d.look->charset,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     d.look->face);
}

SIZE Extent(const Drawing& d) {
  const TFontObject font(LookFont(d));
  const TMemoryDC dc;
  const TObjectSelection selected(dc.Get(), font.Get());
  RECT r = {0, 0, 0, 0};
  DrawTextA(dc.Get(), d.text.c_str(), static_cast<int>(d.text.size()), &r, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
  return SIZE{r.right, r.bottom};
}

Pixels Draw(const Drawing& d, int width, int height, UINT format) {
  PaintSurface canvas(width, height);
  RECT all = {0, 0, width, height};
  {
    const TBrushObject paper(CreateSolidBrush(d.paper));
    FillRect(canvas.Dc(), &all, paper.Get());
  }
  const TFontObject font(LookFont(d));
  const TObjectSelection selected(canvas.Dc(), font.Get());
  SetBkMode(canvas.Dc(), TRANSPARENT);
  SetTextColor(canvas.Dc(), d.ink);
  DrawTextA(canvas.Dc(), d.text.c_str(), static_cast<int>(d.text.size()), &all, format | DT_EXPANDTABS | DT_NOPREFIX);
  return Read(canvas);
}

// Pixels of a that differ from b in the columns not skipped.
int Mismatches(const Pixels& a, const Pixels& b, int skip_left = 0, int skip_right = 0) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = skip_left; x < a.width - skip_right; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// The smallest rectangle holding every pixel not of the paper.
RECT InkBox(const Pixels& p, uint32_t paper) {
  RECT box = {p.width, p.height, 0, 0};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y) != paper) {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

// The inked part of a drawing.
Pixels Inked(const Pixels& p, uint32_t paper) {
  const RECT box = InkBox(p, paper);
  Pixels out;
  if (box.right <= box.left) return out;
  out.width = box.right - box.left, out.height = box.bottom - box.top;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) out.data.push_back(p.At(x, y));
  return out;
}

// Whether the block appears whole somewhere in the screen: pixel for pixel
// but for a few, so that the faint edge of a glyph that a control's text
// rectangle cuts off does not count. A font a pixel higher or lower differs
// in most of its ink.
bool Contains(const Pixels& screen, const Pixels& block, uint32_t paper) {
  if (block.width == 0) return false;
  int ink = 0;
  for (uint32_t v : block.data) ink += v != paper;
  const int allowed = std::max(4, ink / 50);
  for (int y = 0; y + block.height <= screen.height; ++y)
    for (int x = 0; x + block.width <= screen.width; ++x) {
      int differ = 0;
      for (int by = 0; by < block.height && differ <= allowed; ++by)
        for (int bx = 0; bx < block.width && differ <= allowed; ++bx)
          differ += screen.At(x + bx, y + by) != block.At(bx, by);
      if (differ <= allowed) return true;
    }
  return false;
}

// The colour most of a block has.
uint32_t MostCommon(const Pixels& p) {
  std::vector<uint32_t> sorted = p.data;
  std::sort(sorted.begin(), sorted.end());
  uint32_t best = 0;
  size_t best_run = 0;
  for (size_t i = 0; i < sorted.size();) {
    size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    if (j - i > best_run) best = sorted[i], best_run = j - i;
    i = j;
  }
  return best;
}

// --- The layout at 96 dpi, and what scaling makes of it ---

struct Bounds {
  int left, top, width, height;
};

RECT ToRect(const Bounds& b) { return RECT{b.left, b.top, b.left + b.width, b.top + b.height}; }

bool Intersect(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// The installer's window and the controls the checks read.
struct InstallerControls {
  HWND window = nullptr;
  HWND panel1 = nullptr, panel2 = nullptr, panel3 = nullptr;
  HWND install = nullptr, exit = nullptr, browse = nullptr, dir = nullptr;
  std::string directory_text;
};

// Where the panels and the windowless controls lie, worked out from the
// window as seen and from the 96-dpi layout.
struct PanelLayout {
  Bounds panel1_size;
  RECT client, p1, p2, p3, inner2, label1, bevel2, label2;
  RECT image1, image2, label3;
};

// One run at one dpi, in steps: each checks one thing about the window the
// installer shows.
class DpiWindow : public testing::Test {
 public:
  explicit DpiWindow(int dpi) : dpi_(dpi) {}
  void TestBody() override;

 private:
  int S(int v) const { return MulDiv(v, dpi_, 96); }
  // Position and size each scaled, as the window's controls are made.
  Bounds Scaled(Bounds b) const { return Bounds{S(b.left), S(b.top), S(b.width), S(b.height)}; }
  Drawing HintText() const {
    return Drawing{"Select directory to Pack:", &kHintFont, S(kHintFont.height), GetSysColor(COLOR_WINDOWTEXT),
                   GetSysColor(COLOR_BTNFACE)};
  }
  // Each edge within a pixel of the exact scaling of the 96-dpi one.
  void ExpectNearExact(const char* name, const RECT& r, Bounds at96) const;
  void CheckLabel(HWND panel, const char* name, const RECT& r, const Drawing& d, UINT format, int skip_left = 0,
                  int skip_right = 0);
  void CheckCaption(HWND control, const char* name, Drawing d);
  void CheckPicture(HWND panel, const char* name, const RECT& r);
  void CheckPreview(HWND window);

  // The steps, in the order they run.
  void ExpectTheScreenAtTheDpi() const;
  void StartTheInstaller();
  void FindTheControls();
  void CheckThePanelIsScaledAndCentred();
  void CheckTheFramesLeaveTheScaledSpace();
  void CheckTheWindowedControlsAreScaled();
  void CheckNothingOnPanel2IsClippedOrOverlaps();
  void CheckTheInstalledWordingsFit();
  void CheckTheBannerPictures();
  void CheckEveryTextInItsScaledFont();
  void CheckTheBevelLine();
  void PrintTheLayout();
  void CheckTheRestoredPlacement();
  void CloseTheInstaller();

  int dpi_;
  PackUnderTest pack_;
  std::unique_ptr<ChildProcess> app_;
  InstallerControls c_;
  PanelLayout l_;
};

void DpiWindow::ExpectNearExact(const char* name, const RECT& r, Bounds at96) const {
  SCOPED_TRACE(name);
  const double k = dpi_ / 96.0;
  EXPECT_NEAR(r.left, at96.left * k, 1.0);
  EXPECT_NEAR(r.top, at96.top * k, 1.0);
  EXPECT_NEAR(r.right, (at96.left + at96.width) * k, 1.0);
  EXPECT_NEAR(r.bottom, (at96.top + at96.height) * k, 1.0);
}

// A label: on the screen exactly as its text drawn in its font over its
// parent's colour, and the text within its bounds.
void DpiWindow::CheckLabel(HWND panel, const char* name, const RECT& r, const Drawing& d, UINT format,
                           int skip_left, int skip_right) {
  SCOPED_TRACE(name);
  const SIZE extent = Extent(d);
  EXPECT_LE(extent.cx, r.right - r.left) << "the text is wider than the label";
  EXPECT_LE(extent.cy, r.bottom - r.top) << "the text is taller than the label";
  const Pixels want = Draw(d, r.right - r.left, r.bottom - r.top, format);
  // No ink under the pictures that lie over the label's ends.
  const RECT ink = InkBox(want, FromColorRef(d.paper));
  EXPECT_GE(ink.left, skip_left) << "the text runs under a picture";
  EXPECT_LE(ink.right, r.right - r.left - skip_right) << "the text runs under a picture";
  const Pixels seen = ReadScreen(panel, r);
  EXPECT_EQ(Mismatches(seen, want, skip_left, skip_right), 0)
      << "the label at " << Show(r) << " is not its text in a font of height " << d.height;
}

// A windowed control: its text, drawn in its font on the control's own
// background (the visual style's, for buttons), appears whole inside it.
void DpiWindow::CheckCaption(HWND control, const char* name, Drawing d) {
  SCOPED_TRACE(name);
  const RECT client = ClientRectOf(control);
  const Pixels seen = ReadScreen(control, client);
  const uint32_t paper = MostCommon(seen);
  d.paper = RGB(paper >> 16, (paper >> 8) & 0xFF, paper & 0xFF);
  const SIZE extent = Extent(d);
  EXPECT_LT(extent.cx, client.right) << "the text is wider than the control";
  EXPECT_LE(extent.cy, client.bottom) << "the text is taller than the control";
  const Pixels block = Inked(Draw(d, extent.cx + 2, extent.cy + 2, DT_LEFT), paper);
  ASSERT_GT(block.width, 0);
  EXPECT_TRUE(Contains(seen, block, paper))
      << "\"" << d.text << "\" in a font of height " << d.height << " is not seen whole in the control";
}

// A picture: its one-pixel black frame lies on the scaled bounds.
void DpiWindow::CheckPicture(HWND panel, const char* name, const RECT& r) {
  SCOPED_TRACE(name);
  const int mid_x = (r.left + r.right) / 2, mid_y = (r.top + r.bottom) / 2;
  EXPECT_EQ(ScreenPixel(panel, r.left, r.top), 0u);
  EXPECT_EQ(ScreenPixel(panel, r.right - 1, r.bottom - 1), 0u);
  EXPECT_EQ(ScreenPixel(panel, mid_x, r.bottom - 1), 0u);
  EXPECT_NE(ScreenPixel(panel, mid_x, r.bottom), 0u) << "the picture is taller than its bounds";
  EXPECT_NE(ScreenPixel(panel, r.right, mid_y), 0u) << "the picture is wider than its bounds";
}

// The cards keep the sheet's cell size at every dpi and lie where the card
// layout puts them for the client size: the outline of each corner card on
// its cell's edges, the gradient just outside.
void DpiWindow::CheckPreview(HWND window) {
  const RECT client = ClientRectOf(window);
  const CardLayout layout = ComputeCardLayout(client.right, client.bottom, 639, 384);
  EXPECT_EQ(layout.CellWidth, 71);
  EXPECT_EQ(layout.CellHeight, 96);
  for (int row : {0, 3})
    for (int column : {0, 7}) {
      const TRect d = CardDestination(layout, row, column);
      SCOPED_TRACE(testing::Message() << "card " << row << "," << column << " at " << d.Left << "," << d.Top);
      const int mx = (d.Left + d.Right) / 2, my = (d.Top + d.Bottom) / 2;
      EXPECT_EQ(ScreenPixel(window, mx, d.Top), 0u);
      EXPECT_EQ(ScreenPixel(window, mx, d.Bottom - 1), 0u);
      EXPECT_EQ(ScreenPixel(window, d.Left, my), 0u);
      EXPECT_EQ(ScreenPixel(window, d.Right - 1, my), 0u);
      for (POINT p : {POINT{mx, d.Top - 1}, POINT{mx, d.Bottom}, POINT{d.Left - 1, my}, POINT{d.Right, my}})
        EXPECT_EQ(ScreenPixel(window, p.x, p.y), GradientColorAt(client.right, client.bottom, p.x, p.y))
            << "at " << p.x << "," << p.y;
    }
}

// The installer has read the dpi: the setting may go back.
void SignalInstallerStarted() {
  char name[64] = {};
  if (!GetEnvironmentVariableA(kStartedVariable, name, sizeof(name))) return;
  const TKernelHandle event(OpenEventA(EVENT_MODIFY_STATE, FALSE, name));
  if (event) SetEvent(event.Get());
}

void DpiWindow::ExpectTheScreenAtTheDpi() const {
  const TWindowDC screen;
  const int seen = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  ASSERT_EQ(seen, dpi_) << "the display setting did not reach a program started after it";
}

void DpiWindow::StartTheInstaller() {
  pack_ = PackOfInstaller(InstallerUnderTest());
  ASSERT_FALSE(pack_.title.empty());
  app_ = std::make_unique<ChildProcess>(pack_.installer);
  ASSERT_TRUE(app_->Started());
  c_.window = app_->WaitForWindow(pack_.title, kStartTimeout);
  SignalInstallerStarted();
  ASSERT_NE(c_.window, nullptr);
  ASSERT_EQ(WaitUntilDrawn(c_.window, app_->Id(), true, kStartTimeout), "");
}

void DpiWindow::FindTheControls() {
  c_.panel1 = GetWindow(c_.window, GW_CHILD);
  ASSERT_NE(c_.panel1, nullptr);
  c_.panel2 = GetWindow(c_.panel1, GW_CHILD);
  ASSERT_NE(c_.panel2, nullptr);
  for (HWND c = GetWindow(c_.panel2, GW_CHILD); c && !c_.panel3; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[64] = {};
    GetClassNameA(c, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Button") != 0 && lstrcmpiA(cls, "Edit") != 0) c_.panel3 = c;
  }
  ASSERT_NE(c_.panel3, nullptr);
  c_.install = FindDescendant(c_.window, "Button", "Install pack");
  c_.exit = FindDescendant(c_.window, "Button", "Exit");
  c_.browse = FindDescendant(c_.window, "Button", "Browse..");
  c_.directory_text = WindowText(FindWindowExA(c_.panel2, nullptr, "Edit", nullptr));
  c_.dir = FindWindowExA(c_.panel2, nullptr, "Edit", nullptr);
  ASSERT_TRUE(c_.install && c_.exit && c_.browse && c_.dir);
}

// The panel: its scaled size, centred in the maximised client area.
void DpiWindow::CheckThePanelIsScaledAndCentred() {
  l_.client = ClientRectOf(c_.window);
  l_.p1 = RectInParent(c_.panel1);
  l_.panel1_size = Scaled(Bounds{0, 0, 513, 201});
  EXPECT_EQ(l_.p1.right - l_.p1.left, l_.panel1_size.width);
  EXPECT_EQ(l_.p1.bottom - l_.p1.top, l_.panel1_size.height);
  EXPECT_EQ(l_.p1.left, (l_.client.right - l_.panel1_size.width) / 2);
  EXPECT_EQ(l_.p1.top, (l_.client.bottom - l_.panel1_size.height) / 2);
  EXPECT_TRUE(Inside(l_.p1, l_.client)) << "the panel " << Show(l_.p1) << " does not fit the client area";
}

// Aligned controls fill what their parent's scaled frame leaves.
void DpiWindow::CheckTheFramesLeaveTheScaledSpace() {
  const int frame1 = S(6) + S(1);  // border and raised bevel
  const int frame2 = S(1);         // lowered bevel
  l_.p2 = RectInParent(c_.panel2);
  EXPECT_EQ(Show(l_.p2),
            Show(RECT{frame1, frame1, l_.panel1_size.width - frame1, l_.panel1_size.height - frame1}));
  ExpectNearExact("Panel2", l_.p2, Bounds{7, 7, 499, 187});
  const int w2 = l_.p2.right - l_.p2.left, h2 = l_.p2.bottom - l_.p2.top;
  l_.inner2 = {frame2, frame2, w2 - frame2, h2 - frame2};
  l_.p3 = RectInParent(c_.panel3);
  EXPECT_EQ(Show(l_.p3), Show(RECT{frame2, frame2, w2 - frame2, frame2 + S(40)}));
  ExpectNearExact("Panel3", l_.p3, Bounds{1, 1, 497, 40});
  l_.label1 = {frame2, l_.p3.bottom, w2 - frame2, l_.p3.bottom + S(24)};
  ExpectNearExact("Label1", l_.label1, Bounds{1, 41, 497, 24});
  l_.bevel2 = {frame2, l_.label1.bottom, w2 - frame2, l_.label1.bottom + S(9)};
  ExpectNearExact("Bevel2", l_.bevel2, Bounds{1, 65, 497, 9});
}

// The windowed controls that are not aligned have their bounds scaled.
void DpiWindow::CheckTheWindowedControlsAreScaled() {
  struct Windowed {
    const char* name;
    HWND hwnd;
    Bounds at96;
  };
  const Windowed windowed[] = {
      {"btInstall", c_.install, {8, 148, 129, 33}},
      {"Button2", c_.exit, {364, 148, 129, 33}},
      {"DirN", c_.dir, {12, 114, 409, 24}},
      {"Button3", c_.browse, {426, 114, 65, 24}},
  };
  for (const Windowed& w : windowed) {
    SCOPED_TRACE(w.name);
    const RECT r = RectInParent(w.hwnd);
    EXPECT_EQ(Show(r), Show(ToRect(Scaled(w.at96))));
    ExpectNearExact(w.name, r, w.at96);
  }
}

// Nothing clipped by Panel2's frame, and no two of its controls overlap.
void DpiWindow::CheckNothingOnPanel2IsClippedOrOverlaps() {
  // Label2 takes the size of its text.
  const SIZE hint_size = Extent(HintText());
  l_.label2 = {S(12), S(92), S(12) + hint_size.cx, S(92) + hint_size.cy};
  struct Placed {
    const char* name;
    RECT r;
  };
  const Placed on_panel2[] = {{"Panel3", l_.p3},  {"Label1", l_.label1},
                              {"Bevel2", l_.bevel2}, {"Label2", l_.label2},
                              {"btInstall", RectInParent(c_.install)}, {"Button2", RectInParent(c_.exit)},
                              {"DirN", RectInParent(c_.dir)}, {"Button3", RectInParent(c_.browse)}};
  for (size_t i = 0; i < std::size(on_panel2); ++i) {
    EXPECT_TRUE(Inside(on_panel2[i].r, l_.inner2)) << on_panel2[i].name << " " << Show(on_panel2[i].r)
                                                   << " is clipped by Panel2's frame " << Show(l_.inner2);
    for (size_t j = i + 1; j < std::size(on_panel2); ++j)
      EXPECT_FALSE(Intersect(on_panel2[i].r, on_panel2[j].r))
          << on_panel2[i].name << " " << Show(on_panel2[i].r) << " overlaps " << on_panel2[j].name << " "
          << Show(on_panel2[j].r);
  }
}

// The wordings of an installed pack fit as well.
void DpiWindow::CheckTheInstalledWordingsFit() {
  const Drawing reinstall{"Reinstall pack", &kWindowFont, S(kWindowFont.height), 0, 0};
  EXPECT_LT(Extent(reinstall).cx, ClientRectOf(c_.install).right) << "\"Reinstall pack\" is wider than btInstall";
  const SIZE installed_size = Extent(Drawing{"Pack allready installed.", &kHintFont, S(kHintFont.height), 0, 0});
  const RECT installed = {l_.label2.left, l_.label2.top, l_.label2.left + installed_size.cx,
                          l_.label2.top + installed_size.cy};
  EXPECT_TRUE(Inside(installed, l_.inner2)) << "\"Pack allready installed.\" " << Show(installed) << " is clipped";
  for (HWND below : {c_.dir, c_.browse})
    EXPECT_FALSE(Intersect(installed, RectInParent(below))) << "\"Pack allready installed.\" overlaps a control";
}

// Panel3: the banner between the pictures, which lie over its ends.
void DpiWindow::CheckTheBannerPictures() {
  l_.image1 = ToRect(Scaled(Bounds{4, 4, 130, 34}));
  l_.image2 = ToRect(Scaled(Bounds{364, 4, 130, 34}));
  l_.label3 = ToRect(Scaled(Bounds{132, 12, 233, 21}));
  const RECT inner3 = ClientRectOf(c_.panel3);
  struct Placed {
    const char* name;
    RECT r;
  };
  for (const Placed& p : {Placed{"Image1", l_.image1}, Placed{"Image2", l_.image2}, Placed{"Label3", l_.label3}})
    EXPECT_TRUE(Inside(p.r, inner3)) << p.name << " " << Show(p.r) << " is clipped by Panel3 " << Show(inner3);
  EXPECT_FALSE(Intersect(l_.image1, l_.image2));
  CheckPicture(c_.panel3, "Image1", l_.image1);
  CheckPicture(c_.panel3, "Image2", l_.image2);
}

// Every text in its font scaled, whole in its control.
void DpiWindow::CheckEveryTextInItsScaledFont() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  CheckLabel(c_.panel3, "Label3", l_.label3,
             Drawing{"\"ZORVANEL\" for Windows", &kBannerFont, S(kBannerFont.height), RGB(0, 0, 255), face},
             DT_CENTER, std::max(0L, l_.image1.right - l_.label3.left),
             std::max(0L, l_.label3.right - l_.image2.left));
  CheckLabel(c_.panel2, "Label1", l_.label1,
             Drawing{pack_.title, &kTitleFont, S(kTitleFont.height), RGB(0, 0, 128), face}, DT_CENTER);
  CheckLabel(c_.panel2, "Label2", l_.label2, HintText(), DT_LEFT);
  const COLORREF button_ink = GetSysColor(COLOR_BTNTEXT);
  CheckCaption(c_.install, "btInstall",
               Drawing{"Install pack", &kWindowFont, S(kWindowFont.height), button_ink, 0});
  CheckCaption(c_.exit, "Button2", Drawing{"Exit", &kWindowFont, S(kWindowFont.height), button_ink, 0});
  CheckCaption(c_.browse, "Button3", Drawing{"Browse..", &kWindowFont, S(kWindowFont.height), button_ink, 0});
  CheckCaption(c_.dir, "DirN",
               Drawing{c_.directory_text, &kFieldFont, S(kFieldFont.height), GetSysColor(COLOR_WINDOWTEXT), 0});
}

// The bevel's lowered line along its bottom edge.
void DpiWindow::CheckTheBevelLine() {
  const RECT& bevel2 = l_.bevel2;
  for (int x : {bevel2.left, (bevel2.left + bevel2.right) / 2, bevel2.right - 1}) {
    EXPECT_EQ(ScreenPixel(c_.panel2, x, bevel2.bottom - 2), FromColorRef(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(ScreenPixel(c_.panel2, x, bevel2.bottom - 1), FromColorRef(GetSysColor(COLOR_BTNHIGHLIGHT)));
  }
}

void DpiWindow::PrintTheLayout() {
  printf("at %d dpi: maximised client %ldx%ld, Panel1 %s, Panel2 %s, Label1 %s, Label2 %s, Label3 %s, "
         "btInstall %s, DirN %s; text heights %d/%d/%d/%d/%d; Label3's text %ld of %ld px\n",
         dpi_, l_.client.right, l_.client.bottom, Show(l_.p1).c_str(), Show(l_.p2).c_str(),
         Show(l_.label1).c_str(), Show(l_.label2).c_str(), Show(l_.label3).c_str(),
         Show(RectInParent(c_.install)).c_str(), Show(RectInParent(c_.dir)).c_str(), S(kWindowFont.height),
         S(kTitleFont.height), S(kHintFont.height), S(kBannerFont.height), S(kFieldFont.height),
         Extent(Drawing{"\"ZORVANEL\" for Windows", &kBannerFont, S(kBannerFont.height), 0, 0}).cx,
         l_.label3.right - l_.label3.left);
}

// Restored: the placement scaled, and the panel centred in it again.
void DpiWindow::CheckTheRestoredPlacement() {
  ShowWindowAsync(c_.window, SW_RESTORE);
  ASSERT_EQ(WaitUntilDrawn(c_.window, app_->Id(), false, kStartTimeout), "");
  const RECT restored = ClientRectOf(c_.window);
  EXPECT_EQ(restored.right, S(688));
  EXPECT_EQ(restored.bottom, S(453));
  RECT outer;
  GetWindowRect(c_.window, &outer);
  EXPECT_EQ(outer.left, S(181));
  EXPECT_EQ(outer.top, S(116));
  const RECT p1_restored = RectInParent(c_.panel1);
  EXPECT_EQ(p1_restored.left, (restored.right - l_.panel1_size.width) / 2);
  EXPECT_EQ(p1_restored.top, (restored.bottom - l_.panel1_size.height) / 2);
  CheckPreview(c_.window);
}

void DpiWindow::CloseTheInstaller() {
  PostMessageA(c_.window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(app_->WaitForExit(60000), 0u);
}

void DpiWindow::TestBody() {
  ASSERT_NO_FATAL_FAILURE(ExpectTheScreenAtTheDpi());
  ASSERT_NO_FATAL_FAILURE(StartTheInstaller());
  ASSERT_NO_FATAL_FAILURE(FindTheControls());
  CheckThePanelIsScaledAndCentred();
  CheckTheFramesLeaveTheScaledSpace();
  CheckTheWindowedControlsAreScaled();
  CheckNothingOnPanel2IsClippedOrOverlaps();
  CheckTheInstalledWordingsFit();
  CheckTheBannerPictures();
  CheckEveryTextInItsScaledFont();
  CheckTheBevelLine();
  CheckPreview(c_.window);
  PrintTheLayout();
  ASSERT_NO_FATAL_FAILURE(CheckTheRestoredPlacement());
  CloseTheInstaller();
}

// Registered only in the run for one dpi.
const bool kDpiRun = [] {
  char value[16] = {};
  if (!GetEnvironmentVariableA(kDpiVariable, value, sizeof(value))) return false;
  const int dpi = std::atoi(value);
  testing::RegisterTest("DpiWindow", ("At" + std::to_string(dpi)).c_str(), nullptr, nullptr, __FILE__, __LINE__,
                        [dpi]() -> testing::Test* { return new DpiWindow(dpi); });
  return true;
}();

}  // namespace
