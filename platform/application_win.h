// The application object: message loop, title, top-level error box.
#pragma once

#include <windows.h>

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class TForm;

class TApplication {
 public:
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();  // destroys the forms it owns
  // Destroys the forms now, before the program's modules shut down.
  void DestroyForms();

  void Initialize();
  // Creates the form; the first one becomes the main form. The application owns it.
  template <class F>
  void CreateForm(F*& ref) {
    ref = new F();
    AddForm(ref);
  }
  void Run();  // shows the main form and dispatches until it closes
  void ProcessMessages();
  void Terminate();

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  std::string ExeName() const;
  TForm* MainForm() const { return main_form_; }
  bool Terminated() const { return terminated_; }

  // Modal box owned by the main window when called on its thread.
  int MessageBox(const std::string& text, const std::string& caption, UINT flags);
  // The top-level error box: error icon, OK, the title as caption. While a
  // window paints, the box waits for the message loop: a modal box inside
  // WM_PAINT would run its own loop in the middle of the paint.
  void ShowException(const std::exception& e);
  // Called from a catch block at a dispatch boundary.
  void HandleException();
  // The error box for the exception, shown from the message loop.
  void ShowExceptionLater(std::exception_ptr error);

  // Marks a paint in progress for as long as it lives.
  class TPainting {
   public:
    explicit TPainting(TApplication* app) : app_(app) {
      if (app_) ++app_->painting_;
    }
    TPainting(const TPainting&) = delete;
    TPainting& operator=(const TPainting&) = delete;
    ~TPainting() {
      if (app_) --app_->painting_;
    }

   private:
    TApplication* app_;
  };

  static constexpr char kWindowLinkName[] = "VelmorineApplication";

  // Hidden owner window: carries the taskbar title and the icon.
  HWND Handle() const { return handle_; }

 private:
  void AddForm(TForm* form);
  bool DispatchOne(MSG& msg);
  HWND BoxOwner() const;
  // The box now, or from the loop while a window paints.
  void ShowError(const std::string& message);
  void ShowErrorBox(const std::string& message);
  static std::string ExceptionText(std::exception_ptr error);
  // Queues the message and posts its showing to the hidden window.
  void ShowErrorLater(std::string message);
  void ShowQueuedErrors();
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  std::vector<std::unique_ptr<TForm>> forms_;

  HWND handle_ = nullptr;
  TForm* main_form_ = nullptr;
  std::string title_;
  bool terminated_ = false;
  int painting_ = 0;
  std::deque<std::string> queued_errors_;
};

extern TApplication* Application;

// Mouse cursor shape of the whole application. 0 is the default shape
// (crDefault); negative values are the stock shapes (crHourGlass = -11).
constexpr int crDefault = 0;
constexpr int crArrow = -2;
constexpr int crHourGlass = -11;

class TScreen {
 public:
  int Cursor() const { return cursor_; }
  void SetCursor(int cursor);
  // Sets the system cursor to the current shape (WM_SETCURSOR uses it).
  void ApplyCursor() const;

 private:
  int cursor_ = crDefault;
};

extern TScreen* Screen;

// Thread that started the program, recorded at start-up.
extern DWORD MainThreadID;

// Call at the top of a window procedure's body: runs f, and hands any
// exception to the application object's error box.
template <class F>
LRESULT GuardedDispatch(F&& f, LRESULT on_error = 0) {
  try {
    return f();
  } catch (...) {
    if (Application) Application->HandleException();
    return on_error;
  }
}
