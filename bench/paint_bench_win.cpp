// Times the deck preview's paint of a 1920x1080 box into a memory DC and
// compares it with one copy of a prepared 1920x1080 picture in the same run.
//   paint_bench [paints]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/graphics_win.h"
#include "ui/deck_preview_win.h"
#include "ui/gradient_win.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A screen-compatible picture in its own memory DC, as a window's back buffer.
class Picture {
 public:
  explicit Picture(HDC screen)
      : bitmap_(CreateCompatibleBitmap(screen, kWidth, kHeight)),
        dc_(screen),
        selection_(dc_.Get(), bitmap_.Get()) {}
  HDC Dc() const { return dc_.Get(); }

 private:
  TBitmapObject bitmap_;
  TMemoryDC dc_;
  TObjectSelection selection_;
};

class Stopwatch {
 public:
  Stopwatch() {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
  }
  double Milliseconds() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) /
           static_cast<double>(frequency_.QuadPart);
  }

 private:
  LARGE_INTEGER frequency_, start_;
};

template <class F>
double MillisecondsEach(int times, F&& f) {
  const Stopwatch watch;
  for (int i = 0; i < times; ++i) f();
  GdiFlush();
  return watch.Milliseconds() / times;
}

}  // namespace

int main(int argc, char** argv) {
  const int paints = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 40;
  const HDC screen = GetDC(nullptr);
  Picture target(screen);
  Picture prepared(screen);
  const TRect box{0, 0, kWidth, kHeight};

  auto paint = [&] {
    TCanvas canvas(target.Dc());
    canvas.Brush().Color = clGreen;
    PaintDeckPreview(canvas, box);
  };
  {
    TCanvas canvas(prepared.Dc());
    canvas.Brush().Color = clGreen;
    PaintDeckPreview(canvas, box);
  }
  paint();  // warm up

  const double paint_ms = MillisecondsEach(paints, paint);
  const double blit_ms = MillisecondsEach(paints * 5, [&] {
    BitBlt(target.Dc(), 0, 0, kWidth, kHeight, prepared.Dc(), 0, 0, SRCCOPY);
  });
  // Where the time goes.
  const double gradient_ms = MillisecondsEach(paints, [&] {
    FillCornerGradient(target.Dc(), box, clWhite, clGreen);
  });
  const double load_ms = MillisecondsEach(paints, [] {
    TBitmap sheet;
    sheet.LoadFromResourceName(nullptr, "PACK");
    (void)sheet.Canvas();
  });

  std::printf("paint of %dx%d: %.3f ms (mean of %d)\n", kWidth, kHeight, paint_ms, paints);
  std::printf("  gradient %.3f ms, sheet load %.3f ms\n", gradient_ms, load_ms);
  std::printf("one BitBlt of a prepared %dx%d picture: %.3f ms\n", kWidth, kHeight, blit_ms);
  std::printf("ratio paint / BitBlt: %.1f\n", paint_ms / blit_ms);
  ReleaseDC(nullptr, screen);
  return 0;
}
