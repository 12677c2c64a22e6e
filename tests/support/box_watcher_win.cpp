#include "tests/support/box_watcher_win.h"


namespace {

constexpr int kMessageTextId = 0xFFFF;

std::string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, &text[0], length + 1)));
  return text;
}

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM out) {
  if (ClassOf(child) != "Static") return TRUE;
  std::string text = WindowText(child);
  if (text.empty()) return TRUE;
  *reinterpret_cast<std::string*>(out) = std::move(text);
  return FALSE;
}

std::string BoxText(HWND box) {
  if (HWND text = GetDlgItem(box, kMessageTextId)) return WindowText(text);
  std::string found;
  EnumChildWindows(box, FindStaticText, reinterpret_cast<LPARAM>(&found));
  return found;
}

BOOL CALLBACK FindOwnBox(HWND hwnd, LPARAM out) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd) || ClassOf(hwnd) != "#32770")
    return TRUE;
  *reinterpret_cast<HWND*>(out) = hwnd;
  return FALSE;
}

}  // namespace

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

void BoxWatcher::Run() {
  while (!stop_) {
    HWND box = nullptr;
    EnumWindows(FindOwnBox, reinterpret_cast<LPARAM>(&box));
    if (box) {
      SeenBox seen{WindowText(box), BoxText(box)};
      {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back(std::move(seen));
      }
      CloseBox(box);
    } else {
      Sleep(10);
    }
  }
}

void BoxWatcher::CloseBox(HWND box) {
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  // Wait until it is gone, so the same box is not recorded twice.
  for (int i = 0; i < 500 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
}
