// Where an error or a message reaches the user. Every box of the program is
// shown here: this decides its owner, holds an error box back while a window
// paints, and shows a paint error that repeats only once. The application
// object owns one and gives it to the windows it creates and to the store;
// code reaches it through the object it belongs to.
#pragma once

#include <windows.h>

#include <deque>
#include <exception>
#include <string>
#include <vector>

class TErrorSink {
 public:
  // The title starts as a Windows program's default: the program's file
  // name without its extension.
  TErrorSink();
  TErrorSink(const TErrorSink&) = delete;
  TErrorSink& operator=(const TErrorSink&) = delete;
  ~TErrorSink();

  // The caption of the error box and the plain message box: the
  // application's title.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  // Owns a box when no window of the thread is active.
  void SetMainWindow(HWND window) { main_window_ = window; }

  // A modal box, owned by over when given (a dialog's own boxes), else by
  // the thread's active window, else by the main window. A box shown from
  // another thread has no owner: it must not attach to the window's input.
  // The text is cut to what a box shows (BoxText). The one place a box is
  // shown.
  int ShowBox(const std::string& text, const std::string& caption, UINT flags, HWND over = nullptr) const;
  // The plain message box: the text as it is, OK, the title as caption.
  void ShowMessage(const std::string& text) const { ShowBox(text, title_, MB_OK); }
  // The error box: error icon, OK, the title as caption. While a window
  // paints it waits for the message loop: a modal box inside WM_PAINT would
  // run its own loop in the middle of the paint.
  void ShowError(const std::string& message);
  // Inside a catch block: the error box for the exception being handled,
  // which is not raised again. Elsewhere: the default beep.
  void HandleException();

  // Marks a paint in progress for as long as it lives.
  class TPaintScope {
   public:
    explicit TPaintScope(TErrorSink& sink) : sink_(sink) { ++sink_.painting_; }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
    ~TPaintScope() { --sink_.painting_; }

   private:
    TErrorSink& sink_;
  };
  // How a paint of painter ended: with error, or without (null). The error
  // box comes from the message loop, once the paint has ended and the window
  // is validated. A paint that fails again after a failed one shows nothing
  // more: closing the box alone repaints.
  void PaintEnded(const void* painter, std::exception_ptr error);

  static constexpr char kWindowLinkName[] = "SetupErrorSink";

 private:
  HWND BoxOwner(HWND over) const;
  void ShowErrorBox(const std::string& message);
  // Queues the message and posts its showing to the sink's window.
  void ShowErrorLater(std::string message);
  void ShowQueuedErrors();
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  DWORD thread_;  // the thread whose windows the boxes may belong to
  HWND window_ = nullptr;  // message-only: receives the queued boxes' message
  HWND main_window_ = nullptr;
  std::string title_;
  int painting_ = 0;
  std::deque<std::string> queued_errors_;
  std::vector<const void*> failing_painters_;
};

// The text of an exception as the error box shows it.
std::string ExceptionText(std::exception_ptr error);
