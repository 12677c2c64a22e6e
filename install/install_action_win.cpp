#include "install/install_action_win.h"

#include "identity/pack_identity.h"
#include "install/pack_file_win.h"
#include "install/pack_names.h"
#include "install/pack_registration_win.h"
#include "platform/directories_win.h"
#include "platform/environment_win.h"
#include "platform/module_path_win.h"

std::string InstallPack(const std::string& dir_text, bool expand_environment) {
  std::string dir = PackDirectory(expand_environment ? ExpandEnvironmentText(dir_text) : dir_text);
  // The game resolves the registered path against its own current
  // directory: only a full path means this file. Resolved with its
  // backslash, "E:" stays the drive's root, not its current directory.
  if (!dir.empty()) dir = PackDirectory(FullPathName(dir + "\\"));
  // A directory that cannot be created shows when the pack file cannot be.
  ForceDirectories(dir);
  const std::string pack_path = PackFilePath(dir, PackTitle);
  // Complete, flushed and closed before anything claims it is there. Read
  // through its wide name: the folder may be one ANSI cannot spell.
  WritePackFile(ApplicationExeNameW(), pack_path);
  RegisterPack(pack_path);
  return pack_path;
}
