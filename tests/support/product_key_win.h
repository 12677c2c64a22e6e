// Direct access to HKLM\SOFTWARE\Zorvanel for tests, past the classes
// under test: to lay out a case and to check what was written.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

inline constexpr char kProductPath[] = "SOFTWARE\\Zorvanel";

// Removes the product key with everything below it.
void DeleteProductKey();
bool RawKeyExists(const std::string& path);
// Creates the key when missing; data is stored byte for byte.
void SetRawValue(const std::string& path, const std::string& name, DWORD type,
                 const std::string& data);

struct RawValue {
  bool exists = false;
  DWORD type = REG_NONE;
  std::string data;  // every byte, terminating zeros included
};
RawValue GetRawValue(const std::string& path, const std::string& name);

// Whether a key handle is still open.
bool HandleIsOpen(HKEY key);

// The message of the ERegistryException that call raises, or
// "(nothing raised)".
std::string RegistryErrorOf(const std::function<void()>& call);

// Deletes the product key when a test starts and when it ends.
class ProductKeyCleaner {
 public:
  ProductKeyCleaner() { DeleteProductKey(); }
  ProductKeyCleaner(const ProductKeyCleaner&) = delete;
  ProductKeyCleaner& operator=(const ProductKeyCleaner&) = delete;
  ~ProductKeyCleaner() { DeleteProductKey(); }
};
