#include "install/install_action_win.h"

#include <windows.h>

#include <vector>

#include "identity/pack_identity.h"
#include "install/pack_file_win.h"
#include "install/pack_names.h"
#include "install/pack_registration_win.h"
#include "platform/directories_win.h"
#include "platform/environment_win.h"
#include "platform/exceptions.h"
#include "platform/module_path_win.h"

namespace {

constexpr char kUnableToCreate[] = "Unable to create directory";

// The longest full path the "A" file calls take in a program that does not
// declare itself long-path aware; neither the installer nor the game does.
constexpr size_t kLongestPackPath = MAX_PATH - 1;
// The system resolves no text this long or longer.
constexpr size_t kLongestResolvable = 32767;

[[noreturn]] void RaiseTooLong() {
  static_assert(kLongestPackPath == 259, "the message names the limit");
  throw Exception(kUnableToCreate, ERROR_FILENAME_EXCED_RANGE,
                  "The path is too long: the pack file's full path may have at most 259 characters.");
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The directory part of the field's text as a full path, without a
// trailing backslash.
std::string InstallDirectory(const std::string& dir_text, bool expand_environment) {
  std::string text = dir_text;
  if (expand_environment && !ExpandEnvironmentText(dir_text, text)) RaiseTooLong();
  const std::string dir = PackDirectory(text, IsAnsiLeadByte);
  if (dir.empty())
    throw Exception(kUnableToCreate, 0,
                    IsBlank(text) ? "The directory field is empty." : "The directory field names no directory.");
  if (dir.size() >= kLongestResolvable) RaiseTooLong();
  // The game resolves the registered path against its own current
  // directory: only a full path means this file. Resolved with its
  // backslash, "E:" stays the drive's root, not its current directory.
  try {
    return PackDirectory(FullPathName(dir + "\\"), IsAnsiLeadByte);
  } catch (const Exception&) {
    if (dir.size() > kLongestPackPath) RaiseTooLong();
    throw;
  }
}

// Takes back the directories this install made, unless it is kept.
class CreatedDirectories {
 public:
  explicit CreatedDirectories(std::vector<std::string> dirs) : dirs_(std::move(dirs)) {}
  CreatedDirectories(const CreatedDirectories&) = delete;
  CreatedDirectories& operator=(const CreatedDirectories&) = delete;
  ~CreatedDirectories() { RemoveCreatedDirectories(dirs_); }
  void Keep() { dirs_.clear(); }

 private:
  std::vector<std::string> dirs_;
};

}  // namespace

std::string InstallPack(const std::string& dir_text, bool expand_environment) {
  const std::string dir = InstallDirectory(dir_text, expand_environment);
  const std::string pack_path = PackFilePath(dir, PackTitle);
  // Checked before anything is made: no such file can be written here or
  // loaded by the game.
  if (pack_path.size() > kLongestPackPath) RaiseTooLong();
  // A directory that cannot be created shows when the pack file cannot be.
  CreatedDirectories created(ForceDirectories(dir).created);
  // Complete, flushed and closed before anything claims it is there. Read
  // through its wide name: the folder may be one ANSI cannot spell.
  WritePackFile(ApplicationExeNameW(), pack_path);
  // The directories hold the pack file now, registered or not.
  created.Keep();
  RegisterPack(pack_path);
  return pack_path;
}
