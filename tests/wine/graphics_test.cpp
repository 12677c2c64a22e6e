// Canvas, bitmap loading and colours of the graphics layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/graphics_win.h"
#include "tests/common/packed_dib.h"
#include "tests/support/gdi_log_win.h"
#include "tests/support/paint_surface_win.h"
#include "tests/support/sheet_module_win.h"

namespace {

// Packs a colour as a COLORREF, red in the lowest byte, so it compares directly with what GetPixel
// returns: Rgb(30, 20, 10) is 0x0A141E.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// A pixel position, counted from the top left, and the colour expected there.
struct Probe {
  int x, y;
  uint32_t rgb;
};

TEST(TBitmap, LoadsEachUncompressedFormatTheRightWayUp) {
  // Two colours: index 0 red, 1 blue; a full table for 4 bits has 16 entries.
  const std::vector<uint8_t> two_colours = {0, 0, 255, 0, 255, 0, 0, 0};
  // Each table entry is four bytes: blue, green, red and a reserved one. Entry 3 therefore starts
  // at byte 12 with its green at 13, and entry 9 has its blue at 36.
  std::vector<uint8_t> sixteen(64, 0);
  sixteen[4 * 3 + 1] = 255;  // index 3 green
  sixteen[4 * 9 + 0] = 255;  // index 9 blue
  // Green, red (blue, green, red order); bottom row 0 1, top row 1 0.
  const std::vector<uint8_t> core =
      PackedCoreDib(2, 2, 1, {0, 255, 0, 0, 0, 255}, {0x40, 0, 0, 0, 0x80, 0, 0, 0});
  struct FormatCase {
    const char* name;
    std::vector<uint8_t> dib;
    int width, height;
    std::vector<Probe> probes;
  };
  // Rows are padded to four bytes and stored bottom row first unless the height is negative. In
  // the 1 bit case 0x40 is the bottom row, indices 0 1 (red, blue), and 0x80 the top row, 1 0. In
  // the 4 bit case the nibbles of 0x39 are indices 3 and 9. The 16 bit case has compression 3, so
  // three channel masks precede the pixels: 0xF800 is full red and 0x001F full blue.
  const FormatCase cases[] = {
      {"1 bit bottom-up", PackedDib(2, 2, 1, 0, two_colours, {0x40, 0, 0, 0, 0x80, 0, 0, 0}), 2, 2,
       {{0, 0, Rgb(0, 0, 255)}, {1, 0, Rgb(255, 0, 0)}, {0, 1, Rgb(255, 0, 0)}, {1, 1, Rgb(0, 0, 255)}}},
      {"4 bit top-down", PackedDib(2, -1, 4, 0, sixteen, {0x39, 0, 0, 0}), 2, 1,
       {{0, 0, Rgb(0, 255, 0)}, {1, 0, Rgb(0, 0, 255)}}},
      {"24 bit", PackedDib(1, 2, 24, 0, {}, {10, 20, 30, 0, 40, 50, 60, 0}), 1, 2,
       {{0, 1, Rgb(30, 20, 10)}, {0, 0, Rgb(60, 50, 40)}}},
      {"32 bit", PackedDib(1, 1, 32, 0, {}, {1, 2, 3, 0}), 1, 1, {{0, 0, Rgb(3, 2, 1)}}},
      {"16 bit 5-6-5 fields", PackedDib(2, 1, 16, 3, {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
                                  {0x00, 0xF8, 0x1F, 0x00}), 2, 1,
       {{0, 0, Rgb(255, 0, 0)}, {1, 0, Rgb(0, 0, 255)}}},
      {"core header", core, 2, 2,
       {{0, 0, Rgb(255, 0, 0)}, {1, 0, Rgb(0, 255, 0)}, {0, 1, Rgb(0, 255, 0)}, {1, 1, Rgb(255, 0, 0)}}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap b;
    b.LoadFromDib(c.dib.data(), c.dib.size());
    EXPECT_EQ(b.Width(), c.width);
    // The top-down case stores a height of -1, but the bitmap must report 1.
    EXPECT_EQ(b.Height(), c.height);
    for (const Probe& p : c.probes)
      EXPECT_EQ(GetPixel(b.Canvas().Handle(), p.x, p.y), p.rgb) << p.x << "," << p.y;
  }
}

TEST(TBitmap, TheCardSheetLoadsPixelForPixel) {
  const std::vector<uint8_t> sheet = MakeTestSheet();
  TBitmap b;
  b.LoadFromDib(sheet.data(), sheet.size());
  ASSERT_EQ(b.Width(), 639);
  ASSERT_EQ(b.Height(), 384);
  PaintSurface s(639, 384);
  TCanvas target(s.Dc());
  target.CopyRect(TRect{0, 0, 639, 384}, b.Canvas(), TRect{0, 0, 639, 384});
  // Mismatches are counted, so a bad load gives one failure instead of up to 218112. The loop
  // covers the first 568 columns; the area to their right is sampled by a single pixel.
  int wrong = 0;
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 568; ++x) wrong += s.Pixel(x, y) != TestSheetFacePixel(x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(s.Pixel(600, 10), kTestSheetBackColour);
}

// A memory DC drawing on a DIB section of the given depth.
class DeviceOfDepth {
 public:
  // The zeroed header means uncompressed pixels, and no colour table is filled in, which suits the
  // depths of 24 and 32 used here. The 4 by 4 size differs from every picture tested, so a match
  // that took over the device's size would be noticed.
  explicit DeviceOfDepth(int bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    void* pixels = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    // A new memory DC holds a one-pixel monochrome bitmap; it takes on the wanted depth only once
    // the section is selected into it.
    selection_ = TObjectSelection(dc_.Get(), bitmap_.Get());
  }
  HDC Dc() const { return dc_.Get(); }

 private:
  // The order of these members matters. They are destroyed in reverse, so the selection goes
  // first, then the bitmap, then the DC; GDI does not delete a bitmap properly while a DC still
  // holds it.
  TMemoryDC dc_;
  TBitmapObject bitmap_;
  TObjectSelection selection_{nullptr, nullptr};
};

TEST(TBitmap, MatchingADeviceKeepsEveryPixelInItsFormat) {
  const std::vector<uint8_t> two_colours = {0, 0, 255, 0, 255, 0, 0, 0};
  std::vector<uint8_t> sixteen(64, 0);
  sixteen[4 * 3 + 1] = 255;
  sixteen[4 * 9 + 0] = 255;
  struct MatchCase {
    const char* name;
    std::vector<uint8_t> dib;
    int device_bits;
    std::vector<Probe> probes;
  };
  const std::vector<uint8_t> sheet = MakeTestSheet(18, 8);
  std::vector<Probe> sheet_probes;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) sheet_probes.push_back({x, y, TestSheetFacePixel(x, y)});
  // The 1 bit picture is nine pixels wide, so its last pixel is the top bit of a second byte: 0x80
  // gives blue in the bottom row, 0x00 red in the top row. Likewise the third pixel of the 4 bit
  // row is the high nibble of 0x30, index 3, green.
  const MatchCase cases[] = {
      {"8 bit onto 32", sheet, 32, sheet_probes},
      {"8 bit onto 24", sheet, 24, sheet_probes},
      {"1 bit bottom-up onto 32", PackedDib(9, 2, 1, 0, two_colours, {0x40, 0x80, 0, 0, 0x80, 0x00, 0, 0}), 32,
       {{0, 0, Rgb(0, 0, 255)}, {1, 0, Rgb(255, 0, 0)}, {8, 0, Rgb(255, 0, 0)}, {0, 1, Rgb(255, 0, 0)},
        {1, 1, Rgb(0, 0, 255)}, {8, 1, Rgb(0, 0, 255)}}},
      {"4 bit top-down onto 32", PackedDib(3, -1, 4, 0, sixteen, {0x39, 0x30, 0, 0}), 32,
       {{0, 0, Rgb(0, 255, 0)}, {1, 0, Rgb(0, 0, 255)}, {2, 0, Rgb(0, 255, 0)}}},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap b;
    b.LoadFromDib(c.dib.data(), c.dib.size());
    // Taken before the conversion, so that the size afterwards is compared with that of the loaded
    // picture.
    const int32_t width = b.Width(), height = b.Height();
    const DeviceOfDepth device(c.device_bits);
    b.MatchDevice(device.Dc());
    BITMAP bm = {};
    // GetObjectA returns the number of bytes it wrote; a full structure is required before its
    // depth is read.
    ASSERT_EQ(GetObjectA(b.Handle(), sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmBitsPixel, c.device_bits);
    EXPECT_EQ(b.Width(), width);
    EXPECT_EQ(b.Height(), height);
    for (const Probe& p : c.probes)
      EXPECT_EQ(GetPixel(b.Canvas().Handle(), p.x, p.y), p.rgb) << p.x << "," << p.y;
  }
}

TEST(TBitmap, InvalidDataRaisesAndKeepsThePictureItHad) {
  const std::vector<uint8_t> good = PackedDib(1, 1, 32, 0, {}, {1, 2, 3, 0});
  std::vector<uint8_t> rle = good;
  // Offset 16 of the header is the compression field, and 1 means 8 bit run-length coding, which
  // contradicts the 32 bits per pixel.
  pe::Put32(rle, 16, 1);
  std::vector<uint8_t> cut = good;
  // The picture is a single four-byte pixel, so dropping one byte leaves the pixel data short.
  cut.pop_back();
  const std::vector<std::vector<uint8_t>> bad = {{}, {1, 2, 3}, rle, cut, std::vector<uint8_t>(64, 0xFF)};
  const std::vector<uint8_t> sheet = MakeTestSheet(18, 8);
  // One bitmap goes through all the bad inputs, so each failure must leave the 18 by 8 picture
  // intact for the next round too.
  TBitmap b;
  b.LoadFromDib(sheet.data(), sheet.size());
  for (const std::vector<uint8_t>& data : bad) {
    try {
      b.LoadFromDib(data.data(), data.size());
      ADD_FAILURE() << "accepted " << data.size() << " bytes";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    EXPECT_EQ(b.Width(), 18);
    EXPECT_EQ(b.Height(), 8);
    EXPECT_EQ(GetPixel(b.Canvas().Handle(), 1, 2), TestSheetFacePixel(1, 2));
  }
}

TEST(TBitmap, MissingResourceNamesItInTheError) {
  const SheetModule without(nullptr);
  struct NameCase {
    const char* name;
    std::string message;
  };
  // The second name holds format specifiers, which must appear in the message as they stand. The
  // third is a number carried in a pointer, not a string: it must be printed as 7 and never read
  // as text.
  const NameCase cases[] = {
      {"PACK", "Resource PACK not found"},
      {"%s%n%s", "Resource %s%n%s not found"},
      {MAKEINTRESOURCEA(7), "Resource 7 not found"},
  };
  for (const NameCase& c : cases) {
    TBitmap b;
    try {
      b.LoadFromResourceName(without.Handle(), c.name);
      // Prints the expected message, not the name, because streaming the numeric name would read
      // from address 7.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(b.Width(), 0);
  }
}

TEST(TBitmap, ModuleZeroIsTheProgramItself) {
  TBitmap b;
  // A null module means the running executable, so the test program itself must carry the PACK
  // resource at the full sheet size.
  b.LoadFromResourceName(nullptr, "PACK");
  EXPECT_EQ(b.Width(), 639);
  EXPECT_EQ(b.Height(), 384);
}

TEST(TBitmap, ReleasesItsBitmapAndDcWhenFreed) {
  const std::vector<uint8_t> sheet = MakeTestSheet(18, 8);
  // The log starts before the bitmap exists and outlives it, so it covers both loads and the
  // release at the end of the inner scope.
  GdiLog log;
  {
    TBitmap b;
    b.LoadFromDib(sheet.data(), sheet.size());
    b.LoadFromDib(sheet.data(), sheet.size());  // the first picture goes now
    (void)b.Canvas();
    // One bitmap and one DC are expected; a first picture that was kept would add to the count.
    EXPECT_EQ(log.Alive().size(), 2u);
  }
  EXPECT_TRUE(log.Alive().empty());
  // GetObjectType returns 0 for a handle that is no longer valid, so GDI itself confirms what the
  // log says.
  for (HANDLE h : log.Created()) EXPECT_EQ(GetObjectType(h), 0u);
}

TEST(ColorToRGB, SystemColoursAreLookedUpAndRgbLosesItsTopByte) {
  struct ColourCase {
    TColor color;
    COLORREF rgb;
  };
  // The system colours are compared with GetSysColor at run time, so the test holds under any
  // colour scheme. In 0x12345678 only the top byte 0x12 is dropped.
  const ColourCase cases[] = {
      {clGreen, RGB(0, 128, 0)},
      {clWhite, RGB(255, 255, 255)},
      {0x12345678, 0x00345678},
      {clBtnFace, GetSysColor(COLOR_BTNFACE)},
      {clWindowText, GetSysColor(COLOR_WINDOWTEXT)},
      {clWindow, GetSysColor(COLOR_WINDOW)},
  };
  for (const ColourCase& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

TEST(TCanvas, FillRectUsesTheBrushAsItIsNow) {
  PaintSurface s(10, 10);
  TCanvas canvas(s.Dc());
  canvas.Brush().Color = clGreen;
  canvas.FillRect(TRect{0, 0, 10, 10});
  // The change is made after a fill with the same canvas, so a brush kept from the first call
  // would show as green at (1, 1). The clear fill at the end must paint nothing, which leaves
  // green at (7, 7).
  canvas.Brush().Color = clNavy;
  canvas.FillRect(TRect{0, 0, 5, 5});
  canvas.Brush().Style = bsClear;
  canvas.FillRect(TRect{0, 0, 10, 10});
  EXPECT_EQ(s.Pixel(1, 1), Rgb(0, 0, 128));
  EXPECT_EQ(s.Pixel(7, 7), Rgb(0, 128, 0));
}

TEST(TCanvas, RoundRectDrawsInThePenAndLeavesTheDcsObjects) {
  PaintSurface s(20, 20);
  s.Fill(0xFFFFFF);
  // The DC's own pen and brush are noted before a canvas exists, to be compared by handle at the
  // end.
  const HGDIOBJ pen = GetCurrentObject(s.Dc(), OBJ_PEN);
  const HGDIOBJ brush = GetCurrentObject(s.Dc(), OBJ_BRUSH);
  TCanvas canvas(s.Dc());
  canvas.Brush().Style = bsClear;
  canvas.Pen().Color = clNavy;
  // The outline runs from 2 to 17, since 18 is exclusive. The probes sit halfway along the edges,
  // away from the corners, which are rounded by about three pixels.
  canvas.RoundRect(2, 2, 18, 18, 6, 6);
  EXPECT_EQ(s.Pixel(10, 2), Rgb(0, 0, 128));
  EXPECT_EQ(s.Pixel(17, 10), Rgb(0, 0, 128));
  EXPECT_EQ(s.Pixel(10, 10), Rgb(255, 255, 255));  // clear brush: no fill
  EXPECT_EQ(s.Pixel(18, 10), Rgb(255, 255, 255));  // right edge exclusive
  canvas.Pen().Color = clGreen;
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = clNavy;
  canvas.RoundRect(2, 2, 18, 18, 6, 6);
  EXPECT_EQ(s.Pixel(10, 2), Rgb(0, 128, 0));
  EXPECT_EQ(s.Pixel(10, 10), Rgb(0, 0, 128));
  // Checked while the canvas is still alive, so the DC's objects must be back after drawing and
  // not just after the canvas is destroyed.
  EXPECT_EQ(GetCurrentObject(s.Dc(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(s.Dc(), OBJ_BRUSH), brush);
}

TEST(TCanvas, CopyRectHonoursTheCopyModeAndStretches) {
  const std::vector<uint8_t> sheet = MakeTestSheet(18, 8);
  TBitmap b;
  b.LoadFromDib(sheet.data(), sheet.size());
  struct CopyCase {
    DWORD mode;
    TRect dest;
    int sx, sy;  // sheet pixel expected at dest (4, 4), before the mode
  };
  // The source is 4 by 2. At equal size, dest (4, 4) less the corner (2, 3) is (2, 1). In the 8 by
  // 4 rectangle it is (4, 2) from the corner (0, 2), halved to (2, 1) again.
  const CopyCase cases[] = {
      {SRCCOPY, {2, 3, 4 + 2, 2 + 3}, 2, 1},  // same size: (4,4) <- (2,1)
      {NOTSRCCOPY, {2, 3, 4 + 2, 2 + 3}, 2, 1},
      {SRCCOPY, {0, 2, 8, 6}, 2, 1},  // twice the size: (4,4) <- (2,1)
      {NOTSRCCOPY, {0, 2, 8, 6}, 2, 1},
  };
  for (const CopyCase& c : cases) {
    // A new surface for each case keeps a pixel from an earlier copy from passing for a later one.
    PaintSurface s(10, 10);
    TCanvas canvas(s.Dc());
    canvas.SetCopyMode(c.mode);
    canvas.CopyRect(c.dest, b.Canvas(), TRect{0, 0, 4, 2});
    const uint32_t want = TestSheetFacePixel(c.sx, c.sy);
    // NOTSRCCOPY inverts the colour bits; the mask drops the top byte, which inversion would set
    // but a pixel's colour does not use. Red, 0x0000FF, becomes 0xFFFF00.
    EXPECT_EQ(s.Pixel(4, 4), c.mode == SRCCOPY ? want : (~want & 0xFFFFFF)) << c.mode;
  }
}

}  // namespace
