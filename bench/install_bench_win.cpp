// Times the install's file work (copy to a temporary file, check, replace)
// against the system's own CopyFileA of the same executable into the same
// directory, once followed by a flush of the copy to disk (the durable copy
// a careful installer must at least do) and once plain; the three alternate
// so all see the same cache and disk.
//   install_bench [iterations] [source]
//   defaults: 100, the installer beside this program (else this program)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "install/pack_file_win.h"
#include "platform/handles_win.h"
#include "platform/module_path.h"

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

std::string DefaultSource() {
  const std::string own = ApplicationExeName();
  const std::string installer = own.substr(0, own.find_last_of('\\') + 1) + VELMORINE_EXE_NAME;
  return GetFileAttributesA(installer.c_str()) != INVALID_FILE_ATTRIBUTES ? installer : own;
}

void PlainCopy(const std::string& source, const std::string& copy) {
  if (!CopyFileA(source.c_str(), copy.c_str(), FALSE)) throw std::runtime_error("CopyFileA failed");
}

void CopyAndFlush(const std::string& source, const std::string& copy) {
  PlainCopy(source, copy);
  const TFileHandle file(
      CreateFileA(copy.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw std::runtime_error("cannot open the copy");
  if (!FlushFileBuffers(file.Get())) throw std::runtime_error("FlushFileBuffers failed");
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const std::string source = argc > 2 ? argv[2] : DefaultSource();

  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof(temp), temp);
  const std::string dir = std::string(temp) + "install-bench-" + std::to_string(GetCurrentProcessId());
  if (!CreateDirectoryA(dir.c_str(), nullptr)) {
    std::fprintf(stderr, "cannot create %s\n", dir.c_str());
    return 1;
  }
  const std::string pack_path = dir + "\\Velmorine.zpk";
  const std::string copy_path = dir + "\\CopyFileA.zpk";
  const std::string flushed_path = dir + "\\Flushed.zpk";

  std::vector<double> ours, flushed, plain;
  int status = 0;
  try {
    // One round of each first, so none pays for a cold cache.
    WritePackFile(source, pack_path);
    CopyAndFlush(source, flushed_path);
    PlainCopy(source, copy_path);
    for (int i = 0; i < iterations; ++i) {
      ours.push_back(Time([&] { WritePackFile(source, pack_path); }));
      flushed.push_back(Time([&] { CopyAndFlush(source, flushed_path); }));
      plain.push_back(Time([&] { PlainCopy(source, copy_path); }));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "failed: %s\n", e.what());
    status = 1;
  }
  DeleteFileA(pack_path.c_str());
  DeleteFileA(copy_path.c_str());
  DeleteFileA(flushed_path.c_str());
  RemoveDirectoryA(dir.c_str());
  if (status) return status;

  WIN32_FILE_ATTRIBUTE_DATA info = {};
  GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &info);
  const double ours_ms = Median(ours) * 1000, flushed_ms = Median(flushed) * 1000, plain_ms = Median(plain) * 1000;
  std::fprintf(stderr, "  install file work: %s (%lu bytes), median of %d\n", source.c_str(), info.nFileSizeLow,
               iterations);
  std::printf("install file work vs CopyFileA and a flush of the copy: ratio %.2f (%.3f ms vs %.3f ms)\n",
              ours_ms / flushed_ms, ours_ms, flushed_ms);
  std::printf("install file work vs plain CopyFileA: ratio %.2f (%.3f ms vs %.3f ms)\n", ours_ms / plain_ms, ours_ms,
              plain_ms);
  return 0;
}
