// Registering the pack file when the registry refuses a value write: the
// store's message stays first, the system's reason follows, then where the
// pack file is and what the user can do about it; the game's entries are as
// they were before.
#include "install/pack_registration_win.h"

#include <gtest/gtest.h>

#include <string>

#include "identity/pack_identity.h"
#include "platform/application_win.h"
#include "platform/system_error_win.h"
#include "store/reg_store_win.h"
#include "store/store_module_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/import_patch_win.h"
#include "tests/support/pack_entries_win.h"
#include "text/text_module.h"

namespace {

using SetValueCall = decltype(RegSetValueExA);

// The value whose write is refused, and the system's answer.
std::string g_refused_value;
LONG g_refusal = ERROR_SUCCESS;
SetValueCall* g_set_value = nullptr;

LONG WINAPI RefusingSetValue(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  if (name && g_refused_value == name) return g_refusal;
  return g_set_value(key, name, reserved, type, data, size);
}

TEST(PackRegistrationTest, ARefusedWriteKeepsTheStoresMessageFirstAndSaysWhatToDo) {
  const struct {
    const char* value;
    LONG error;
    const char* advice;
  } cases[] = {
      {"Pack6", ERROR_ACCESS_DENIED, "Run the installer as an administrator and install the pack again."},
      {"Comm6", ERROR_NOT_ENOUGH_QUOTA, "Install the pack again."},
      {"Cir6", ERROR_KEY_DELETED, "Install the pack again."},
  };
  TApplication application;  // the store serves the thread that made it
  TextModule text;
  BoxWatcher boxes;  // the key a refused write leaves open is reported
  PackNumber = 6;
  PackTitle = "Velmorine";
  PackTitleCyr = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0";
  ImportPatch patch("advapi32.dll", "RegSetValueExA", &RefusingSetValue);
  ASSERT_TRUE(patch.Active());
  g_set_value = patch.Original<SetValueCall>();
  const std::string pack_path = "C:\\Games\\Zorvanel\\Velmorine.zpk";
  const std::string old_path = "D:\\Packs\\Velmorine.zpk";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ProductKeyCleaner cleaner;
    g_refused_value.clear();  // the layout goes through the same import
    SetStringValue(kPackKeyPath, "Pack6", old_path);
    StoreModule store(application.Errors());
    g_refused_value = c.value;
    g_refusal = c.error;
    try {
      RegisterPack(pack_path);
      ADD_FAILURE() << "nothing raised";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), "Failed to set data for '" + std::string(c.value) + "'");
      EXPECT_EQ(std::string(e.what()), e.Message() + "\r\n" + SysErrorMessage(c.error) +
                                           "\r\nThe pack file was written to " + pack_path +
                                           ", but it is not registered for the game.\r\n" + c.advice);
    }
    const PackEntries entries = ReadPackEntries(6);
    EXPECT_EQ(entries.pack.data, StoredString(old_path)) << "as before";
    EXPECT_FALSE(entries.comm.exists);
    EXPECT_FALSE(entries.cir.exists);
  }
  g_refused_value.clear();
}

}  // namespace
