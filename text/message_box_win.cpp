/*
 * Shows composed messages through the caller's error sink while the application cursor is held at
 * its default shape. Both ShowInfoMessage forms end in MessageBoxKeepCursor, where a scope object
 * covers the ShowBox call.
 */
#include "text/message_box_win.h"

#include "platform/screen_win.h"

namespace {

// Puts the application's cursor to the default shape for its lifetime.
class DefaultCursorScope {
 public:
  // With no Screen there is no shape to read, so crDefault fills the field.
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

int MessageBoxKeepCursor(const TErrorSink& errors, const std::string& text, UINT flags) {
  DefaultCursorScope cursor;
  return errors.ShowBox(text, "", flags);
}

void ShowInfoMessage(const TErrorSink& errors, const MessageArg* args, size_t count) {
  MessageBoxKeepCursor(errors, ComposeMessage(args, count), MB_ICONINFORMATION);
}

void ShowInfoMessage(const TErrorSink& errors, std::initializer_list<MessageArg> args) {
  ShowInfoMessage(errors, args.begin(), args.size());
}
