// The mouse cursor shape of the whole application (Screen.Cursor).
#pragma once

// 0 is the default shape (crDefault); negative values are the stock shapes.
constexpr int crDefault = 0;
constexpr int crArrow = -2;
constexpr int crHourGlass = -11;

class TScreen {
 public:
  int Cursor() const { return cursor_; }
  // Shows the shape at once; our windows keep it while it is not the
  // default (WM_SETCURSOR).
  void SetCursor(int cursor);
  void ApplyCursor() const;

 private:
  int cursor_ = crDefault;
};

// Set by the application object for its lifetime; null without one.
extern TScreen* Screen;
