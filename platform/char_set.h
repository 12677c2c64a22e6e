// A set of 8-bit character codes, usable in constant expressions.
#pragma once

class TCharSet {
 public:
  constexpr TCharSet() : bits_{} {}

  // Adds the codes from..to, both included.
  constexpr TCharSet& Include(unsigned from, unsigned to) {
    for (unsigned c = from; c <= to && c < 256; ++c) bits_[c] = true;
    return *this;
  }
  constexpr bool Contains(unsigned char c) const { return bits_[c]; }
  constexpr int Count() const {
    int n = 0;
    for (bool b : bits_) n += b ? 1 : 0;
    return n;
  }

 private:
  bool bits_[256];
};
