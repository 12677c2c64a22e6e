/*
 * Runs the program's message loop and owns its forms. The first form added becomes the main one,
 * and closing it leads to Terminate, which ends Run. Run and ProcessMessages both pass messages
 * through DispatchOne and share terminated_, so a quit met in either one stops the main loop.
 */
#include "platform/application_win.h"

#include <commctrl.h>

TApplication* Application = nullptr;
DWORD MainThreadID = 0;

namespace {

TScreen g_screen;

}  // namespace

TApplication::TApplication() {
  Application = this;
  Screen = &g_screen;
  MainThreadID = GetCurrentThreadId();
}

TApplication::~TApplication() {
  DestroyForms();
  if (Application == this) {
    Application = nullptr;
    Screen = nullptr;
  }
}

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
}

void TApplication::AddForm(TForm* form) {
  forms_.emplace_back(form);
  if (main_form_) return;
  main_form_ = form;
  form->SetEndsProgram([this] { Terminate(); });
  errors_.SetMainWindow(form->Handle());
}

// The main form pointers are cleared first, so a message arriving during destruction finds no main
// form. The forms then go newest first.
void TApplication::DestroyForms() {
  main_form_ = nullptr;
  errors_.SetMainWindow(nullptr);
  while (!forms_.empty()) forms_.pop_back();
}

bool TApplication::DispatchOne(MSG& msg) {
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return false;
  }
  HWND form = main_form_ ? main_form_->Handle() : nullptr;
  if (form && IsDialogMessageA(form, &msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

void TApplication::Run() {
  if (!main_form_) return;
  try {
    main_form_->Show();
  } catch (...) {
    errors_.HandleException();
  }
  MSG msg;
  while (!terminated_) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      terminated_ = true;
      break;
    }
    if (got == -1) break;
    DispatchOne(msg);
  }
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!DispatchOne(msg)) {
      // PeekMessageA has already removed WM_QUIT, so it is posted again for an enclosing loop to
      // see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}
