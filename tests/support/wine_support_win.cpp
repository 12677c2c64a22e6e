/*
 * Finds, reads and presses windows of another process, and runs such a process for a test. The
 * searches pass a struct on the caller's stack through an enumeration callback, which writes its
 * answer there and returns FALSE to stop at the first match. Top-level windows are polled for
 * until a time limit, while child windows are looked up once. Text is read by a message with its
 * own time limit, so a hung window cannot block the test for ever.
 */
#include "tests/support/wine_support_win.h"

#include "tests/support/wait_win.h"

namespace {

// A visible top-level window of a process, by class (nullptr: any) and
// caption (empty: any).
struct WindowSearch {
  DWORD process_id;
  const char* cls;
  const std::string* caption;
  HWND found;
};

BOOL CALLBACK FindTopWindowProc(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<WindowSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->process_id || !IsWindowVisible(hwnd)) return TRUE;
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  if (search->cls && lstrcmpiA(cls, search->cls) != 0) return TRUE;
  // Reading the caption sends a message and may wait 5 s, so the cheaper tests come first.
  if (!search->caption->empty() && WindowText(hwnd) != *search->caption) return TRUE;
  search->found = hwnd;
  return FALSE;
}

HWND WaitForTopWindow(DWORD process_id, const char* cls, const std::string& caption, DWORD timeout_ms,
                      HANDLE process) {
  HWND found = nullptr;
  (void)WaitUntil(
      [&] {
        WindowSearch search{process_id, cls, &caption, nullptr};
        EnumWindows(FindTopWindowProc, reinterpret_cast<LPARAM>(&search));
        found = search.found;
        // A process that has ended can show no window, so the wait then stops early with null.
        return found || (process && WaitForSingleObject(process, 0) != WAIT_TIMEOUT);
      },
      timeout_ms, "the window \"" + caption + "\"", 50);
  return found;
}

BOOL CALLBACK CollectStatics(HWND hwnd, LPARAM lp) {
  auto* out = reinterpret_cast<std::string*>(lp);
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  if (lstrcmpiA(cls, "Static") == 0) {
    std::string text = WindowText(hwnd);
    if (!text.empty()) {
      if (!out->empty()) *out += "\n";
      *out += text;
    }
  }
  return TRUE;
}

struct DescendantSearch {
  const char* cls;
  const std::string* text;
  HWND found;
};

BOOL CALLBACK FindDescendantProc(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<DescendantSearch*>(lp);
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  if (lstrcmpiA(cls, search->cls) == 0 && WindowText(hwnd) == *search->text) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::string WindowText(HWND hwnd) {
  // Zeroed, so a read that fails leaves an empty string; longer text is cut to 4095 bytes.
  char buffer[4096] = {};
  // WM_GETTEXT works across processes for every window class.
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                      nullptr);
  return buffer;
}

HWND WaitForDialog(DWORD process_id, const std::string& caption, DWORD timeout_ms) {
  return WaitForTopWindow(process_id, "#32770", caption, timeout_ms, nullptr);
}

std::string DialogText(HWND dialog) {
  std::string text;
  EnumChildWindows(dialog, CollectStatics, reinterpret_cast<LPARAM>(&text));
  return text;
}

void PressDialogButton(HWND dialog, int id) {
  // Posted, not sent: the call returns before the dialog acts, so a handler that opens another box
  // does not block the test.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HWND FindDescendant(HWND parent, const char* cls, const std::string& text) {
  DescendantSearch search{cls, &text, nullptr};
  EnumChildWindows(parent, FindDescendantProc, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

ChildProcess::ChildProcess(const std::string& exe, const std::string& args) {
  // The path is quoted so that spaces in it do not split it into arguments.
  std::string command = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info)) return;
  process_.Reset(info.hProcess);
  thread_.Reset(info.hThread);
  id_ = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (!process_) return;
  if (WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.Get(), 1);
    // TerminateProcess only starts the end; this gives the process time to be gone before its
    // handle closes.
    WaitForSingleObject(process_.Get(), 5000);
  }
}

HWND ChildProcess::WaitForWindow(const std::string& caption, DWORD timeout_ms) const {
  return WaitForTopWindow(id_, nullptr, caption, timeout_ms, process_.Get());
}

DWORD ChildProcess::WaitForExit(DWORD timeout_ms) {
  // The wait, not the code, tells whether it ended: a process that exits with 259 also yields
  // STILL_ACTIVE.
  if (WaitForSingleObject(process_.Get(), timeout_ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.Get(), &code);
  return code;
}
