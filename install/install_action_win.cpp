#include "install/install_action_win.h"

#include "install/pack_file_win.h"
#include "install/pack_names.h"
#include "install/pack_registration_win.h"
#include "platform/application_win.h"
#include "platform/directories_win.h"
#include "platform/show_message_win.h"
#include "ui/main_form_win.h"

void InstallPack(TForm1& form) {
  const std::string dir = PackDirectory(form.DirN->Text());
  // A directory that cannot be created shows when the pack file cannot be.
  ForceDirectories(dir);
  const std::string pack_path = PackFilePath(dir, PackTitle);
  // Complete, flushed and closed before anything claims it is there.
  WritePackFile(Application->ExeName(), pack_path);
  RegisterPack(pack_path);
  ShowMessage("Pack installation finished\r\n" + pack_path);
  Application->ProcessMessages();
  form.Close();
}
