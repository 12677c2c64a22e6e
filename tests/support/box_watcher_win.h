// Finds the message boxes this process shows, records their caption and
// text, and presses OK, so a test never waits for a person.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenBox {
  std::string caption;
  std::string text;
};

class BoxWatcher {
 public:
  BoxWatcher();
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;
  ~BoxWatcher();

  // Boxes closed so far, oldest first. A modal box is recorded before its
  // call returns, so the boxes of a finished call are all here.
  std::vector<SeenBox> Boxes() const;
  std::vector<std::string> Texts() const;
  // Forgets the boxes seen so far; a watcher kept across tests starts each
  // test afresh.
  void Clear();

 private:
  void Run();

  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenBox> boxes_;
  std::thread thread_;
};
