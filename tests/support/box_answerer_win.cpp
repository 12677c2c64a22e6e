#include "tests/support/box_answerer_win.h"

#include "tests/support/wait_win.h"
#include "tests/support/wine_support_win.h"

namespace {

// How long a box's text may take to be readable: on a busy machine its
// modal loop can be slow to run.
constexpr DWORD kBoxTextWait = 20000;

// The window's caption as the system keeps it, in the ANSI code page.
std::string StoredCaption(HWND window) {
  wchar_t text[1024] = L"";
  const int length = InternalGetWindowText(window, text, 1024);
  char ansi[4096] = "";
  const int size = WideCharToMultiByte(CP_ACP, 0, text, length, ansi, sizeof ansi, nullptr, nullptr);
  return std::string(ansi, size > 0 ? static_cast<size_t>(size) : 0);
}

}  // namespace

SeenBox AnswerBox(DWORD process_id, int button, DWORD timeout_ms, const std::string& caption,
                  const WhileBoxOpen& while_open) {
  SeenBox seen;
  const HWND box = WaitForDialog(process_id, caption, timeout_ms);
  if (!box) return seen;
  seen.shown = true;
  // A thread that has not pumped for a while counts as hung, and reading its
  // box then gives nothing until its modal loop runs. The caption is read
  // without asking the box's thread: an empty one is a box's own.
  seen.caption = StoredCaption(box);
  (void)WaitUntil(
      [&] {
        seen.text = DialogText(box);
        return !seen.text.empty() || !IsWindow(box);
      },
      kBoxTextWait, "the box's text");
  if (while_open) while_open(box, seen);
  PressDialogButton(box, button);
  seen.closed = WaitUntilGone(box);
  return seen;
}

namespace {

struct IconSearch {
  HICON icon;
  bool found;
};

BOOL CALLBACK FindIcon(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<IconSearch*>(param);
  if (reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) != search->icon) return TRUE;
  search->found = true;
  return FALSE;
}

}  // namespace

UINT ShownBoxFlags(HWND box) {
  // The buttons a box has not are not made (or are destroyed).
  unsigned buttons = 0;
  for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
    if (GetDlgItem(box, id)) buttons |= 1u << id;
  struct Set {
    unsigned buttons;
    UINT flag;
  };
  const Set sets[] = {
      {1u << IDOK, MB_OK},
      {1u << IDOK | 1u << IDCANCEL, MB_OKCANCEL},
      {1u << IDABORT | 1u << IDRETRY | 1u << IDIGNORE, MB_ABORTRETRYIGNORE},
      {1u << IDYES | 1u << IDNO | 1u << IDCANCEL, MB_YESNOCANCEL},
      {1u << IDYES | 1u << IDNO, MB_YESNO},
      {1u << IDRETRY | 1u << IDCANCEL, MB_RETRYCANCEL},
  };
  // Buttons that make none of the sets show as MB_TYPEMASK: never equal to
  // a box's flags.
  UINT flags = MB_TYPEMASK;
  for (const Set& set : sets)
    if (set.buttons == buttons) flags = set.flag;
  const struct {
    LPCSTR icon;
    UINT flag;
  } icons[] = {{IDI_HAND, MB_ICONHAND}, {IDI_QUESTION, MB_ICONQUESTION},
               {IDI_EXCLAMATION, MB_ICONEXCLAMATION}, {IDI_ASTERISK, MB_ICONASTERISK}};
  for (const auto& icon : icons) {
    IconSearch search{LoadIconA(nullptr, icon.icon), false};
    EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&search));
    if (search.found) flags |= icon.flag;
  }
  return flags;
}

bool AnswerBoxesUntil(DWORD process_id, const std::vector<BoxReply>& replies, const std::function<bool()>& done,
                      DWORD timeout_ms, std::vector<std::string>* answered) {
  return static_cast<bool>(WaitUntil(
      [&] {
        if (done()) return true;
        for (const BoxReply& reply : replies)
          if (const HWND box = WaitForDialog(process_id, reply.caption, 0)) {
            PressDialogButton(box, reply.button);
            if (answered) answered->push_back(reply.caption);
          }
        return false;
      },
      timeout_ms, "the boxes' answers to take effect"));
}

bool WaitUntilGone(HWND window, DWORD timeout_ms) {
  return static_cast<bool>(
      WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout_ms, "the window to go"));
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
