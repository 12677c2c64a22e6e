/*
 * Swaps the program's import slots for hooks that note the function's name and one handle, then
 * pass the call to the system through the matching Real pointer. The GdiLog constructor publishes
 * itself in g_log and installs the hooks; each hook appends to calls_ by way of g_log. The queries
 * replay calls_ in order, so they can tell a handle that was deleted from one still in use.
 */
#include "tests/support/gdi_log_win.h"

#include <algorithm>

namespace {

// The log the hooks write to, null while none is alive. The hooks must keep the system's
// signatures, which leave no room for an object, so they find it here.
GdiLog* g_log = nullptr;

void Record(const char* name, HANDLE handle) {
  if (g_log) g_log->Record(name, handle);
}

// The real functions: calls from here through the patched table would come
// straight back.
decltype(&CreateSolidBrush) RealCreateSolidBrush;
decltype(&CreatePen) RealCreatePen;
decltype(&CreatePolygonRgn) RealCreatePolygonRgn;
decltype(&CreateDIBSection) RealCreateDIBSection;
decltype(&CreateCompatibleBitmap) RealCreateCompatibleBitmap;
decltype(&CreateCompatibleDC) RealCreateCompatibleDC;
decltype(&DeleteObject) RealDeleteObject;
decltype(&DeleteDC) RealDeleteDC;
decltype(&SelectObject) RealSelectObject;
decltype(&SelectClipRgn) RealSelectClipRgn;
decltype(&SaveDC) RealSaveDC;
decltype(&RestoreDC) RealRestoreDC;
decltype(&RoundRect) RealRoundRect;
decltype(&FillRect) RealFillRect;

// Goes by the first six letters, so a hook recorded under another Create name counts as making an
// object without a change here.
bool IsCreate(const std::string& name) { return name.compare(0, 6, "Create") == 0; }
bool IsDelete(const std::string& name) { return name == "DeleteObject" || name == "DeleteDC"; }

}  // namespace

// Stays outside the unnamed namespace because GdiLog names it as a friend; a function of that name
// inside would be a different one, without access to brushes_.
HBRUSH WINAPI LoggedCreateSolidBrush(COLORREF color) {
  // Compares the count before raising it: with fail_brush_at 2 the third call since the log was
  // made fails, and the default -1 never matches. The real function is then not called, and the
  // null is still recorded.
  const bool fail = g_log && g_log->brushes_++ == g_log->fail_brush_at;
  HBRUSH h = fail ? nullptr : RealCreateSolidBrush(color);
  Record("CreateSolidBrush", h);
  return h;
}

namespace {

HPEN WINAPI LoggedCreatePen(int style, int width, COLORREF color) {
  HPEN h = RealCreatePen(style, width, color);
  Record("CreatePen", h);
  return h;
}

HRGN WINAPI LoggedCreatePolygonRgn(const POINT* points, int count, int mode) {
  HRGN h = RealCreatePolygonRgn(points, count, mode);
  Record("CreatePolygonRgn", h);
  return h;
}

HBITMAP WINAPI LoggedCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                      HANDLE section, DWORD offset) {
  HBITMAP h = RealCreateDIBSection(dc, info, usage, bits, section, offset);
  Record("CreateDIBSection", h);
  return h;
}

HBITMAP WINAPI LoggedCreateCompatibleBitmap(HDC dc, int w, int h) {
  HBITMAP b = RealCreateCompatibleBitmap(dc, w, h);
  Record("CreateCompatibleBitmap", b);
  return b;
}

HDC WINAPI LoggedCreateCompatibleDC(HDC dc) {
  HDC h = RealCreateCompatibleDC(dc);
  Record("CreateCompatibleDC", h);
  return h;
}

BOOL WINAPI LoggedDeleteObject(HGDIOBJ h) {
  // Recorded before the outcome is known, so a deletion the system refuses counts as a deletion
  // too.
  Record("DeleteObject", h);
  return RealDeleteObject(h);
}

BOOL WINAPI LoggedDeleteDC(HDC h) {
  Record("DeleteDC", h);
  return RealDeleteDC(h);
}

HGDIOBJ WINAPI LoggedSelectObject(HDC dc, HGDIOBJ h) {
  // Keeps the object selected, not the device context or the object it replaces; SaveDC, RestoreDC
  // and RoundRect have no such object and record the context.
  Record("SelectObject", h);
  return RealSelectObject(dc, h);
}

int WINAPI LoggedSelectClipRgn(HDC dc, HRGN h) {
  Record("SelectClipRgn", h);
  return RealSelectClipRgn(dc, h);
}

int WINAPI LoggedSaveDC(HDC dc) {
  Record("SaveDC", dc);
  return RealSaveDC(dc);
}

BOOL WINAPI LoggedRestoreDC(HDC dc, int id) {
  Record("RestoreDC", dc);
  return RealRestoreDC(dc, id);
}

int WINAPI LoggedFillRect(HDC dc, const RECT* r, HBRUSH h) {
  Record("FillRect", h);
  return RealFillRect(dc, r, h);
}

BOOL WINAPI LoggedRoundRect(HDC dc, int l, int t, int r, int b, int w, int h) {
  Record("RoundRect", dc);
  return RealRoundRect(dc, l, t, r, b, w, h);
}

}  // namespace

GdiLog::GdiLog() {
  // Set before the first patch, so a hook finds the log as soon as it can be called.
  g_log = this;
  patches_.Add("gdi32.dll", "CreateSolidBrush", &LoggedCreateSolidBrush, &RealCreateSolidBrush);
  patches_.Add("gdi32.dll", "CreatePen", &LoggedCreatePen, &RealCreatePen);
  patches_.Add("gdi32.dll", "CreatePolygonRgn", &LoggedCreatePolygonRgn, &RealCreatePolygonRgn);
  patches_.Add("gdi32.dll", "CreateDIBSection", &LoggedCreateDIBSection, &RealCreateDIBSection);
  patches_.Add("gdi32.dll", "CreateCompatibleBitmap", &LoggedCreateCompatibleBitmap, &RealCreateCompatibleBitmap);
  patches_.Add("gdi32.dll", "CreateCompatibleDC", &LoggedCreateCompatibleDC, &RealCreateCompatibleDC);
  patches_.Add("gdi32.dll", "DeleteObject", &LoggedDeleteObject, &RealDeleteObject);
  patches_.Add("gdi32.dll", "DeleteDC", &LoggedDeleteDC, &RealDeleteDC);
  patches_.Add("gdi32.dll", "SelectObject", &LoggedSelectObject, &RealSelectObject);
  patches_.Add("gdi32.dll", "SelectClipRgn", &LoggedSelectClipRgn, &RealSelectClipRgn);
  patches_.Add("gdi32.dll", "SaveDC", &LoggedSaveDC, &RealSaveDC);
  patches_.Add("gdi32.dll", "RestoreDC", &LoggedRestoreDC, &RealRestoreDC);
  patches_.Add("gdi32.dll", "RoundRect", &LoggedRoundRect, &RealRoundRect);
  // FillRect belongs to user32; under gdi32.dll the slot would not be found and the calls would go
  // unrecorded.
  patches_.Add("user32.dll", "FillRect", &LoggedFillRect, &RealFillRect);
}

// This runs before the members go, so a call made while patches_ restores the table is passed on
// but no longer recorded.
GdiLog::~GdiLog() { g_log = nullptr; }

void GdiLog::Record(const char* name, HANDLE handle) { calls_.push_back(GdiCall{name, handle}); }

std::vector<GdiCall> GdiLog::Calls(const std::string& name) const {
  std::vector<GdiCall> out;
  for (const GdiCall& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

std::vector<HANDLE> GdiLog::Created() const {
  std::vector<HANDLE> out;
  for (const GdiCall& c : calls_)
    if (IsCreate(c.name) && c.handle) out.push_back(c.handle);
  return out;
}

std::vector<HANDLE> GdiLog::Alive() const {
  std::vector<HANDLE> alive;
  for (const GdiCall& c : calls_) {
    if (IsCreate(c.name) && c.handle) alive.push_back(c.handle);
    if (IsDelete(c.name)) {
      // Erases one entry, as the system may hand out a deleted handle's value again: create A,
      // delete A, create A leaves one A. A deleted object the log never saw made is ignored.
      auto it = std::find(alive.begin(), alive.end(), c.handle);
      if (it != alive.end()) alive.erase(it);
    }
  }
  return alive;
}
