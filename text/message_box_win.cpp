#include "text/message_box_win.h"

#include <exception>

#include "platform/application_win.h"
#include "platform/system_box_win.h"

namespace {

// Puts the application's cursor to the default shape for its lifetime.
class DefaultCursorScope {
 public:
  DefaultCursorScope() : saved_(Screen ? Screen->Cursor() : crDefault) {
    if (Screen) Screen->SetCursor(crDefault);
  }
  DefaultCursorScope(const DefaultCursorScope&) = delete;
  DefaultCursorScope& operator=(const DefaultCursorScope&) = delete;
  ~DefaultCursorScope() {
    if (Screen) Screen->SetCursor(saved_);
  }

 private:
  int saved_;
};

}  // namespace

int MessageBoxKeepCursor(const std::string& text, UINT flags) {
  DefaultCursorScope cursor;
  if (!Application) return ShowSystemBox(nullptr, text, "", flags);
  return Application->MessageBox(text, "", flags);
}

void ShowInfoMessage(const MessageArg* args, size_t count) {
  MessageBoxKeepCursor(ComposeMessage(args, count), MB_ICONINFORMATION);
}

void ShowInfoMessage(std::initializer_list<MessageArg> args) {
  ShowInfoMessage(args.begin(), args.size());
}

void ShowCurrentException() {
  if (std::current_exception() && Application)
    Application->HandleException();
  else
    MessageBeep(0);
}
