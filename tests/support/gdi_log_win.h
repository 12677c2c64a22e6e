// Records the GDI calls the program makes while one is alive, by patching
// the program's import table, so tests can tell which objects were made and
// whether each was deleted. One at a time; the main thread's calls only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/import_patch_win.h"

struct GdiCall {
  std::string name;  // "CreateSolidBrush", "DeleteObject", "FillRect", ...
  HANDLE handle;     // the object made, deleted or used
};

class GdiLog {
 public:
  GdiLog();
  GdiLog(const GdiLog&) = delete;
  GdiLog& operator=(const GdiLog&) = delete;
  ~GdiLog();

  const std::vector<GdiCall>& Calls() const { return calls_; }
  std::vector<GdiCall> Calls(const std::string& name) const;
  // Objects made by the Create* calls and not deleted since.
  std::vector<HANDLE> Alive() const;
  // Handles the Create* calls returned, in order.
  std::vector<HANDLE> Created() const;
  // Makes the n-th CreateSolidBrush (from 0) return null.
  int fail_brush_at = -1;

  void Record(const char* name, HANDLE handle);

 private:
  std::vector<GdiCall> calls_;
  ImportPatches patches_;
  int brushes_ = 0;
  friend HBRUSH WINAPI LoggedCreateSolidBrush(COLORREF color);
};
