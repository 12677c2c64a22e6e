#include "platform/own_resource_win.h"

bool ReadOwnResource(LPCSTR type, LPCSTR name, const char** data, size_t* size) {
  // The module's resources stay mapped while it runs: nothing to release.
  // The search tries the neutral language first.
  HMODULE exe = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(exe, name, type);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(exe, found);
  *data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  *size = SizeofResource(exe, found);
  return *data != nullptr;
}
