// Owner of one open registry key handle.
#pragma once

#include <windows.h>

#include <utility>

// Move-only, so that two owners never close the same handle; null stands for no key.
class RegKeyHandle {
 public:
  RegKeyHandle() = default;
  explicit RegKeyHandle(HKEY key) : key_(key) {}
  RegKeyHandle(const RegKeyHandle&) = delete;
  RegKeyHandle& operator=(const RegKeyHandle&) = delete;
  RegKeyHandle(RegKeyHandle&& other) noexcept : key_(other.Detach()) {}
  RegKeyHandle& operator=(RegKeyHandle&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  ~RegKeyHandle() { Reset(); }

  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

  // The key passed in must not be the one already held, which would be closed and then kept.
  void Reset(HKEY key = nullptr) {
    if (key_) RegCloseKey(key_);
    key_ = key;
  }
  // Gives up ownership: closing the returned handle is now the caller's task.
  HKEY Detach() { return std::exchange(key_, nullptr); }

 private:
  HKEY key_ = nullptr;
};
