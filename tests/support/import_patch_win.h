// Puts a stand-in in place of a system function for the calls this
// program makes through its import table, until the patch goes: a test
// can make one call fail the way the system would, or watch the calls.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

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

// Patches that come and go together, undone in reverse order. Each stand-in
// reaches the system's function through the pointer Add fills in, which
// stays null when the program does not import the function (the stand-in
// is then never called).
class ImportPatches {
 public:
  template <class F>
  void Add(const char* dll, const char* function, F* replacement, F** original) {
    patches_.push_back(std::make_unique<ImportPatch>(dll, function, replacement));
    *original = patches_.back()->Original<F>();
  }
  ~ImportPatches() {
    while (!patches_.empty()) patches_.pop_back();
  }

 private:
  std::vector<std::unique_ptr<ImportPatch>> patches_;
};
