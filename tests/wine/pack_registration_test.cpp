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
#include "tests/support/packs_under_test_win.h"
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
  const PackUnderTest pack = PackOfInstaller(InstallerUnderTest());
  ASSERT_FALSE(pack.title.empty());
  const std::string number = std::to_string(pack.number);
  const struct {
    std::string value;
    LONG error;
    const char* advice;
  } cases[] = {
      {"Pack" + number, ERROR_ACCESS_DENIED, "Run the installer as an administrator and install the pack again."},
      {"Comm" + number, ERROR_NOT_ENOUGH_QUOTA, "Install the pack again."},
      {"Cir" + number, ERROR_KEY_DELETED, "Install the pack again."},
  };
  TApplication application;  // the store serves the thread that made it
  TextModule text;
  BoxWatcher boxes;  // the key a refused write leaves open is reported
  PackNumber = pack.number;
  PackTitle = pack.title;
  PackTitleCyr = pack.title_cyr;
  ImportPatch patch("advapi32.dll", "RegSetValueExA", &RefusingSetValue);
  ASSERT_TRUE(patch.Active());
  g_set_value = patch.Original<SetValueCall>();
  const std::string pack_path = "C:\\Games\\Zorvanel\\" + pack.title + ".zpk";
  const std::string old_path = "D:\\Packs\\" + pack.title + ".zpk";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ProductKeyCleaner cleaner;
    g_refused_value.clear();  // the layout goes through the same import
    SetStringValue(kPackKeyPath, "Pack" + number, old_path);
    StoreModule store(application.Errors());
    g_refused_value = c.value;
    g_refusal = c.error;
    try {
      RegisterPack(pack_path);
      ADD_FAILURE() << "nothing raised";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), "Failed to set data for '" + c.value + "'");
      EXPECT_EQ(std::string(e.what()), e.Message() + "\r\n" + SysErrorMessage(c.error) +
                                           "\r\nThe pack file was written to " + pack_path +
                                           ", but it is not registered for the game.\r\n" + c.advice);
    }
    const PackEntries entries = ReadPackEntries(pack.number);
    EXPECT_EQ(entries.pack.data, StoredString(old_path)) << "as before";
    EXPECT_FALSE(entries.comm.exists);
    EXPECT_FALSE(entries.cir.exists);
  }
  g_refused_value.clear();
}

}  // namespace
