// The identity of the pack this installer carries. The program start sets
// it before the window exists; everything else only reads it.
#pragma once

#include <string>

extern int PackNumber;
extern std::string PackTitle;
extern std::string PackTitleCyr;

// Owns the identity's storage; releases the names when the program ends.
class MainWindowModule {
 public:
  MainWindowModule() = default;
  MainWindowModule(const MainWindowModule&) = delete;
  MainWindowModule& operator=(const MainWindowModule&) = delete;
  ~MainWindowModule();
};
