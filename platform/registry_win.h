// Registry access over the Win32 "A" functions: one open key at a time,
// addressed by paths below a root key. Uses the 32-bit registry view.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handles_win.h"

class TRegistry {
 public:
  TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  virtual ~TRegistry();  // closes a key that is still open

  HKEY RootKey() const { return root_key_; }
  // A new root makes the open key's path meaningless, so it closes the key.
  void SetRootKey(HKEY root);

  // Opens Key with KEY_ALL_ACCESS. A path starting with "\" is taken from
  // RootKey, any other from the open key (or RootKey when none is open).
  // With canCreate every missing key along the path is created. Returns
  // false when the system refuses; on success the previous key is closed.
  bool OpenKey(const std::string& key, bool canCreate);
  // Closes the open key, if any; without LazyWrite it waits for the flush.
  void CloseKey();

  HKEY CurrentKey() const { return current_.Get(); }
  // Path of the open key from RootKey, without leading or trailing "\".
  const std::string& CurrentPath() const { return current_path_; }
  bool LazyWrite() const { return lazy_write_; }
  void SetLazyWrite(bool lazy) { lazy_write_ = lazy; }

  bool ValueExists(const std::string& name) const;
  // The value's registry type (REG_SZ, REG_EXPAND_SZ, ...); REG_NONE when
  // there is no such value.
  DWORD GetDataType(const std::string& name) const;
  // REG_SZ or REG_EXPAND_SZ (unexpanded), cut at the first zero byte.
  // Raises ERegistryException for other types and for a failed read.
  std::string ReadString(const std::string& name) const;
  // Stores a REG_SZ with one terminating zero; raises ERegistryException.
  void WriteString(const std::string& name, const std::string& value);
  // Whether the key can be opened with full access; "" is the open key.
  bool KeyExists(const std::string& name) const;

 private:
  struct Target {
    HKEY base;
    std::string sub_key;  // relative to base, no leading or trailing "\"
    std::string full_path;
  };
  Target Resolve(const std::string& key) const;

  HKEY root_key_;
  TRegKeyHandle current_;
  std::string current_path_;
  bool lazy_write_ = false;
};
