// Owners of Win32 handles, each giving its handle back exactly once. One
// template; a traits class names the handle type, its "no handle" value and
// how it is given back. What giving back needs besides the handle (the
// window of a DC, the DC of a selection) travels in the traits' Context.
#pragma once

#include <windows.h>

#include <utility>

struct TNoContext {};

template <class Traits>
class TOwnedHandle {
 public:
  using Handle = typename Traits::Handle;
  using Context = typename Traits::Context;

  TOwnedHandle() = default;
  explicit TOwnedHandle(Handle handle, Context context = Context()) : handle_(handle), context_(context) {}
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;
  TOwnedHandle(TOwnedHandle&& other) noexcept : context_(other.context_) { handle_ = other.Detach(); }
  TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
    if (this != &other) {
      const Context context = other.context_;
      Reset(other.Detach(), context);
    }
    return *this;
  }
  ~TOwnedHandle() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::None(); }

  void Reset(Handle handle = Traits::None(), Context context = Context()) {
    if (handle_ != Traits::None()) Traits::Close(handle_, context_);
    handle_ = handle;
    context_ = context;
  }
  // Gives up ownership without giving the handle back.
  Handle Detach() { return std::exchange(handle_, Traits::None()); }

 private:
  Handle handle_ = Traits::None();
  Context context_{};
};

// --- GDI objects: brushes, pens, regions, bitmaps, fonts ---

template <class H>
struct TGdiObjectTraits {
  using Handle = H;
  using Context = TNoContext;
  static Handle None() { return nullptr; }
  static void Close(Handle h, const Context&) { DeleteObject(h); }
};

using TBrushObject = TOwnedHandle<TGdiObjectTraits<HBRUSH>>;
using TPenObject = TOwnedHandle<TGdiObjectTraits<HPEN>>;
using TRegionObject = TOwnedHandle<TGdiObjectTraits<HRGN>>;
using TBitmapObject = TOwnedHandle<TGdiObjectTraits<HBITMAP>>;
using TFontObject = TOwnedHandle<TGdiObjectTraits<HFONT>>;

// --- Device contexts ---

struct TMemoryDCTraits {
  using Handle = HDC;
  using Context = TNoContext;
  static Handle None() { return nullptr; }
  static void Close(Handle h, const Context&) { DeleteDC(h); }
};

// A memory DC compatible with the given DC (the screen for null).
class TMemoryDC : public TOwnedHandle<TMemoryDCTraits> {
 public:
  explicit TMemoryDC(HDC compatible_with = nullptr) : TOwnedHandle(CreateCompatibleDC(compatible_with)) {}
};

struct TWindowDCTraits {
  using Handle = HDC;
  using Context = HWND;
  static Handle None() { return nullptr; }
  static void Close(Handle h, const Context& window) { ReleaseDC(window, h); }
};

// GetDC of a window (the screen for null), released at the end.
class TWindowDC : public TOwnedHandle<TWindowDCTraits> {
 public:
  explicit TWindowDC(HWND window = nullptr) : TOwnedHandle(GetDC(window), window) {}
};

struct TPaintDCTraits {
  using Handle = HDC;
  struct Context {
    HWND window;
    PAINTSTRUCT paint;
  };
  static Handle None() { return nullptr; }
  static void Close(Handle, const Context& c) { EndPaint(c.window, &c.paint); }
};

// BeginPaint, and EndPaint however the painting ends: the window is
// validated even when painting throws.
class TPaintDC : public TOwnedHandle<TPaintDCTraits> {
 public:
  explicit TPaintDC(HWND window) {
    Context c{window, {}};
    const HDC dc = BeginPaint(window, &c.paint);
    Reset(dc, c);
  }
};

// --- DC state ---

struct TSelectionTraits {
  using Handle = HGDIOBJ;  // the object selected before
  using Context = HDC;
  static Handle None() { return nullptr; }
  static void Close(Handle previous, const Context& dc) { SelectObject(dc, previous); }
};

// Selects an object into a DC and puts the previous one back at the end.
class TObjectSelection : public TOwnedHandle<TSelectionTraits> {
 public:
  TObjectSelection(HDC dc, HGDIOBJ object) : TOwnedHandle(Previous(SelectObject(dc, object)), dc) {}

 private:
  static HGDIOBJ Previous(HGDIOBJ h) { return h == HGDI_ERROR ? nullptr : h; }
};

struct TSavedDCTraits {
  using Handle = int;  // SaveDC's id
  using Context = HDC;
  static Handle None() { return 0; }
  static void Close(Handle id, const Context& dc) { RestoreDC(dc, id); }
};

// Saves a DC's state and restores exactly that state at the end. A failed
// save restores nothing, so it never pops a state saved by someone else.
class TSavedDCState : public TOwnedHandle<TSavedDCTraits> {
 public:
  explicit TSavedDCState(HDC dc) : TOwnedHandle(SaveDC(dc), dc) {}
  bool Saved() const { return static_cast<bool>(*this); }
};

// --- Kernel and registry handles ---

struct TRegKeyTraits {
  using Handle = HKEY;
  using Context = TNoContext;
  static Handle None() { return nullptr; }
  static void Close(Handle h, const Context&) { RegCloseKey(h); }
};

// A registry key that RegOpenKeyEx or RegCreateKeyEx opened.
using TRegKeyHandle = TOwnedHandle<TRegKeyTraits>;

struct TFileTraits {
  using Handle = HANDLE;
  using Context = TNoContext;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h, const Context&) { CloseHandle(h); }
};

// CreateFile's handle; INVALID_HANDLE_VALUE is "none".
using TFileHandle = TOwnedHandle<TFileTraits>;

struct TFindTraits {
  using Handle = HANDLE;
  using Context = TNoContext;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h, const Context&) { FindClose(h); }
};

// FindFirstFile's handle, closed with FindClose.
using TFindHandle = TOwnedHandle<TFindTraits>;

struct TKernelObjectTraits {
  using Handle = HANDLE;
  using Context = TNoContext;
  static Handle None() { return nullptr; }
  static void Close(Handle h, const Context&) { CloseHandle(h); }
};

// Processes, threads, events, pipes: the kernel objects whose "none" is
// null, unlike CreateFile's.
using TKernelHandle = TOwnedHandle<TKernelObjectTraits>;

struct TModuleTraits {
  using Handle = HMODULE;
  using Context = TNoContext;
  static Handle None() { return nullptr; }
  static void Close(Handle h, const Context&) { FreeLibrary(h); }
};

// LoadLibrary(Ex)'s module, given back with FreeLibrary.
using TModuleHandle = TOwnedHandle<TModuleTraits>;
