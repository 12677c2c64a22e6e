// The installer's one window.
#pragma once

#include "platform/controls_win.h"
#include "ui/deck_preview_win.h"

class TObject;
struct InstalledState;

class TForm1 : public TForm {
 public:
  explicit TForm1(TErrorSink& errors);
  ~TForm1() override;

  TPanel* Panel1;
  TPanel* Panel2;
  TPaintBox* PB;
  TLabel* Label1;
  TPanel* Panel3;
  TImage* Image1;
  TImage* Image2;
  TLabel* Label3;
  TButton* btInstall;
  TButton* Button2;
  TEdit* DirN;
  TButton* Button3;
  TBevel* Bevel2;
  TLabel* Label2;

  void FormCreate(TObject* sender);
  void PBPaint(TObject* sender);
  void FormResize(TObject* sender);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void btInstallClick(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);

 private:
  void BuildLayout();
  // The start-up check's findings in the directory field and the captions.
  void ShowInstalledState(const InstalledState& found);
  // Loaded by the first paint, kept for the window's life.
  TDeckSheet sheet_;
  // The field shows the game's value stored as an expandable string, not a
  // directory chosen with Browse.
  bool expand_directory_ = false;
  // The Install action runs, its boxes included.
  bool installing_ = false;
};

extern TForm1* Form1;
