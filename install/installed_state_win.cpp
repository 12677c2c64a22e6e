#include "install/installed_state_win.h"

#include "identity/pack_identity.h"
#include "install/pack_names.h"
#include "platform/temp_directory_win.h"
#include "store/reg_store_win.h"

void CheckInstalledState(InstalledState& found) {
  if (!RegStore->HasSubKey("")) {
    found.directory = TempDirectory();
    return;
  }
  found.directory = RegStore->ReadValue("", kGameDirectoryValue, "", found.expandable);
  // Installed means a non-empty path; whether the file still exists does
  // not matter, reinstalling mends that.
  const std::string pack_path = RegStore->ReadValue(kPackSubKey, PackPathValueName(PackNumber), "");
  if (pack_path.empty()) return;
  found.directory = pack_path;
  found.installed = true;
  found.expandable = false;
}
