#include "ui/main_form_win.h"

#include "identity/pack_identity.h"
#include "install/install_action_win.h"
#include "install/installed_state_win.h"
#include "platform/application_win.h"
#include "platform/graphics_win.h"
#include "platform/select_directory_win.h"
#include "ui/main_form_design.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TErrorSink& errors) : TForm("Form1", errors) {
  DesignLeft = kFormLeft;
  DesignTop = kFormTop;
  DesignClientWidth = kFormClientWidth;
  DesignClientHeight = kFormClientHeight;
  DesignState = TWindowState::Maximized;
  SetColor(clBtnFace);
  SetFont(TFontSpec{});
  BuildLayout();
  OnCreate = [this] { FormCreate(nullptr); };
  OnResize = [this] { FormResize(nullptr); };
  OnClose = [this](TCloseAction& action) { FormClose(nullptr, action); };
  CreateHandle(nullptr, ScreenDpi());
  RunOnCreate();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(TObject*) {
  InstalledState found;
  try {
    CheckInstalledState(found);
  } catch (...) {
    // The error ends the handler; the field still shows what was found
    // before it.
    ShowInstalledState(found);
    throw;
  }
  ShowInstalledState(found);
  Label1->SetCaption(PackTitle);
  SetCaption(Label1->Caption());
  errors_->SetTitle(Label1->Caption());
}

void TForm1::ShowInstalledState(const InstalledState& found) {
  DirN->SetText(found.directory);
  expand_directory_ = found.expandable;
  if (!found.installed) return;
  btInstall->SetCaption("Reinstall pack");
  Label2->SetCaption("Pack allready installed.");
}

void TForm1::PBPaint(TObject*) {
  TCanvas canvas(PB->PaintDC());
  canvas.Brush().Color = PB->Color();
  // A sheet that cannot be loaded ends the paint once the gradient is
  // there; the window reports it, once however often it repaints.
  PaintDeckPreview(canvas, PB->ClientRect(), sheet_);
}

void TForm1::FormResize(TObject*) {
  const TRect r = CentredPanel(ClientWidth(), ClientHeight(), Panel1->Width(), Panel1->Height());
  Panel1->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TForm1::Button2Click(TObject*) {
  SetWindowState(TWindowState::Minimized);
  Close();
}

void TForm1::Button3Click(TObject*) {
  std::string s = DirN->Text();
  if (!SelectDirectory(s, sdAllowCreate | sdPerformCreate | sdPrompt, 0)) return;
  DirN->SetText(s + "\\");
  expand_directory_ = false;
}

void TForm1::btInstallClick(TObject*) {
  // A click that comes while the action runs (its boxes are modal, their
  // message loop dispatches it) is no second install.
  if (installing_) return;
  installing_ = true;
  try {
    const std::string pack_path = InstallPack(DirN->Text(), expand_directory_);
    errors_->ShowMessage("Pack installation finished\r\n" + pack_path);
    Application->ProcessMessages();
    Close();
  } catch (...) {
    // Shown here, so that its box too belongs to the running action.
    errors_->HandleException();
  }
  installing_ = false;
}

void TForm1::FormClose(TObject*, TCloseAction& /*action*/) { SetWindowState(TWindowState::Minimized); }
