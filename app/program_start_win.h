// The program start: modules up in a fixed order, the pack's identity, the
// window and its message loop; modules down in the reverse order.
#pragma once

// The pack this installer carries, as the program start sets it.
struct ThisPack {
  int number;
  const char* title;
  const char* title_cyr;
};

// The exit code of a start that failed: the user has seen why in a box.
constexpr int kStartFailedExitCode = 1;

// Runs the installer to its end and returns the exit code: 0, or
// kStartFailedExitCode when an error escaped the start or the loop.
int RunInstaller(const ThisPack& pack);
