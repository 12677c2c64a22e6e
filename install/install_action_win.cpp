#include "install/install_action_win.h"

#include "identity/pack_identity.h"
#include "install/pack_file_win.h"
#include "install/pack_names.h"
#include "install/pack_registration_win.h"
#include "platform/application_win.h"
#include "platform/directories_win.h"

std::string InstallPack(const std::string& dir_text) {
  const std::string dir = PackDirectory(dir_text);
  // A directory that cannot be created shows when the pack file cannot be.
  ForceDirectories(dir);
  const std::string pack_path = PackFilePath(dir, PackTitle);
  // Complete, flushed and closed before anything claims it is there.
  WritePackFile(Application->ExeName(), pack_path);
  RegisterPack(pack_path);
  return pack_path;
}
