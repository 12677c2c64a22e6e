#include "tests/support/gdi_log_win.h"

#include <algorithm>
#include <cstring>

namespace {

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

bool IsCreate(const std::string& name) { return name.compare(0, 6, "Create") == 0; }
bool IsDelete(const std::string& name) { return name == "DeleteObject" || name == "DeleteDC"; }

void** FindImportSlot(const char* dll, void* target) {
  BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name;
       ++imp) {
    if (_stricmp(reinterpret_cast<char*>(base + imp->Name), dll) != 0) continue;
    for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
         thunk->u1.Function; ++thunk)
      if (reinterpret_cast<void*>(thunk->u1.Function) == target)
        return reinterpret_cast<void**>(&thunk->u1.Function);
  }
  return nullptr;
}

}  // namespace

HBRUSH WINAPI LoggedCreateSolidBrush(COLORREF color) {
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
  Record("DeleteObject", h);
  return RealDeleteObject(h);
}

BOOL WINAPI LoggedDeleteDC(HDC h) {
  Record("DeleteDC", h);
  return RealDeleteDC(h);
}

HGDIOBJ WINAPI LoggedSelectObject(HDC dc, HGDIOBJ h) {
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
  g_log = this;
  Hook("gdi32.dll", "CreateSolidBrush", &LoggedCreateSolidBrush, &RealCreateSolidBrush);
  Hook("gdi32.dll", "CreatePen", &LoggedCreatePen, &RealCreatePen);
  Hook("gdi32.dll", "CreatePolygonRgn", &LoggedCreatePolygonRgn, &RealCreatePolygonRgn);
  Hook("gdi32.dll", "CreateDIBSection", &LoggedCreateDIBSection, &RealCreateDIBSection);
  Hook("gdi32.dll", "CreateCompatibleBitmap", &LoggedCreateCompatibleBitmap, &RealCreateCompatibleBitmap);
  Hook("gdi32.dll", "CreateCompatibleDC", &LoggedCreateCompatibleDC, &RealCreateCompatibleDC);
  Hook("gdi32.dll", "DeleteObject", &LoggedDeleteObject, &RealDeleteObject);
  Hook("gdi32.dll", "DeleteDC", &LoggedDeleteDC, &RealDeleteDC);
  Hook("gdi32.dll", "SelectObject", &LoggedSelectObject, &RealSelectObject);
  Hook("gdi32.dll", "SelectClipRgn", &LoggedSelectClipRgn, &RealSelectClipRgn);
  Hook("gdi32.dll", "SaveDC", &LoggedSaveDC, &RealSaveDC);
  Hook("gdi32.dll", "RestoreDC", &LoggedRestoreDC, &RealRestoreDC);
  Hook("gdi32.dll", "RoundRect", &LoggedRoundRect, &RealRoundRect);
  Hook("user32.dll", "FillRect", &LoggedFillRect, &RealFillRect);
}

GdiLog::~GdiLog() {
  for (const Patch& p : patches_) {
    DWORD old = 0;
    VirtualProtect(p.slot, sizeof(void*), PAGE_READWRITE, &old);
    *p.slot = p.original;
    VirtualProtect(p.slot, sizeof(void*), old, &old);
  }
  g_log = nullptr;
}

void GdiLog::HookSlot(const char* dll, const char* function, void* replacement, void** real) {
  void* target = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(dll), function));
  *real = target;
  void** slot = target ? FindImportSlot(dll, target) : nullptr;
  if (!slot) return;  // the program does not call it
  DWORD old = 0;
  VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
  patches_.push_back(Patch{slot, *slot});
  *slot = replacement;
  VirtualProtect(slot, sizeof(void*), old, &old);
}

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
      auto it = std::find(alive.begin(), alive.end(), c.handle);
      if (it != alive.end()) alive.erase(it);
    }
  }
  return alive;
}
