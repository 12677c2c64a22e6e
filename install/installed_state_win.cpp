#include "install/installed_state_win.h"

#include "install/pack_names.h"
#include "store/reg_store_win.h"
#include "ui/main_form_win.h"

void CheckInstalledState(TForm1& form) {
  if (!RegStore->HasSubKey("")) {
    form.DirN->SetText(TempDirectory());
    return;
  }
  form.DirN->SetText(RegStore->ReadValue("", kGameDirectoryValue, ""));
  // Installed means a non-empty path; whether the file still exists does
  // not matter, reinstalling mends that.
  const std::string pack_path = RegStore->ReadValue(kPackSubKey, PackPathValueName(PackNumber), "");
  if (pack_path.empty()) return;
  form.DirN->SetText(pack_path);
  form.btInstall->SetCaption("Reinstall pack");
  form.Label2->SetCaption("Pack allready installed.");
}
