/*
 * Wraps the registry calls around one owned current key. OpenKey and KeyExists turn a path into a
 * base handle and a sub key through Resolve, while the value methods work on the current key
 * alone. The handle and current_path_ are set and cleared together, so the path always describes
 * the open key. A key that cannot be opened is reported as false, but a string that cannot be read
 * or written raises an exception.
 */
#include "platform/registry_win.h"

#include <algorithm>

#include "platform/exceptions.h"
#include "platform/growing_buffer.h"
#include "platform/strings.h"
#include "platform/system_error_win.h"

namespace {

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

[[noreturn]] void RaiseGetDataFailed(const std::string& name) {
  throw ERegistryException("Failed to get data for '" + name + "'");
}

[[noreturn]] void RaiseInvalidType(const std::string& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}

}  // namespace

TRegistry::TRegistry() : root_key_(HKEY_CURRENT_USER) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_key_ = root;
}

TRegistry::Target TRegistry::Resolve(const std::string& key) const {
  Target target;
  if (!key.empty() && key.front() == '\\') {
    target.base = root_key_;
    // "\Software\App\" gives "Software\App", whichever key is open. In double-byte code pages the
    // second byte of a character can equal a backslash, hence the lead-byte test.
    target.sub_key = ExcludeTrailingSeparators(key.substr(1), kKeyPathSeparators, IsAnsiLeadByte);
    target.full_path = target.sub_key;
    return target;
  }
  target.sub_key = ExcludeTrailingSeparators(key, kKeyPathSeparators, IsAnsiLeadByte);
  if (!current_) {
    target.base = root_key_;
    target.full_path = target.sub_key;
    return target;
  }
  target.base = current_.Get();
  // With "Software" open, "App" gives "Software\App" and an empty key means the open key itself.
  // The current path is empty when the root itself was opened.
  if (target.sub_key.empty())
    target.full_path = current_path_;
  else if (current_path_.empty())
    target.full_path = target.sub_key;
  else
    target.full_path = current_path_ + "\\" + target.sub_key;
  return target;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  const Target target = Resolve(key);
  HKEY opened = nullptr;
  LONG status;
  // An empty sub key names the base itself, so there is nothing to create.
  if (canCreate && !target.sub_key.empty()) {
    DWORD disposition = 0;
    status = RegCreateKeyExA(target.base, target.sub_key.c_str(), 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &opened, &disposition);
  } else {
    status = RegOpenKeyExA(target.base, target.sub_key.c_str(), 0, KEY_ALL_ACCESS,
                           &opened);
  }
  // Nothing has changed yet, so after a refusal the previous key stays open with its path.
  if (status != ERROR_SUCCESS) return false;
  // Take ownership before closing the old key: the new one may have been
  // opened relative to it.
  TRegKeyHandle fresh(opened);
  CloseKey();
  current_ = std::move(fresh);
  // Must follow CloseKey, which clears the path.
  current_path_ = target.full_path;
  return true;
}

void TRegistry::CloseKey() {
  if (!current_) return;
  // The flush needs the handle, so it comes before Reset.
  if (!lazy_write_) RegFlushKey(current_.Get());
  current_.Reset();
  current_path_.clear();
}

bool TRegistry::ValueExists(const std::string& name) const {
  if (!current_) return false;
  return RegQueryValueExA(current_.Get(), name.c_str(), nullptr, nullptr, nullptr,
                          nullptr) == ERROR_SUCCESS;
}

DWORD TRegistry::GetDataType(const std::string& name) const {
  DWORD type = REG_NONE;
  // A value can itself be stored as REG_NONE; ValueExists tells that from a missing one.
  if (!current_ ||
      RegQueryValueExA(current_.Get(), name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
    return REG_NONE;
  return type;
}

std::string TRegistry::ReadString(const std::string& name) const {
  DWORD type = REG_NONE;
  DWORD size = 0;
  // Asks for type and size only. With no key open the null handle makes the query fail, and the
  // read raises.
  if (RegQueryValueExA(current_.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS)
    RaiseGetDataFailed(name);
  if (!IsStringType(type)) RaiseInvalidType(name);

  // The value may grow between the two queries.
  std::string data;
  // Keeps a type that changed between the queries apart from a failed read, since both end the
  // loop as Failed.
  bool string_type = true;
  // The extra byte keeps the buffer non-empty for a value without data: size 0 asks for 1 byte.
  const bool read = ReadIntoGrowingBuffer(static_cast<size_t>(size) + 1, MAXDWORD, [&](size_t buffer_size) {
    data.assign(buffer_size, '\0');
    // Carries the capacity in and the byte count out; on ERROR_MORE_DATA it holds the size needed.
    DWORD got = static_cast<DWORD>(buffer_size);
    const LONG status =
        RegQueryValueExA(current_.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &got);
    if (status == ERROR_MORE_DATA) return TBufferRead{TBufferRead::TooSmall, static_cast<size_t>(got) + 1};
    if (status != ERROR_SUCCESS) return TBufferRead{TBufferRead::Failed};
    string_type = IsStringType(type);
    data.resize(std::min<size_t>(got, data.size()));
    return TBufferRead{string_type ? TBufferRead::Read : TBufferRead::Failed};
  });
  // Tested before read, which is false in this case too and would give the less exact message.
  if (!string_type) RaiseInvalidType(name);
  if (!read) RaiseGetDataFailed(name);
  // The stored size normally counts the terminating zero: "abc" arrives as 4 bytes and is cut to
  // 3. Data stored without a zero is kept whole.
  const size_t zero = data.find('\0');
  if (zero != std::string::npos) data.resize(zero);
  return data;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  const std::string message = "Failed to set data for '" + name + "'";
  // "abc" is stored as 4 bytes. A zero inside value is written too, but ReadString stops at it.
  const size_t bytes = value.size() + 1;  // one terminating zero
  if (!current_ || bytes > MAXDWORD) throw ERegistryException(message);
  const LONG status = RegSetValueExA(current_.Get(), name.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(bytes));
  if (status != ERROR_SUCCESS) RaiseSystemError<ERegistryException>(message, static_cast<DWORD>(status));
}

bool TRegistry::KeyExists(const std::string& name) const {
  const Target target = Resolve(name);
  HKEY opened = nullptr;
  // Asks for the same access as OpenKey, so a key that exists but refuses full access counts as
  // absent.
  if (RegOpenKeyExA(target.base, target.sub_key.c_str(), 0, KEY_ALL_ACCESS, &opened) !=
      ERROR_SUCCESS)
    return false;
  // Closes the handle on return; the current key is not touched.
  TRegKeyHandle probe(opened);
  return true;
}
