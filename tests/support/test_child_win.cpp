#include "tests/support/test_child_win.h"

#include <cstdio>
#include <cstdlib>

#include "platform/handles_win.h"
#include "platform/module_path.h"

namespace {

// The child's output, line by line: each one goes to ours behind a mark,
// and its summary's counts are kept.
class ChildOutput {
 public:
  explicit ChildOutput(TestChildRun& run) : run_(run) {}

  // Moves what the pipe holds to our output; a line's start waits for its
  // end unless the child has ended.
  void Drain(HANDLE pipe, bool ended) {
    char chunk[4096];
    DWORD avail = 0, got = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &avail, nullptr) && avail > 0 &&
           ReadFile(pipe, chunk, sizeof(chunk), &got, nullptr) && got > 0) {
      pending_.append(chunk, got);
      for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
        Line(pending_.substr(0, end));
    }
    if (ended && !pending_.empty()) {
      Line(pending_);
      pending_.clear();
    }
    fflush(stdout);
  }

 private:
  void Line(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::printf("child | %s\n", line.c_str());
    Count(line, "[  PASSED  ] ", run_.tests_passed);
    Count(line, "[  SKIPPED ] ", run_.tests_skipped);
  }
  // gtest's summary line, "[  PASSED  ] 3 tests.": its number.
  static void Count(const std::string& line, const char* mark, int& count) {
    const std::string prefix = mark;
    if (line.compare(0, prefix.size(), prefix) != 0) return;
    char* end = nullptr;
    const long n = std::strtol(line.c_str() + prefix.size(), &end, 10);
    if (end != line.c_str() + prefix.size() && std::string(end).compare(0, 5, " test") == 0) count = static_cast<int>(n);
  }

  TestChildRun& run_;
  std::string pending_;
};

// Our environment holds the variables while it lives: a child started
// meanwhile inherits them.
class InheritedEnvironment {
 public:
  explicit InheritedEnvironment(const ChildEnvironment& environment) : environment_(environment) {
    for (const auto& [name, value] : environment_) SetEnvironmentVariableA(name.c_str(), value.c_str());
  }
  InheritedEnvironment(const InheritedEnvironment&) = delete;
  InheritedEnvironment& operator=(const InheritedEnvironment&) = delete;
  ~InheritedEnvironment() {
    for (const auto& variable : environment_) SetEnvironmentVariableA(variable.first.c_str(), nullptr);
  }

 private:
  const ChildEnvironment& environment_;
};

}  // namespace

TestChildRun RunTestsInChild(const std::string& gtest_filter, const ChildEnvironment& environment, DWORD limit_ms,
                             const ChildProgress& progress, DWORD step_limit_ms) {
  TestChildRun run;
  const std::string self = ApplicationExeName();
  if (self.empty()) return run;
  std::string command = "\"" + self + "\" --gtest_filter=" + gtest_filter;
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return run;
  const TKernelHandle output(read_end);
  TKernelHandle child_output(write_end);
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = write_end;
  PROCESS_INFORMATION pi = {};
  {
    const InheritedEnvironment variables(environment);
    // No console of its own: its output goes to the pipe, and a child cut
    // short must leave nothing behind in the session.
    run.started =
        CreateProcessA(self.c_str(), &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
  }
  // Only the child writes now: its end closes the pipe.
  child_output.Reset();
  if (!run.started) return run;
  const TKernelHandle process(pi.hProcess), thread(pi.hThread);
  ChildOutput lines(run);
  // The time counted is the time spent waiting for the child: a parent
  // slowed by a busy machine does not cut the child short.
  constexpr DWORD kPollMs = 100;
  DWORD waited = 0, limit = limit_ms;
  for (;;) {
    if (progress && progress()) {
      waited = 0;
      if (step_limit_ms) limit = step_limit_ms;
    }
    run.ended = WaitForSingleObject(process.Get(), kPollMs) == WAIT_OBJECT_0;
    lines.Drain(output.Get(), run.ended);
    if (run.ended) {
      GetExitCodeProcess(process.Get(), &run.exit_code);
      return run;
    }
    if ((waited += kPollMs) > limit) {
      TerminateProcess(process.Get(), 1);
      WaitForSingleObject(process.Get(), 10000);
      lines.Drain(output.Get(), true);
      return run;
    }
  }
}
