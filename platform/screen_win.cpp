/*
 * Remembers the requested shape, but shows just two: the hourglass for crHourGlass and the arrow
 * for other values.
 */
#include "platform/screen_win.h"

#include <windows.h>

TScreen* Screen = nullptr;

void TScreen::SetCursor(int cursor) {
  cursor_ = cursor;
  ApplyCursor();
}

void TScreen::ApplyCursor() const {
  ::SetCursor(LoadCursorA(nullptr, cursor_ == crHourGlass ? IDC_WAIT : IDC_ARROW));
}
