// The main window's controls, as one table read top to bottom. Positions
// and sizes are in 96-dpi pixels relative to the parent's client area.
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <variant>

#include "ui/main_form_design.h"
#include "ui/main_form_win.h"

namespace {

using Handler = void (TForm1::*)(TObject*);
// The window's field that receives the control; its type is the control's kind.
using Field = std::variant<TPanel* TForm1::*, TPaintBox* TForm1::*, TLabel* TForm1::*, TBevel* TForm1::*,
                           TImage* TForm1::*, TButton* TForm1::*, TEdit* TForm1::*>;
// The panel a control lies on; none: the window itself.
using Parent = TPanel* TForm1::*;

// Flags a row may carry; each kind reads only its own.
enum : unsigned {
  // Each flag is its own bit, so a row can combine them: DirN's kTabStop | kReadOnly is 3, and
  // BuildLayout tests each bit separately.
  kTabStop = 1,   // windowed controls: reached with the Tab key
  kReadOnly = 2,  // edit fields
  kCentred = 4,   // labels: the text centred in the bounds
  kAutoSize = 8,  // labels: the size follows the text
};

// Colour and font are applied to every control. The two bevel cuts and the border width are read
// for panels only, the picture for images only; other rows fill them with kNone, 0 and nullptr.
struct Look {
  TColor color;
  TBevelCut outer;
  TBevelCut inner;
  int border_width;
  // Must not be null: BuildLayout dereferences it for every row without a test.
  const TFontSpec* font;
  const char* picture;
};

// The rows are filled by position, so a member added or moved here has to be matched in every row
// of kLayout.
struct ControlRow {
  const char* name;
  // The alternative held here picks the class that BuildLayout creates, and its value says which
  // pointer of the form receives the object.
  Field field;
  Parent parent;
  int left, top, width, height;
  TAlign align;
  Look look;
  const char* caption;
  int tab_order;  // windowed controls only
  unsigned flags;
  Handler handler;  // buttons: OnClick; the paint box: OnPaint
};

// The rows hold the addresses of these fonts. They have static storage, so their addresses are
// constants and the table can be constexpr although the fonts themselves are not.
const TFontSpec kWindowFont{"MS Sans Serif", -11, false, DEFAULT_CHARSET, clWindowText};
const TFontSpec kTitleFont{"MS Sans Serif", -19, true, RUSSIAN_CHARSET, clNavy};
const TFontSpec kHintFont{"MS Sans Serif", -13, true, DEFAULT_CHARSET, clWindowText};
const TFontSpec kBannerFont{"MS Sans Serif", -16, true, DEFAULT_CHARSET, clBlue};
const TFontSpec kFieldFont{"System", -13, true, RUSSIAN_CHARSET, clWindowText};
constexpr TBevelCut kNone = TBevelCut::None;
constexpr TBevelCut kRaised = TBevelCut::Raised;
constexpr TBevelCut kLowered = TBevelCut::Lowered;

// Labels are listed before the pictures of Panel3, which lie over them.
constexpr ControlRow kLayout[] = {
  // name       field               parent            left top  w    h    align
  {"PB",        &TForm1::PB,        nullptr,          0,   0,   kFormClientWidth, kFormClientHeight, TAlign::Client,
   {clGreen, kNone, kNone, 0, &kWindowFont, nullptr}, "", 0, 0, &TForm1::PBPaint},
  {"Panel1",    &TForm1::Panel1,    nullptr,          kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight, TAlign::None,
   {clNavy, kRaised, kNone, kPanelBorderWidth, &kWindowFont, nullptr}, "", 0, 0, nullptr},
  {"Panel2",    &TForm1::Panel2,    &TForm1::Panel1,  7,   7,   499, 187, TAlign::Client,
   {clBtnFace, kLowered, kNone, 0, &kWindowFont, nullptr}, "", 0, 0, nullptr},
  {"Label1",    &TForm1::Label1,    &TForm1::Panel2,  1,   41,  497, 24,  TAlign::Top,
   {clBtnFace, kNone, kNone, 0, &kTitleFont, nullptr}, "", 0, kCentred, nullptr},
  {"Bevel2",    &TForm1::Bevel2,    &TForm1::Panel2,  1,   65,  497, 9,   TAlign::Top,
   {clBtnFace, kNone, kNone, 0, &kWindowFont, nullptr}, "", 0, 0, nullptr},
  {"Label2",    &TForm1::Label2,    &TForm1::Panel2,  12,  92,  170, 16,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, &kHintFont, nullptr}, "Select directory to Pack:", 0, kAutoSize, nullptr},
  {"Panel3",    &TForm1::Panel3,    &TForm1::Panel2,  1,   1,   497, 40,  TAlign::Top,
   {clBtnFace, kNone, kNone, 0, &kWindowFont, nullptr}, "", 0, 0, nullptr},
  {"Label3",    &TForm1::Label3,    &TForm1::Panel3,  132, 12,  233, 21,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, &kBannerFont, nullptr}, "\"ZORVANEL\" for Windows", 0, kCentred, nullptr},
  {"Image1",    &TForm1::Image1,    &TForm1::Panel3,  4,   4,   130, 34,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, &kWindowFont, "FRIEZE_LEFT"}, "", 0, 0, nullptr},
  {"Image2",    &TForm1::Image2,    &TForm1::Panel3,  364, 4,   130, 34,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, &kWindowFont, "FRIEZE_RIGHT"}, "", 0, 0, nullptr},
  {"btInstall", &TForm1::btInstall, &TForm1::Panel2,  8,   148, 129, 33,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, &kWindowFont, nullptr}, "Install pack", 1, kTabStop, &TForm1::btInstallClick},
  {"Button2",   &TForm1::Button2,   &TForm1::Panel2,  364, 148, 129, 33,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, &kWindowFont, nullptr}, "Exit", 2, kTabStop, &TForm1::Button2Click},
  {"DirN",      &TForm1::DirN,      &TForm1::Panel2,  12,  114, 409, 24,  TAlign::None,
   {clWindow, kNone, kNone, 0, &kFieldFont, nullptr}, "", 3, kTabStop | kReadOnly, nullptr},
  {"Button3",   &TForm1::Button3,   &TForm1::Panel2,  426, 114, 65,  24,  TAlign::None,
   {clBtnFace, kNone, kNone, 0, &kWindowFont, nullptr}, "Browse..", 4, 0, &TForm1::Button3Click},
};

// Every parent is built before the controls that lie on it.
constexpr bool ParentsComeFirst() {
  for (std::size_t i = 0; i < std::size(kLayout); ++i) {
    if (kLayout[i].parent == nullptr) continue;
    bool found = false;
    // Looks only at rows above row i, so a panel naming itself as its parent fails too. Label3,
    // row 7, finds its parent Panel3 at row 6.
    for (std::size_t j = 0; j < i && !found; ++j) {
      // Gives null for a field of another kind, so only panel rows can match.
      const Parent* earlier = std::get_if<Parent>(&kLayout[j].field);
      found = earlier && *earlier == kLayout[i].parent;
    }
    if (!found) return false;
  }
  return true;
}
// The form's control pointers have no initial values, so a row placed above its parent would make
// BuildLayout insert into an indeterminate pointer. This turns such an order into a compile error.
static_assert(ParentsComeFirst(), "a control is listed before the panel it lies on");

}  // namespace

// The constructor calls this before it sets the form's handlers and creates the window. Each row
// is created, stored in its field, given its properties and inserted into its parent before the
// next row starts.
void TForm1::BuildLayout() {
  for (const ControlRow& row : kLayout) {
    // The lambda is compiled once for each kind of field, so Control is the concrete class, and
    // `if constexpr` drops the branches whose members that class lacks. A TBevel matches none of
    // them and gets only the shared properties.
    std::visit(
        [&](auto field) {
          using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*field)>>;
          Control* c = Make<Control>(row.name);
          // Stored right away because later rows reach their parent through this field.
          this->*field = c;
          if constexpr (std::is_same_v<Control, TPanel>) {
            c->BevelOuter = row.look.outer;
            c->BevelInner = row.look.inner;
            // Panel1's border of 6 inside a bevel of 1 makes the 7-pixel inset of Panel2's row,
            // whose size is 513 - 14 = 499 by 201 - 14 = 187.
            c->BorderWidth = row.look.border_width;
          } else if constexpr (std::is_same_v<Control, TPaintBox>) {
            const Handler h = row.handler;
            // The closure keeps its own copy of the handler and passes a null sender, so a handler
            // in the table must not use its sender. There is no null test here: a paint box row
            // has to name a handler.
            c->OnPaint = [this, h] { (this->*h)(nullptr); };
          } else if constexpr (std::is_same_v<Control, TLabel>) {
            c->Centered = (row.flags & kCentred) != 0;
            c->AutoSize = (row.flags & kAutoSize) != 0;
          } else if constexpr (std::is_same_v<Control, TImage>) {
            c->SetPictureResource(row.look.picture);
          } else if constexpr (std::is_same_v<Control, TButton>) {
            // A button row may leave the handler null; OnClick is then not set.
            if (const Handler h = row.handler) c->OnClick = [this, h] { (this->*h)(nullptr); };
          } else if constexpr (std::is_same_v<Control, TEdit>) {
            c->ReadOnly = (row.flags & kReadOnly) != 0;
          }
          c->SetBounds(row.left, row.top, row.width, row.height);
          c->SetAlign(row.align);
          c->SetColor(row.look.color);
          c->SetFont(*row.look.font);
          c->SetCaption(row.caption);
          // Only windowed controls have a tab order; for the other kinds the row's tab_order is
          // ignored. Button3 has order 4 but no kTabStop, so its TabStop is false.
          if constexpr (std::is_base_of_v<TWinControl, Control>) {
            c->TabOrder = row.tab_order;
            c->TabStop = (row.flags & kTabStop) != 0;
          }
          // A row without a parent lies on the form itself.
          TWinControl* parent = this;
          if (row.parent) parent = this->*row.parent;
          // Comes last, when the control has all its properties, and follows the table's order.
          // That order matters where controls overlap: Label3 spans 132 to 365, so Image1, ending
          // at 134, covers 2 pixels of it and Image2, starting at 364, covers 1.
          parent->InsertControl(c);
        },
        row.field);
  }
}
