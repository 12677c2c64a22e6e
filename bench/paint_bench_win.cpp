// Times the deck preview's full paint of a box into a memory DC and compares
// it with one copy of a prepared picture of the same size, in the same run,
// at 1920x1080 and 3840x2160. The paint is the window's: the card sheet is
// loaded by the first paint and kept, as the window keeps it; every paint
// composes the whole picture. Paints and copies alternate in short rounds and
// the medians are compared, so a burst of load elsewhere on the machine
// falls on both alike. One ratio line a size on stdout; where the paint's
// time goes on stderr.
//   paint_bench [paints]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/graphics_win.h"
#include "platform/handles_win.h"
#include "ui/deck_preview_win.h"
#include "ui/gradient_win.h"

namespace {

// A screen-compatible picture in its own memory DC, as a window's back buffer.
class Picture {
 public:
  Picture(HDC screen, int width, int height)
      : bitmap_(CreateCompatibleBitmap(screen, width, height)),
        dc_(screen),
        selection_(dc_.Get(), bitmap_.Get()) {}
  HDC Dc() const { return dc_.Get(); }
  bool Made() const { return static_cast<bool>(bitmap_) && static_cast<bool>(dc_) && static_cast<bool>(selection_); }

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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr int kPerRound = 4;

void Measure(HDC screen, int width, int height, int paints) {
  Picture target(screen, width, height);
  Picture prepared(screen, width, height);
  if (!target.Made() || !prepared.Made()) {
    // Wine under a user-mode emulator leaves a process about 100 MB of
    // address space; two 4K pictures take 66 MB of it.
    std::printf("deck preview paint %dx%d: not measured: this process cannot make two pictures of that size\n",
                width, height);
    return;
  }
  const TRect box{0, 0, width, height};
  TDeckSheet sheet;

  auto paint = [&] {
    TCanvas canvas(target.Dc());
    canvas.Brush().Color = clGreen;
    PaintDeckPreview(canvas, box, sheet);
  };
  {
    TCanvas canvas(prepared.Dc());
    canvas.Brush().Color = clGreen;
    PaintDeckPreview(canvas, box);
  }
  paint();  // warm up; loads the sheet

  const auto copy = [&] { BitBlt(target.Dc(), 0, 0, width, height, prepared.Dc(), 0, 0, SRCCOPY); };
  copy();
  std::vector<double> paint_rounds, copy_rounds;
  for (int done = 0; done < paints; done += kPerRound) {
    paint_rounds.push_back(MillisecondsEach(kPerRound, paint));
    copy_rounds.push_back(MillisecondsEach(kPerRound, copy));
  }
  const double paint_ms = Median(paint_rounds), blit_ms = Median(copy_rounds);
  // Where the time goes.
  const double gradient_ms = MillisecondsEach(paints, [&] {
    TCanvas canvas(target.Dc());
    canvas.Brush().Color = clGreen;
    FillCornerGradient(target.Dc(), box, clWhite, clGreen, canvas.BrushHandle());
  });
  const double strips_ms = MillisecondsEach(paints, [&] {
    FillCornerGradient(target.Dc(), box, clWhite, clGreen);
  });
  const double load_ms = MillisecondsEach(paints, [&] {
    TDeckSheet once;
    (void)once.For(target.Dc()).Canvas();
  });

  std::printf("deck preview paint %dx%d vs one copy of a prepared picture: ratio %.2f (%.3f ms vs %.3f ms)\n",
              width, height, paint_ms / blit_ms, paint_ms, blit_ms);
  std::fprintf(stderr,
               "  paint %dx%d, medians of %d rounds of %d, means of %d: gradient %.3f ms (strip by strip %.3f ms), "
               "cards %.3f ms; sheet load, once a window, %.3f ms\n",
               width, height, static_cast<int>(paint_rounds.size()), kPerRound, paints, gradient_ms, strips_ms,
               paint_ms - gradient_ms, load_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int paints = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 40;
  const TWindowDC screen;
  Measure(screen.Get(), 1920, 1080, paints);
  Measure(screen.Get(), 3840, 2160, paints / 2 > 0 ? paints / 2 : 1);
  return 0;
}
