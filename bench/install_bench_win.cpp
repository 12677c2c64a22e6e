// Times the install's file work (copy to a temporary file, check, replace)
// against the system's own CopyFileA of the same executable into the same
// directory, alternating the two so both see the same cache and disk.
//   install_bench [iterations] [source]   defaults: 200, this program
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "install/pack_file_win.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <class F>
double Time(F&& f) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  f();
  QueryPerformanceCounter(&end);
  return Seconds(start, end);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string OwnPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof(path));
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const std::string source = argc > 2 ? argv[2] : OwnPath();

  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof(temp), temp);
  const std::string dir = std::string(temp) + "install-bench-" + std::to_string(GetCurrentProcessId());
  if (!CreateDirectoryA(dir.c_str(), nullptr)) {
    std::fprintf(stderr, "cannot create %s\n", dir.c_str());
    return 1;
  }
  const std::string pack_path = dir + "\\Velmorine.zpk";
  const std::string copy_path = dir + "\\CopyFileA.zpk";

  std::vector<double> ours, system;
  int status = 0;
  try {
    // One round of each first, so neither pays for a cold cache.
    WritePackFile(source, pack_path);
    CopyFileA(source.c_str(), copy_path.c_str(), FALSE);
    for (int i = 0; i < iterations; ++i) {
      ours.push_back(Time([&] { WritePackFile(source, pack_path); }));
      system.push_back(Time([&] {
        if (!CopyFileA(source.c_str(), copy_path.c_str(), FALSE)) throw std::runtime_error("CopyFileA failed");
      }));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "failed: %s\n", e.what());
    status = 1;
  }
  DeleteFileA(pack_path.c_str());
  DeleteFileA(copy_path.c_str());
  RemoveDirectoryA(dir.c_str());
  if (status) return status;

  WIN32_FILE_ATTRIBUTE_DATA info = {};
  GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &info);
  const double ours_ms = Median(ours) * 1000, system_ms = Median(system) * 1000;
  std::printf("source: %s (%lu bytes), %d iterations each\n", source.c_str(), info.nFileSizeLow, iterations);
  std::printf("install file work (temporary copy, check, replace): median %.3f ms\n", ours_ms);
  std::printf("CopyFileA:                                          median %.3f ms\n", system_ms);
  std::printf("ratio: %.2f\n", ours_ms / system_ms);
  return 0;
}
