// This test program started again as a child that runs only some of its
// tests: a fresh process, one that sees a setting made after we started, or
// whose crash must not end ours.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TestChildRun {
  bool started = false;
  bool ended = false;  // false: it was stopped at the time limit
  DWORD exit_code = STILL_ACTIVE;
  // From the child's own summary: a child that selected no test, or whose
  // tests skipped themselves, also ends with 0.
  int tests_passed = 0;
  int tests_skipped = 0;
};

// Variables the child finds in its environment, and we do not.
using ChildEnvironment = std::vector<std::pair<std::string, std::string>>;

// Runs the tests that gtest_filter selects in a child and waits up to
// limit_ms for it to end; a child still running then is ended. What it
// prints goes to our output as it comes, each line behind "child | ": its
// summary is not ours, for the reader nor for the Wine runner, which takes
// a passing summary followed by a hang for the emulator's. while_waiting, if given, is called
// every few tenths of a second until the child ends: to act on a sign it
// gives while it runs.
TestChildRun RunTestsInChild(const std::string& gtest_filter, const ChildEnvironment& environment, DWORD limit_ms,
                             const std::function<void()>& while_waiting = nullptr);
