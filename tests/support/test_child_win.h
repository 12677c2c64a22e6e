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

// Asked every few tenths of a second while the child runs: whether it has
// made progress since the last call. It may also act on a sign the child
// gives while it runs.
using ChildProgress = std::function<bool()>;

// Runs the tests that gtest_filter selects in a child and waits up to
// limit_ms for it to end, or, when it makes progress, step_limit_ms (if
// given) from its last progress on; a child still running then is ended.
// Only the time spent waiting for the child counts.
// What it prints goes to our output as it comes, each line behind
// "child | ": its summary is not ours, for the reader nor for the Wine
// runner, which takes a passing summary followed by a hang for the
// emulator's.
TestChildRun RunTestsInChild(const std::string& gtest_filter, const ChildEnvironment& environment, DWORD limit_ms,
                             const ChildProgress& progress = nullptr, DWORD step_limit_ms = 0);
