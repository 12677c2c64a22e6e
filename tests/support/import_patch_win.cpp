/*
 * Finds a function's slot in the import table of the running executable, overwrites it with the
 * replacement, and puts the saved address back on destruction.
 */
#include "tests/support/import_patch_win.h"

#include <cstring>

namespace {

// The program's import slot for function of dll, found by name.
void** FindSlot(const char* dll, const char* function) {
  BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
    if (_stricmp(reinterpret_cast<char*>(base + imp->Name), dll) != 0 || !imp->OriginalFirstThunk) continue;
    // Two parallel arrays: names here, the loaded addresses in slot, so both advance together.
    auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    for (; name->u1.AddressOfData; ++name, ++slot) {
      // An import by ordinal carries no name to compare.
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      auto* by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<char*>(by_name->Name), function) == 0)
        return reinterpret_cast<void**>(&slot->u1.Function);
    }
  }
  return nullptr;
}

void Store(void** slot, void* value) {
  DWORD old = 0;
  // The table's page may be read-only, so it is opened for the write and its protection then
  // restored.
  VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
  *slot = value;
  VirtualProtect(slot, sizeof(void*), old, &old);
}

}  // namespace

ImportPatch::ImportPatch(const char* dll, const char* function, void* replacement)
    : slot_(FindSlot(dll, function)) {
  if (!slot_) return;
  // Saved before the overwrite; a second patch of the same slot saves the first one's replacement,
  // hence the undoing in reverse.
  original_ = *slot_;
  Store(slot_, replacement);
}

ImportPatch::~ImportPatch() {
  if (slot_) Store(slot_, original_);
}
