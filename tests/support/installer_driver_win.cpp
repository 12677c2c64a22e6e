/*
 * Drives an installer running as a child process through window messages. WaitForWindow has to
 * succeed first, because it fills the window, edit and button handles the other calls send to. A
 * press returns at once, so the caller can go on to AnswerBox and close the box it raises.
 */
#include "tests/support/installer_driver_win.h"

namespace {

// Returning FALSE ends the enumeration at the first Edit control. When there is none, the handle
// behind lp stays null and WaitForWindow reports failure.
BOOL CALLBACK FindEditProc(HWND hwnd, LPARAM lp) {
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  if (lstrcmpiA(cls, "Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(lp) = hwnd;
  return FALSE;
}

}  // namespace

InstallerDriver::InstallerDriver(const std::string& exe, const std::string& title) : process_(exe), title_(title) {}

bool InstallerDriver::WaitForWindow() {
  if (!process_.Started()) return false;
  window_ = process_.WaitForWindow(title_, kInstallerStartTimeout);
  if (!window_) return false;
  EnumChildWindows(window_, FindEditProc, reinterpret_cast<LPARAM>(&directory_));
  install_ = FindDescendant(window_, "Button", "Install pack");
  if (!install_) install_ = FindDescendant(window_, "Button", "Reinstall pack");
  return directory_ && install_;
}

std::string InstallerDriver::DirectoryText() const { return WindowText(directory_); }

void InstallerDriver::SetDirectoryText(const std::string& text) {
  // The system carries the text across to the other process.
  SendMessageTimeoutA(directory_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 10000,
                      nullptr);
}

std::string InstallerDriver::InstallCaption() const { return WindowText(install_); }

// Posted, not sent: a sent click would come back only after the handler, which may be waiting on a
// modal box.
void InstallerDriver::PressInstall() { PostMessageA(install_, BM_CLICK, 0, 0); }

SeenBox InstallerDriver::AnswerBox(DWORD timeout_ms) { return ::AnswerBox(process_.Id(), IDOK, timeout_ms); }

bool InstallerDriver::WindowOpen() { return IsWindow(window_) && process_.WaitForExit(0) == STILL_ACTIVE; }

DWORD InstallerDriver::CloseWindow() {
  PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  return process_.WaitForExit(kBoxTimeout);
}
