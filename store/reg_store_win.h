// The registry store: guarded reading, writing and testing of string values
// below the game's key. Each operation opens one key and releases it again;
// misuse is reported to the user, never raised.
#pragma once

#include <string>

#include "platform/error_sink_win.h"
#include "platform/registry_win.h"

class tCipherReg : public TRegistry {
 public:
  // Absolute, so it never depends on a key that happens to be open.
  static constexpr char ProductKey[] = "\\SOFTWARE\\Zorvanel\\";

  // Misuse and what opening a key raises are reported through errors.
  explicit tCipherReg(TErrorSink& errors);

  // Opens Key for the main thread only. A key found still open is closed
  // and reported first; then a call from another thread is reported and
  // refused, opening nothing.
  bool SafeOpenKey(const std::string& key, bool canCreate);
  // Closes the key; from then on closes no longer wait for the flush.
  void ReleaseKey();

  // Creates the keys when missing. A failed write leaves the key open on
  // purpose: the next operation finds and reports it.
  void WriteValue(const std::string& subKey, const std::string& name,
                  const std::string& value);
  // Default when the key or the value is missing; an existing empty value
  // gives the empty text.
  std::string ReadValue(const std::string& subKey, const std::string& name,
                        const std::string& defaultValue);
  // The same, and whether the value read is an expandable string
  // (REG_EXPAND_SZ), found under the same opening; false for Default.
  std::string ReadValue(const std::string& subKey, const std::string& name,
                        const std::string& defaultValue, bool& expandable);
  // Opens the product key itself and asks for Name below it.
  bool HasSubKey(const std::string& name);
  // Removes the value; false when it is still there.
  bool DeleteValue(const std::string& subKey, const std::string& name);
  // Removes the sub-key of the product key when it holds nothing.
  void DeleteEmptyKey(const std::string& subKey);

 private:
  TErrorSink& errors_;
};

extern tCipherReg* RegStore;
