// Times the installer's start: from starting its process to its first idle
// message loop after the first paint (WaitForInputIdle), against the empty
// maximised window program built beside it; and, to show where the
// difference lies, against that window in the themed look and against it
// holding the installer's controls. All alternate, after one start of each
// that is not counted, so all see the same cache.
//   startup_bench [starts]   default 7 of each
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/handles_win.h"
#include "platform/module_path.h"

namespace {

std::string Beside(const char* name) {
  const std::string self = ApplicationExeName();
  return self.substr(0, self.find_last_of('\\') + 1) + name;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct WindowSearch {
  DWORD process_id;
  HWND found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->process_id && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Starts the program, waits for its first idle loop, checks that its window
// is there and painted by then, closes it. The time to the idle loop.
double TimeStart(const std::string& exe) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  LARGE_INTEGER start, idle;
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    throw std::runtime_error("cannot start " + exe);
  const TKernelHandle process(info.hProcess), thread(info.hThread);
  const DWORD waited = WaitForInputIdle(info.hProcess, 120000);
  QueryPerformanceCounter(&idle);

  WindowSearch search{info.dwProcessId, nullptr};
  EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
  const bool painted = search.found && !GetUpdateRect(search.found, nullptr, FALSE);
  if (search.found) PostMessageA(search.found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(info.hProcess, 1);
    throw std::runtime_error(exe + " did not end when its window was closed");
  }
  if (waited != 0) throw std::runtime_error(exe + " never became idle");
  if (!search.found) throw std::runtime_error(exe + " was idle with no window shown");
  if (!painted) throw std::runtime_error(exe + " was idle before its window was painted");
  return Milliseconds(start, idle);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 7;
  // The installer and three windows that hold less and less of it.
  enum { kInstaller, kEmpty, kThemed, kControls, kPrograms };
  const std::string programs[kPrograms] = {Beside(VELMORINE_EXE_NAME), Beside("empty_window.exe"),
                                           Beside("themed_window.exe"), Beside("controls_window.exe")};
  std::vector<double> times[kPrograms];
  // The desktop first: under Wine the first window of a session starts the
  // desktop process, and a start that waits for it went idle before it had
  // painted. Started here, every start finds it, as on a user's machine.
  GetDesktopWindow();
  try {
    for (const std::string& program : programs) TimeStart(program);
    for (int i = 0; i < starts; ++i)
      for (int p = 0; p < kPrograms; ++p) times[p].push_back(TimeStart(programs[p]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startup_bench: %s\n", e.what());
    return 1;
  }
  double ms[kPrograms];
  for (int p = 0; p < kPrograms; ++p) ms[p] = Median(times[p]);
  std::fprintf(stderr, "  start-up: median of %d starts each\n", starts);
  std::printf("start-up to the first idle loop after the first paint vs an empty maximised window: "
              "ratio %.2f (%.1f ms vs %.1f ms)\n",
              ms[kInstaller] / ms[kEmpty], ms[kInstaller], ms[kEmpty]);
  // Where the difference lies: the themed look the manifest asks for, the
  // controls the window holds, and the rest, which is the installer's own.
  const struct {
    const char* what;
    int ours, baseline;
  } steps[] = {
      {"  the empty window in the themed look vs the empty window", kThemed, kEmpty},
      {"  the empty window with the installer's controls, themed, vs the empty window", kControls, kEmpty},
      {"  start-up vs the empty window with the installer's controls", kInstaller, kControls},
  };
  for (const auto& step : steps)
    std::printf("%s: ratio %.2f (%.1f ms vs %.1f ms)\n", step.what, ms[step.ours] / ms[step.baseline], ms[step.ours],
                ms[step.baseline]);
  return 0;
}
