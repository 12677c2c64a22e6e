// A start-up benchmark baseline: the empty maximised window holding what the
// installer's window holds in the common controls' themed look (the
// installer's manifest): three panels with the labels' texts in their four
// fonts, three push buttons, the read-only edit field with a path in it, the
// first button focused. Nothing else of the installer: no hidden window, no
// icon, no registry, no gradient, no cards. The start of this program is the
// least a window with those controls costs.
#include <windows.h>
#include <commctrl.h>

#include "baseline_window.h"

namespace {

const char kFontName[] = "MS Sans Serif";
struct FontLook {
  int height;
  bool bold;
  BYTE charset;
  const char* name;
};
// The button and label fonts, then the edit field's.
constexpr FontLook kFonts[] = {{-11, false, DEFAULT_CHARSET, kFontName},
                               {-19, true, RUSSIAN_CHARSET, kFontName},
                               {-13, true, DEFAULT_CHARSET, kFontName},
                               {-16, true, DEFAULT_CHARSET, kFontName},
                               {-13, true, RUSSIAN_CHARSET, "System"}};
constexpr int kFontCount = sizeof(kFonts) / sizeof(kFonts[0]);
HFONT g_fonts[kFontCount];

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProcA(window, message, wparam, lparam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ old_font = SelectObject(dc, g_fonts[0]);
  for (int i = 0; i < kFontCount - 1; ++i) {
    SelectObject(dc, g_fonts[i]);
    RECT line = {10, 4 + 24 * i, r.right - 10, 28 + 24 * i};
    DrawTextA(dc, "Select directory to Pack:", -1, &line, DT_LEFT | DT_NOPREFIX);
  }
  SelectObject(dc, old_font);
  EndPaint(window, &paint);
  return 0;
}

HWND Child(const char* window_class, const char* text, DWORD style, DWORD ex_style, RECT r, HWND parent,
           HFONT font) {
  const HWND child = CreateWindowExA(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                     r.right, r.bottom, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (child && font) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  for (int i = 0; i < kFontCount; ++i)
    g_fonts[i] = CreateFontA(kFonts[i].height, 0, 0, 0, kFonts[i].bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             kFonts[i].charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, kFonts[i].name);

  if (!RegisterBaselineClass(instance, "ControlsWindow")) return 1;
  WNDCLASSA panel_class = {};
  panel_class.lpfnWndProc = PanelProc;
  panel_class.hInstance = instance;
  panel_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  panel_class.lpszClassName = "ControlsPanel";
  if (!RegisterClassA(&panel_class)) return 1;

  // The installer's window style and restored place.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD ex_style = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
  RECT frame = {0, 0, 688, 453};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const HWND window = CreateWindowExA(ex_style, "ControlsWindow", "Controls window", style, 181, 116,
                                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                      nullptr);
  if (!window) return 1;
  const DWORD panel_style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  const HWND outer = Child("ControlsPanel", "", panel_style, WS_EX_CONTROLPARENT, {120, 96, 513, 201}, window, nullptr);
  const HWND inner = Child("ControlsPanel", "", panel_style, WS_EX_CONTROLPARENT, {7, 7, 499, 187}, outer, nullptr);
  Child("ControlsPanel", "", panel_style, WS_EX_CONTROLPARENT, {1, 1, 497, 40}, inner, nullptr);
  const HWND first = Child("BUTTON", "Install pack", WS_TABSTOP | BS_PUSHBUTTON, 0, {8, 148, 129, 33}, inner,
                           g_fonts[0]);
  Child("BUTTON", "Exit", WS_TABSTOP | BS_PUSHBUTTON, 0, {364, 148, 129, 33}, inner, g_fonts[0]);
  Child("EDIT", "C:\\users\\Public\\Temp\\", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE,
        {12, 114, 409, 24}, inner, g_fonts[kFontCount - 1]);
  Child("BUTTON", "Browse..", BS_PUSHBUTTON, 0, {426, 114, 65, 24}, inner, g_fonts[0]);

  ShowWindow(window, SW_SHOWMAXIMIZED);
  UpdateWindow(window);
  SetFocus(first);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  for (HFONT font : g_fonts) DeleteObject(font);
  return static_cast<int>(message.wParam);
}
