// Times loading a dictionary page of 20,000 lines against one of 2,000, both
// through the system's profile reader: a load in time linear in the
// section's size shows a ratio near 10.
//   dictionary_bench [rounds]   default: 5
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "text/dictionary.h"

namespace {

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
}

// Message templates with their translations, every key different.
std::string DictionaryText(int lines) {
  std::string text = "[Common]\r\n";
  for (int i = 0; i < lines; ++i)
    text += "Message template " + std::to_string(i) + " for %=Translation number " + std::to_string(i) + " of %\r\n";
  return text;
}

// Milliseconds to load the page "Common" from the file, the median of rounds.
double LoadMs(const std::string& path, int rounds) {
  std::vector<double> times;
  TDictionary dict;
  TDictPage* page = dict.GetPage("Common");
  dict.SetDictFileName(path);
  for (int i = 0; i < rounds; ++i) {
    page->ResetPage();
    const double start = Now();
    page->EnsureLoaded();
    times.push_back((Now() - start) * 1000);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof(temp), temp);
  const std::string base = std::string(temp) + "dictionary-bench-" + std::to_string(GetCurrentProcessId());
  const int sizes[] = {2000, 20000};
  double ms[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::string path = base + "-" + std::to_string(sizes[i]) + ".dic";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << DictionaryText(sizes[i]);
    LoadMs(path, 1);  // the file is in the cache for both
    ms[i] = LoadMs(path, rounds);
    DeleteFileA(path.c_str());
  }
  std::printf("dictionary page load of 20000 lines vs 2000 lines: ratio %.2f (%.3f ms vs %.3f ms)\n", ms[1] / ms[0],
              ms[1], ms[0]);
  return 0;
}
