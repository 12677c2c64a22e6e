// Test helpers for driving real windows and boxes under Wine.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handles_win.h"

// Finds a visible dialog-class window ("#32770") of the given process whose
// caption matches (empty: any caption); waits up to timeout_ms.
HWND WaitForDialog(DWORD process_id, const std::string& caption, DWORD timeout_ms);
// All texts of a box's static controls, joined with "\n".
std::string DialogText(HWND dialog);
std::string WindowText(HWND hwnd);
// Presses a dialog button by its id (IDOK, IDYES, ...).
void PressDialogButton(HWND dialog, int id);

// A process started from an executable path; killed if still running at the end.
class ChildProcess {
 public:
  explicit ChildProcess(const std::string& exe, const std::string& args = "");
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();
  bool Started() const { return static_cast<bool>(process_); }
  DWORD Id() const { return id_; }
  // Top-level visible window of the process with that caption.
  HWND WaitForWindow(const std::string& caption, DWORD timeout_ms) const;
  // Exit code, or STILL_ACTIVE when it did not end in time.
  DWORD WaitForExit(DWORD timeout_ms);

 private:
  TKernelHandle process_, thread_;
  DWORD id_ = 0;
};

// Finds a child window by class name and text, at any depth.
HWND FindDescendant(HWND parent, const char* cls, const std::string& text);
