#include "platform/dialog_template_win.h"

#include <vector>

namespace {
// Word index of the item count in the DLGTEMPLATE header.
constexpr size_t kItemCountIndex = 4;
}  // namespace

TDialogTemplate::TDialogTemplate(const std::string& caption, DWORD style, short width, short height,
                                 const std::string& fontName, WORD pointSize) {
  AddDword(style | DS_SETFONT);
  AddDword(0);  // extended style
  AddWord(0);   // item count, raised by AddItem
  AddWord(0);   // x
  AddWord(0);   // y
  AddWord(static_cast<WORD>(width));
  AddWord(static_cast<WORD>(height));
  AddWord(0);  // no menu
  AddWord(0);  // standard dialog class
  AddText(caption);
  AddWord(pointSize);
  AddText(fontName);
}

void TDialogTemplate::AddItem(TDialogItemClass itemClass, int id, DWORD style, short x, short y,
                              short width, short height, const std::string& text) {
  AlignToDword();
  AddDword(style | WS_CHILD | WS_VISIBLE);
  AddDword(0);  // extended style
  AddWord(static_cast<WORD>(x));
  AddWord(static_cast<WORD>(y));
  AddWord(static_cast<WORD>(width));
  AddWord(static_cast<WORD>(height));
  AddWord(static_cast<WORD>(id));
  AddWord(0xFFFF);  // class given by atom
  AddWord(static_cast<WORD>(itemClass));
  AddText(text);
  AddWord(0);  // no creation data
  ++words_[kItemCountIndex];
}

void TDialogTemplate::AddDword(DWORD d) {
  AddWord(LOWORD(d));
  AddWord(HIWORD(d));
}

void TDialogTemplate::AddText(const std::string& text) {
  if (!text.empty()) {
    const int size = static_cast<int>(text.size());
    const int count = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    // A vector, not a wide string: that class alone would add 35 KB to the pack file.
    std::vector<wchar_t> wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), count);
    for (wchar_t c : wide) AddWord(static_cast<WORD>(c));
  }
  AddWord(0);
}

void TDialogTemplate::AlignToDword() {
  if (words_.size() % 2 != 0) AddWord(0);
}
