// Registering the pack file when the registry refuses a value write: the
// store's message stays first, the system's reason follows, then where the
// pack file is and what the user can do about it.
#include "install/pack_registration_win.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/application_win.h"
#include "platform/system_error_win.h"
#include "store/reg_store_win.h"
#include "store/store_module_win.h"
#include "tests/support/import_patch_win.h"
#include "tests/support/pack_entries_win.h"
#include "identity/pack_identity.h"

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
    bool pack_written, comm_written;  // the values before the refused one
  } cases[] = {
      {"Pack6", ERROR_ACCESS_DENIED, "Run the installer as an administrator and install the pack again.", false,
       false},
      {"Comm6", ERROR_NOT_ENOUGH_QUOTA, "Install the pack again.", true, false},
      {"Cir6", ERROR_KEY_DELETED, "Install the pack again.", true, true},
  };
  TApplication application;  // the store serves the thread that made it
  PackNumber = 6;
  PackTitle = "Velmorine";
  PackTitleCyr = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0";
  ImportPatch patch("advapi32.dll", "RegSetValueExA", &RefusingSetValue);
  ASSERT_TRUE(patch.Active());
  g_set_value = patch.Original<SetValueCall>();
  const std::string pack_path = "C:\\Games\\Zorvanel\\Velmorine.zpk";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ProductKeyCleaner cleaner;
    StoreModule store;
    g_refused_value = c.value;
    g_refusal = c.error;
    try {
      RegisterPack(pack_path);
      ADD_FAILURE() << "nothing raised";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), "Failed to set data for '" + std::string(c.value) + "'");
      EXPECT_EQ(std::string(e.what()), e.Message() + "\r\n" + SystemErrorText(c.error) +
                                           "\r\nThe pack file was written to " + pack_path +
                                           ", but it is not registered for the game.\r\n" + c.advice);
    }
    const PackEntries entries = ReadPackEntries();
    EXPECT_EQ(entries.pack.exists, c.pack_written);
    EXPECT_EQ(entries.comm.exists, c.comm_written);
    EXPECT_FALSE(entries.cir.exists);
  }
}

}  // namespace
