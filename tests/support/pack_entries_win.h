// The registry entries an install leaves for the game, read and laid out
// past the classes under test.
#pragma once

#include <string>

#include "tests/support/product_key_win.h"

inline const std::string kPackKeyPath = std::string(kProductPath) + "\\Pack";

// A REG_SZ value holding text and its one terminating zero.
void SetStringValue(const std::string& key, const std::string& name, const std::string& text);
// The bytes a REG_SZ value of that text holds.
std::string StoredString(const std::string& text);

// The values of the pack in one slot.
struct PackEntries {
  RawValue pack;  // Pack<N>
  RawValue comm;  // Comm<N>
  RawValue cir;   // Cir<N>
  bool Any() const { return pack.exists || comm.exists || cir.exists; }
};
PackEntries ReadPackEntries(int number);
