// Message boxes for tests: found, read, answered, and waited for until they
// are gone, so a test never waits for a person and never sees a box twice.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Under Wine through an emulator a box takes seconds to come and to go.
// A test that expects no box passes a shorter wait.
constexpr DWORD kBoxTimeout = 60000;

struct SeenBox {
  bool shown = false;
  bool closed = false;  // gone once answered
  std::string caption;
  std::string text;
};

// Runs on the open box, once read, before it is answered: to read more of
// it, or to hold it open until the test is ready.
using WhileBoxOpen = std::function<void(HWND box, const SeenBox& seen)>;

// Waits up to timeout_ms for a box (a dialog-class window) of the process
// whose caption matches (empty: any), reads it, presses the button and waits
// until it is gone.
SeenBox AnswerBox(DWORD process_id, int button = IDOK, DWORD timeout_ms = kBoxTimeout,
                  const std::string& caption = "", const WhileBoxOpen& while_open = nullptr);

// The MB_ flags a box of this process shows, as read back from it: its
// buttons (MB_OK, MB_YESNO, ...) and its stock icon (MB_ICONERROR, ...).
// Another process's icon cannot be compared, so only ours.
UINT ShownBoxFlags(HWND box);

// How the boxes of one caption are answered.
struct BoxReply {
  std::string caption;
  int button;
};

// Answers every box of the process that a reply names, as often as one
// comes, until done() holds; false when it still does not after timeout_ms.
// For what a script leaves open: a box inside a dialog's own modal loop is
// answered like any other. The caption of each box answered is added to
// answered, when given: what a script that passed left open, it should not
// have.
bool AnswerBoxesUntil(DWORD process_id, const std::vector<BoxReply>& replies, const std::function<bool()>& done,
                      DWORD timeout_ms = kBoxTimeout, std::vector<std::string>* answered = nullptr);

// Waits until the window is closed or hidden; false when it is still there.
bool WaitUntilGone(HWND window, DWORD timeout_ms = kBoxTimeout);

// Runs call on this thread while a second thread answers the box it shows.
SeenBox ShowAndAnswer(const std::function<void()>& call, int button = IDOK, DWORD timeout_ms = kBoxTimeout,
                      const WhileBoxOpen& while_open = nullptr);

// Answers with OK every box this process shows while it lives, and records
// them.
class BoxWatcher {
 public:
  explicit BoxWatcher(WhileBoxOpen while_open = nullptr);
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;
  ~BoxWatcher();

  // Boxes answered so far, oldest first. A modal box is recorded before its
  // call returns, so the boxes of a finished call are all here.
  std::vector<SeenBox> Boxes() const;
  std::vector<std::string> Texts() const;
  // Forgets the boxes seen so far; a watcher kept across tests starts each
  // test afresh.
  void Clear();

 private:
  void Run();

  WhileBoxOpen while_open_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenBox> boxes_;
  std::thread thread_;
};
