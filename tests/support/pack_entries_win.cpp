/*
 * Builds value names from the slot number, so slot 6 reads Pack6, Comm6 and Cir6.
 */
#include "tests/support/pack_entries_win.h"

void SetStringValue(const std::string& key, const std::string& name, const std::string& text) {
  SetRawValue(key, name, REG_SZ, StoredString(text));
}

// "abc" becomes four bytes, the terminator counted.
std::string StoredString(const std::string& text) { return text + '\0'; }

PackEntries ReadPackEntries(int number) {
  const std::string n = std::to_string(number);
  return {GetRawValue(kPackKeyPath, "Pack" + n), GetRawValue(kPackKeyPath, "Comm" + n),
          GetRawValue(kPackKeyPath, "Cir" + n)};
}
