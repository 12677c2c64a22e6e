// The top-level window: it owns its controls, builds their windows and
// carries the window state, placement and close handling.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_win.h"

enum class TWindowState { Normal, Minimized, Maximized };

// What Close does once OnClose has run: nothing, or close the form (the
// main form's close ends the program, any other form is hidden).
enum class TCloseAction { None, Free };

class TForm : public TWinControl {
 public:
  // What the form's handlers throw is shown through errors.
  TForm(std::string name, TErrorSink& errors);
  ~TForm() override;

  // Builds every window from the layout; OnCreate is run by the caller.
  void CreateHandle(HWND parent_handle, int dpi) override;
  void Show();
  void Close();
  // The application's main form: its close runs end_program (the
  // application's Terminate) instead of hiding it.
  void SetEndsProgram(std::function<void()> end_program) { end_program_ = std::move(end_program); }
  // WindowState is only ever set here (closing minimises first): nothing
  // reads it back, so there is no getter.
  void SetWindowState(TWindowState state);
  int ClientWidth() const;
  int ClientHeight() const;
  // Restored placement: outer position and client size at 96 dpi.
  int DesignLeft = 0, DesignTop = 0, DesignClientWidth = 0, DesignClientHeight = 0;
  TWindowState DesignState = TWindowState::Normal;

  TNotifyEvent OnCreate;
  TNotifyEvent OnResize;
  std::function<void(TCloseAction& action)> OnClose;
  // Set once Close went through.
  bool Closed() const { return closed_; }

  static int ScreenDpi();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Owns every control of the form.
  template <class C>
  C* Make(const std::string& name) {
    auto c = std::make_unique<C>(name);
    C* raw = c.get();
    owned_.push_back(std::move(c));
    return raw;
  }
  std::vector<std::unique_ptr<TControl>> owned_;
  // Runs OnCreate; an exception goes to the error box.
  void RunOnCreate();
  void SelectFirst();
  void ControlFocused(TWinControl* control) override { focused_control_ = control->Handle(); }

 private:
  // Gives the focus back to the control that had it last (else the first
  // in the tab order); false when there is none.
  bool RestoreFocus();
  HWND focused_control_ = nullptr;
  // OnResize waits until the window and its children are all made.
  bool created_ = false;
  bool closed_ = false;
  std::function<void()> end_program_;
};
