#include "tests/support/box_answerer_win.h"

#include "tests/support/wine_support_win.h"

namespace {

// How long a box's text may take to be readable: on a busy machine its
// modal loop can be slow to run.
constexpr DWORD kBoxTextWait = 20000;

}  // namespace

SeenBox AnswerBox(DWORD process_id, int button, DWORD timeout_ms, const std::string& caption,
                  const WhileBoxOpen& while_open) {
  SeenBox seen;
  const HWND box = WaitForDialog(process_id, caption, timeout_ms);
  if (!box) return seen;
  seen.shown = true;
  seen.caption = WindowText(box);
  // A thread that has not pumped for a while counts as hung, and reading its
  // box then gives nothing until its modal loop runs.
  seen.text = DialogText(box);
  for (const DWORD start = GetTickCount();
       seen.text.empty() && IsWindow(box) && GetTickCount() - start < kBoxTextWait;) {
    Sleep(20);
    seen.text = DialogText(box);
  }
  if (while_open) while_open(box, seen);
  PressDialogButton(box, button);
  seen.closed = WaitUntilGone(box);
  return seen;
}

bool WaitUntilGone(HWND window, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (!IsWindow(window) || !IsWindowVisible(window)) return true;
    if (GetTickCount() - start >= timeout_ms) return false;
    Sleep(20);
  }
}

SeenBox ShowAndAnswer(const std::function<void()>& call, int button, DWORD timeout_ms,
                      const WhileBoxOpen& while_open) {
  SeenBox seen;
  std::thread answerer(
      [&] { seen = AnswerBox(GetCurrentProcessId(), button, timeout_ms, "", while_open); });
  call();
  answerer.join();
  return seen;
}

BoxWatcher::BoxWatcher(WhileBoxOpen while_open)
    : while_open_(std::move(while_open)), thread_([this] { Run(); }) {}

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
  // Recorded before it is answered: the call that showed it has not
  // returned yet.
  const WhileBoxOpen record = [this](HWND box, const SeenBox& seen) {
    if (while_open_) while_open_(box, seen);
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.push_back(seen);
  };
  while (!stop_) AnswerBox(self, IDOK, 50, "", record);
}
