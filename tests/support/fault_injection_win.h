// Counts the file and registry calls the program makes, and makes one of
// them fail or ends the process right there, by patching the program's own
// import table: the shipped executable carries none of it. Only calls from
// the thread that armed it count, and only while it is armed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/import_patch_win.h"

// What happens at the chosen call.
enum class Fault {
  None,   // only count
  Fail,   // the call fails with the error the system gives for it in life
  Crash,  // the process is ended (TerminateProcess) before the call is made
  // A write the device acknowledges in full and does not keep, as a failing
  // stick or a share can; other calls fail as with Fail.
  LoseWrite,
};

// The exit code of a process the injector ended.
constexpr DWORD kInjectedCrashExitCode = 0xDEADC0DE;

struct CountedCall {
  std::string function;  // "WriteFile", "RegSetValueExA", ...
  std::string subject;   // the file, key or value name when the call has one
};

class FaultInjector {
 public:
  FaultInjector();
  FaultInjector(const FaultInjector&) = delete;
  FaultInjector& operator=(const FaultInjector&) = delete;
  ~FaultInjector();  // restores the import table

  // Starts counting from zero on this thread; call `at` (from 1) gets the
  // fault. With Fault::None nothing is disturbed.
  void Arm(Fault fault = Fault::None, int at = 0);
  void Disarm();

  int Count() const { return static_cast<int>(calls_.size()); }
  const std::vector<CountedCall>& Calls() const { return calls_; }
  // Whether the chosen call was reached and failed.
  bool Fired() const { return fired_; }
  Fault Kind() const { return fault_; }
  // The error the chosen call failed with, from the system's own table.
  DWORD InjectedError() const { return injected_error_; }

  // While armed, the program's own file name as the system reports it is
  // this path instead: the install then copies that file.
  void SetExeStandIn(const std::string& path) { exe_stand_in_ = path; }
  const std::string& ExeStandIn() const { return exe_stand_in_; }

  // For the hooks: counts the call and tells whether it is to fail with
  // `error`. Never returns for a crash.
  bool Intercept(const char* function, std::string subject, DWORD error);
  bool Armed() const;

 private:
  void HookAll();

  ImportPatches patches_;
  std::vector<CountedCall> calls_;
  DWORD thread_ = 0;
  Fault fault_ = Fault::None;
  int at_ = 0;
  bool fired_ = false;
  DWORD injected_error_ = 0;
  std::string exe_stand_in_;
};
