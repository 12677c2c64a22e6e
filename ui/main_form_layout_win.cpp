// The main window's controls, as one table read top to bottom. Positions
// and sizes are in 96-dpi pixels relative to the parent's client area.
#include <cstring>

#include "ui/main_form_win.h"

namespace {

enum class Kind { Panel, PaintBox, Label, Bevel, Image, Button, Edit };
using Handler = void (TForm1::*)(TObject*);
using Member = TControl* TForm1::*;

struct Look {
  TColor color;
  TBevelCut outer;
  TBevelCut inner;
  int border_width;
  TFontSpec font;
  bool centred;
  bool auto_size;
  const char* picture;
};

struct ControlRow {
  const char* name;
  Kind kind;
  const char* parent;  // nullptr: the window itself
  int left, top, width, height;
  TAlign align;
  Look look;
  const char* caption;
  int tab_order;  // -1: not a windowed control
  bool tab_stop;
  Handler on_click;
};

const TFontSpec kWindowFont{"MS Sans Serif", -11, false, DEFAULT_CHARSET, clWindowText};
constexpr TBevelCut kNone = TBevelCut::None;
constexpr TBevelCut kRaised = TBevelCut::Raised;
constexpr TBevelCut kLowered = TBevelCut::Lowered;

// Labels are listed before the pictures of Panel3, which lie over them.
const ControlRow kLayout[] = {
  // name      kind            parent    left top  w    h    align
  {"PB",       Kind::PaintBox, nullptr,  0,   0,   688, 453, TAlign::Client,
   {clGreen, kNone, kNone, 0, kWindowFont, false, false, nullptr}, "", -1, false, nullptr},
  {"Panel1",   Kind::Panel,    nullptr,  120, 96,  513, 201, TAlign::None,
   {clNavy, kRaised, kNone, 6, kWindowFont, false, false, nullptr}, "", 0, false, nullptr},
  {"Panel2",   Kind::Panel,    "Panel1", 7,   7,   499, 187, TAlign::Client,
   {clBtnFace, kLowered, kNone, 0, kWindowFont, false, false, nullptr}, "", 0, false, nullptr},
  {"Label1",   Kind::Label,    "Panel2", 1,   41,  497, 24,  TAlign::Top,
   {clBtnFace, kNone, kNone, 0, {"MS Sans Serif", -19, true, RUSSIAN_CHARSET, clNavy}, true, false, nullptr},
   "", -1, false, nullptr},
  {"Bevel2",   Kind::Bevel,    "Panel2", 1,   65,  497, 9,   TAlign::Top,
   {clBtnFace, kNone, kNone, 0, kWindowFont, false, false, nullptr}, "", -1, false, nullptr},
  {"Label2",   Kind::Label,    "Panel2", 12,  92,  170, 16,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, {"MS Sans Serif", -13, true, DEFAULT_CHARSET, clWindowText}, false, true, nullptr},
   "Select directory to Pack:", -1, false, nullptr},
  {"Panel3",   Kind::Panel,    "Panel2", 1,   1,   497, 40,  TAlign::Top,
   {clBtnFace, kNone, kNone, 0, kWindowFont, false, false, nullptr}, "", 0, false, nullptr},
  {"Label3",   Kind::Label,    "Panel3", 132, 12,  233, 21,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, {"MS Sans Serif", -16, true, DEFAULT_CHARSET, clBlue}, true, false, nullptr},
   "\"ZORVANEL\" for Windows", -1, false, nullptr},
  {"Image1",   Kind::Image,    "Panel3", 4,   4,   130, 34,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, kWindowFont, false, true, "FRIEZE_LEFT"}, "", -1, false, nullptr},
  {"Image2",   Kind::Image,    "Panel3", 364, 4,   130, 34,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, kWindowFont, false, true, "FRIEZE_RIGHT"}, "", -1, false, nullptr},
  {"btInstall", Kind::Button,  "Panel2", 8,   148, 129, 33,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, kWindowFont, false, false, nullptr}, "Install pack", 1, true,
   &TForm1::btInstallClick},
  {"Button2",  Kind::Button,   "Panel2", 364, 148, 129, 33,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, kWindowFont, false, false, nullptr}, "Exit", 2, true, &TForm1::Button2Click},
  {"DirN",     Kind::Edit,     "Panel2", 12,  114, 409, 24,  TAlign::None,
   {clWindow, kNone, kNone, 0, {"System", -13, true, RUSSIAN_CHARSET, clWindowText}, false, false, nullptr},
   "", 3, true, nullptr},
  {"Button3",  Kind::Button,   "Panel2", 426, 114, 65,  24,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, kWindowFont, false, false, nullptr}, "Browse..", 4, false,
   &TForm1::Button3Click},
};

}  // namespace

void TForm1::BuildLayout() {
  struct Binding {
    const char* name;
    TControl* control;
  };
  std::vector<Binding> made;
  auto find = [&](const char* name) -> TControl* {
    for (const Binding& b : made)
      if (std::strcmp(b.name, name) == 0) return b.control;
    return nullptr;
  };

  for (const ControlRow& row : kLayout) {
    TControl* c = nullptr;
    switch (row.kind) {
      case Kind::Panel: {
        TPanel* p = Make<TPanel>(row.name);
        p->BevelOuter = row.look.outer;
        p->BevelInner = row.look.inner;
        p->BorderWidth = row.look.border_width;
        c = p;
        break;
      }
      case Kind::PaintBox: {
        TPaintBox* p = Make<TPaintBox>(row.name);
        p->OnPaint = [this] { PBPaint(nullptr); };
        c = p;
        break;
      }
      case Kind::Label: {
        TLabel* l = Make<TLabel>(row.name);
        l->Centered = row.look.centred;
        l->AutoSize = row.look.auto_size;
        c = l;
        break;
      }
      case Kind::Bevel:
        c = Make<TBevel>(row.name);
        break;
      case Kind::Image: {
        TImage* i = Make<TImage>(row.name);
        i->SetPictureResource(row.look.picture);
        c = i;
        break;
      }
      case Kind::Button: {
        TButton* b = Make<TButton>(row.name);
        if (row.on_click) {
          Handler h = row.on_click;
          b->OnClick = [this, h] { (this->*h)(nullptr); };
        }
        c = b;
        break;
      }
      case Kind::Edit: {
        TEdit* e = Make<TEdit>(row.name);
        e->ReadOnly = true;
        c = e;
        break;
      }
    }
    c->SetBounds(row.left, row.top, row.width, row.height);
    c->SetAlign(row.align);
    c->SetColor(row.look.color);
    c->SetFont(row.look.font);
    c->SetCaption(row.caption);
    if (row.tab_order >= 0) {
      auto* w = static_cast<TWinControl*>(c);
      w->TabOrder = row.tab_order;
      w->TabStop = row.tab_stop;
    }
    TWinControl* parent = row.parent ? static_cast<TWinControl*>(find(row.parent)) : this;
    parent->InsertControl(c);
    made.push_back({row.name, c});
  }

  PB = static_cast<TPaintBox*>(find("PB"));
  Panel1 = static_cast<TPanel*>(find("Panel1"));
  Panel2 = static_cast<TPanel*>(find("Panel2"));
  Panel3 = static_cast<TPanel*>(find("Panel3"));
  Label1 = static_cast<TLabel*>(find("Label1"));
  Label2 = static_cast<TLabel*>(find("Label2"));
  Label3 = static_cast<TLabel*>(find("Label3"));
  Bevel2 = static_cast<TBevel*>(find("Bevel2"));
  Image1 = static_cast<TImage*>(find("Image1"));
  Image2 = static_cast<TImage*>(find("Image2"));
  btInstall = static_cast<TButton*>(find("btInstall"));
  Button2 = static_cast<TButton*>(find("Button2"));
  DirN = static_cast<TEdit*>(find("DirN"));
  Button3 = static_cast<TButton*>(find("Button3"));
}
