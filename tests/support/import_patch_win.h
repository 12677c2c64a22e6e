// Puts a stand-in in place of a system function for the calls this
// program makes through its import table, until the patch goes: a test
// can make one call fail the way the system would.
#pragma once

#include <windows.h>

class ImportPatch {
 public:
  // Patches the program's import of function from dll; Active() is false
  // when the program does not import it.
  ImportPatch(const char* dll, const char* function, void* replacement);
  template <class F>
  ImportPatch(const char* dll, const char* function, F* replacement)
      : ImportPatch(dll, function, reinterpret_cast<void*>(replacement)) {}
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  ~ImportPatch();

  bool Active() const { return slot_ != nullptr; }
  // The system's own function, for the stand-in to pass calls on to.
  template <class F>
  F* Original() const {
    return reinterpret_cast<F*>(original_);
  }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};
