// An in-memory dialog template, for dialogs built without a resource script.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Predefined control classes, by their template atoms.
enum class TDialogItemClass : WORD { Button = 0x80, Edit = 0x81, Static = 0x82, ListBox = 0x83, ComboBox = 0x85 };

class TDialogTemplate {
 public:
  // Positions and sizes are in dialog units; the font is set with DS_SETFONT.
  TDialogTemplate(const std::string& caption, DWORD style, short width, short height,
                  const std::string& fontName, WORD pointSize);
  TDialogTemplate(const TDialogTemplate&) = delete;
  TDialogTemplate& operator=(const TDialogTemplate&) = delete;

  // Items come in tab order. WS_CHILD | WS_VISIBLE are added.
  void AddItem(TDialogItemClass itemClass, int id, DWORD style, short x, short y, short width,
               short height, const std::string& text = std::string());

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void AddWord(WORD w) { words_.push_back(w); }
  void AddDword(DWORD d);
  void AddText(const std::string& text);  // ANSI in, UTF-16 with terminator out
  void AlignToDword();

  // WORDs, so the buffer start is aligned as the template needs.
  std::vector<WORD> words_;
};
