// The real installer in a process of its own, driven from outside the way a
// person would: read the window, press its buttons, read and close its boxes.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/box_answerer_win.h"
#include "tests/support/wine_support_win.h"

// Under Wine through an emulator every start takes seconds.
constexpr DWORD kInstallerStartTimeout = 120000;

class InstallerDriver {
 public:
  // title: the pack's title, which the window carries as its caption.
  InstallerDriver(const std::string& exe, const std::string& title);
  InstallerDriver(const InstallerDriver&) = delete;
  InstallerDriver& operator=(const InstallerDriver&) = delete;

  // Waits for the window titled as the pack and finds its controls.
  bool WaitForWindow();
  HWND Window() const { return window_; }

  // The directory field's text. The field is read-only for the user; the
  // test sets it as Browse would.
  std::string DirectoryText() const;
  void SetDirectoryText(const std::string& text);
  // "Install pack" or "Reinstall pack".
  std::string InstallCaption() const;
  void PressInstall();

  // The next box the installer shows, closed with OK once read; not shown
  // when none came within the timeout.
  SeenBox AnswerBox(DWORD timeout_ms = kBoxTimeout);
  // The window is still there and its process still runs.
  bool WindowOpen();
  // Closes the window as the close button does; the exit code.
  DWORD CloseWindow();
  DWORD WaitForExit(DWORD timeout_ms = kBoxTimeout) { return process_.WaitForExit(timeout_ms); }

 private:
  ChildProcess process_;
  std::string title_;
  HWND window_ = nullptr;
  HWND directory_ = nullptr;
  HWND install_ = nullptr;
};
