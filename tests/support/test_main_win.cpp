// The Wine tests' main.
//
// The first time a thread uses one of gtest's per-thread values (a scoped
// trace, a failure), gtest starts a thread that waits for that thread's end,
// created suspended and then resumed. Under the emulated Wine a thread that
// starts while others are busy (a box watcher polling, the desktop process
// starting) now and then starts at a wrong address or corrupts the process:
// a breakpoint at DbgBreakPoint in the new thread, a stuck SendMessageTimeout,
// "stack smashing detected" from Wine's own libraries. Made here, before any
// test starts a thread or a window, gtest's thread starts in a quiet process.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  // Out at once: a run that hangs before its first test shows it got here.
  std::printf("Running main() from %s\n", __FILE__);
  std::fflush(stdout);
  testing::InitGoogleTest(&argc, argv);
  { testing::ScopedTrace early(__FILE__, __LINE__, "gtest's watcher for the main thread"); }
  return RUN_ALL_TESTS();
}
