// The application object: message loop, title, top-level error box.
#pragma once

#include <windows.h>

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
  // The top-level error box: error icon, OK, the title as caption.
  void ShowException(const std::exception& e);
  // Called from a catch block at a dispatch boundary.
  void HandleException();

  // Hidden owner window: carries the taskbar title and the icon.
  HWND Handle() const { return handle_; }

 private:
  void AddForm(TForm* form);
  bool DispatchOne(MSG& msg);
  HWND BoxOwner() const;

  std::vector<std::unique_ptr<TForm>> forms_;

  HWND handle_ = nullptr;
  TForm* main_form_ = nullptr;
  std::string title_;
  bool terminated_ = false;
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
