// Values found by a text key in constant time, for the few places that
// match names by their case key: a smaller table than the library's hash
// map, which every player would download. Portable: no windows.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TKeyIndex {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // Room for `expected` keys before the table grows.
  explicit TKeyIndex(size_t expected);
  // The value stored for key; npos when there is none.
  size_t Find(const std::string& key) const;
  // Stores value for key unless the key has one; returns the value the key
  // has afterwards.
  size_t Add(std::string key, size_t value);

 private:
  // Where key is, or the free slot where it would go.
  size_t Slot(const std::string& key) const;
  void Grow();

  std::vector<std::string> keys_;
  std::vector<size_t> values_;  // npos in a free slot
  size_t count_ = 0;
};
