/*
 * Works on HKLM through the plain registry API. Reads and writes open their key with OpenRaw,
 * which creates a missing key for a write but not for a read. A failed write or tree deletion
 * throws, so a test does not go on with a wrong layout, while a failed read comes back with exists
 * false.
 */
#include "tests/support/product_key_win.h"

#include <stdexcept>

#include "platform/exceptions.h"
#include "platform/handles_win.h"

namespace {

TRegKeyHandle OpenRaw(const std::string& path, bool create) {
  HKEY key = nullptr;
  LONG status =
      create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                               KEY_ALL_ACCESS, nullptr, &key, nullptr)
             : RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key);
  return TRegKeyHandle(status == ERROR_SUCCESS ? key : nullptr);
}

}  // namespace

void DeleteProductKey() {
  const LONG status = RegDeleteTreeA(HKEY_LOCAL_MACHINE, kProductPath);
  // A key that is already missing counts as deleted, so a test can start on a clean registry.
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
    throw std::runtime_error("cannot delete the product key");
  // RegDeleteTree empties the key but may leave it behind.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kProductPath);
}

bool RawKeyExists(const std::string& path) { return static_cast<bool>(OpenRaw(path, false)); }

void SetRawValue(const std::string& path, const std::string& name, DWORD type,
                 const std::string& data) {
  TRegKeyHandle key = OpenRaw(path, true);
  if (!key ||
      RegSetValueExA(key.Get(), name.c_str(), 0, type,
                     reinterpret_cast<const BYTE*>(data.data()),
                     static_cast<DWORD>(data.size())) != ERROR_SUCCESS)
    throw std::runtime_error("cannot set " + path + "\\" + name);
}

RawValue GetRawValue(const std::string& path, const std::string& name) {
  RawValue value;
  TRegKeyHandle key = OpenRaw(path, false);
  DWORD size = 0;
  // The first query has no buffer and yields just the type and size; the second fetches the bytes.
  if (!key || RegQueryValueExA(key.Get(), name.c_str(), nullptr, &value.type, nullptr,
                               &size) != ERROR_SUCCESS)
    return value;
  value.data.assign(size, '\0');
  if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &value.type,
                       reinterpret_cast<BYTE*>(&value.data[0]), &size) != ERROR_SUCCESS)
    return value;
  // size now holds the bytes really read. A value of zero length ends with empty data but exists
  // true, which tells it from a missing one.
  value.data.resize(size);
  value.exists = true;
  return value;
}

// Requests no information at all: the status alone tells whether the handle is still valid.
bool HandleIsOpen(HKEY key) {
  return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Other exception types pass through to the caller.
std::string RegistryErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return "(nothing raised)";
}
