// The application object: message loop, forms, and the error sink that
// carries the title and shows every box.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/error_sink_win.h"
#include "platform/form_win.h"
#include "platform/screen_win.h"

class TApplication {
 public:
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();  // destroys the forms it owns
  // Destroys the forms now, before the program's modules shut down.
  void DestroyForms();

  void Initialize();
  // Creates the form, which shows its errors through this application; the
  // first one becomes the main form, whose close ends the program. The
  // application owns it.
  template <class F>
  void CreateForm(F*& ref) {
    ref = new F(errors_);
    AddForm(ref);
  }
  void Run();  // shows the main form and dispatches until it closes
  void ProcessMessages();
  void Terminate();  // ends Run's loop

  bool Terminated() const { return terminated_; }

  // Its title is the application's: the caption of its boxes. The taskbar
  // shows the main form's own caption and icon: it has no owner window.
  TErrorSink& Errors() { return errors_; }

 private:
  void AddForm(TForm* form);
  bool DispatchOne(MSG& msg);

  TErrorSink errors_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;

// Thread that started the program, recorded at start-up.
extern DWORD MainThreadID;
