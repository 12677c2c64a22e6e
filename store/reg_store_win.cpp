/*
 * Reads, writes and deletes values under one product key, with one key open at a time. Each
 * operation starts with SafeOpenKey, which admits the main thread alone and turns an exception
 * from opening into a report and false; KeyRelease or ReleaseKey then closes the key. The open key
 * is the state the operations share, so one left over from an earlier call is closed before the
 * next is opened.
 */
#include "store/reg_store_win.h"

#include "platform/application_win.h"
#include "text/message_box_win.h"
#include "text/messages.h"

tCipherReg* RegStore = nullptr;

namespace {

// Closes the key on every way out of a scope.
class KeyRelease {
 public:
  explicit KeyRelease(tCipherReg& reg) : reg_(reg) {}
  KeyRelease(const KeyRelease&) = delete;
  KeyRelease& operator=(const KeyRelease&) = delete;
  ~KeyRelease() { reg_.ReleaseKey(); }

 private:
  tCipherReg& reg_;
};

}  // namespace

tCipherReg::tCipherReg(TErrorSink& errors) : errors_(errors) { SetRootKey(HKEY_LOCAL_MACHINE); }

bool tCipherReg::SafeOpenKey(const std::string& key, bool canCreate) {
  // A key found open is closed and reported first, whichever thread finds
  // it; only then is another thread turned away.
  if (CurrentKey()) {
    // Read before the close, while the key it describes is still open.
    const std::string oldPath = CurrentPath();
    CloseKey();
    ShowInfoMessage(errors_, {ArgStr("Registry error 1"), ArgStr(oldPath), ArgStr(key)});
  }
  if (GetCurrentThreadId() != MainThreadID) {
    ShowInfoMessage(errors_, {ArgStr("Registry error 2"), ArgStr(key)});
    return false;
  }
  try {
    return OpenKey(key, canCreate);
  } catch (...) {
    errors_.HandleException();
    return false;
  }
}

void tCipherReg::ReleaseKey() {
  CloseKey();
  SetLazyWrite(true);
}

void tCipherReg::WriteValue(const std::string& subKey, const std::string& name,
                            const std::string& value) {
  if (!SafeOpenKey(ProductKey + subKey, true)) return;
  // A KeyRelease would close the key while an exception unwinds, and the next SafeOpenKey would
  // then find no trace of the failed write.
  WriteString(name, value);
  ReleaseKey();
}

std::string tCipherReg::ReadValue(const std::string& subKey, const std::string& name,
                                  const std::string& defaultValue) {
  bool expandable = false;
  return ReadValue(subKey, name, defaultValue, expandable);
}

std::string tCipherReg::ReadValue(const std::string& subKey, const std::string& name,
                                  const std::string& defaultValue, bool& expandable) {
  // Set first, so the returns that give the default leave it false.
  expandable = false;
  if (!SafeOpenKey(ProductKey + subKey, false)) return defaultValue;
  KeyRelease release(*this);
  if (!ValueExists(name)) return defaultValue;
  std::string value = ReadString(name);
  expandable = GetDataType(name) == REG_EXPAND_SZ;
  return value;
}

bool tCipherReg::HasSubKey(const std::string& name) {
  if (!SafeOpenKey(ProductKey, false)) return false;
  KeyRelease release(*this);
  return KeyExists(name);
}

bool tCipherReg::DeleteValue(const std::string& subKey, const std::string& name) {
  if (!SafeOpenKey(ProductKey + subKey, false)) return true;  // no key, no value
  KeyRelease release(*this);
  const LONG status = RegDeleteValueA(CurrentKey(), name.c_str());
  // A value already missing is the wanted result too.
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

void tCipherReg::DeleteEmptyKey(const std::string& subKey) {
  if (!SafeOpenKey(ProductKey + subKey, false)) return;
  DWORD sub_keys = 0, values = 0;
  // A failed query counts as not empty, so the key stays.
  const bool empty = RegQueryInfoKeyA(CurrentKey(), nullptr, nullptr, nullptr, &sub_keys, nullptr, nullptr,
                                      &values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                     sub_keys == 0 && values == 0;
  // Closed before the product key is opened, or SafeOpenKey would report it as left open.
  ReleaseKey();
  if (empty && SafeOpenKey(ProductKey, false)) {
    KeyRelease release(*this);
    RegDeleteKeyA(CurrentKey(), subKey.c_str());
  }
}
