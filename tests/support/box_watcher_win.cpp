#include "tests/support/box_watcher_win.h"

#include "tests/support/wine_support_win.h"

BoxWatcher::BoxWatcher() : thread_([this] { Run(); }) {}

BoxWatcher::~BoxWatcher() {
  stop_ = true;
  thread_.join();
}

std::vector<SeenBox> BoxWatcher::Boxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

std::vector<std::string> BoxWatcher::Texts() const {
  std::vector<std::string> texts;
  for (const SeenBox& box : Boxes()) texts.push_back(box.text);
  return texts;
}

void BoxWatcher::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  boxes_.clear();
}

void BoxWatcher::Run() {
  const DWORD self = GetCurrentProcessId();
  while (!stop_) {
    HWND box = WaitForDialog(self, "", 50);
    if (!box) continue;
    // A thread that has not pumped for a while counts as hung, and reading
    // its box then gives nothing until its modal loop runs.
    std::string text = DialogText(box);
    for (int i = 0; i < 100 && text.empty() && IsWindow(box); ++i) {
      Sleep(20);
      text = DialogText(box);
    }
    SeenBox seen{WindowText(box), std::move(text)};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      boxes_.push_back(std::move(seen));
    }
    PressDialogButton(box, IDOK);
    // Wait until it is gone, so the same box is not recorded twice.
    for (int i = 0; i < 500 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
  }
}
