// The install run over and over on the same layout, inside this process:
// a first install into a directory that does not exist yet, or a reinstall
// over an older pack file that the registry names. After each run the
// layout is checked for what must hold whatever call failed or wherever the
// process ended.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/box_answerer_win.h"
#include "tests/support/fault_injection_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/product_key_win.h"
#include "tests/support/scratch_dir_win.h"

enum class SweepCase { FirstInstall, Reinstall };
const char* SweepCaseName(SweepCase c);

// Every key and value below the product key, by path.
struct RegistryImage {
  std::set<std::string> keys;
  std::map<std::string, RawValue> values;  // "Pack\Pack6", "\Zorvanel", ...
  bool operator==(const RegistryImage& other) const;
  bool operator!=(const RegistryImage& other) const { return !(*this == other); }
};
RegistryImage ReadProductTree();

// The directory and the registry of one case, laid out afresh for each run.
class SweepLayout {
 public:
  // root: an empty directory of the test's; installer: the bytes the pack
  // file gets; pack: the pack they carry, whose file and values the install
  // writes.
  SweepLayout(const std::string& root, SweepCase c, std::string installer, const PackUnderTest& pack);

  void LayOut();
  SweepCase Case() const { return case_; }
  // What the directory field shows.
  const std::string& DirectoryText() const { return directory_text_; }
  const std::string& PackPath() const { return pack_path_; }

  // Problems found, empty when none. After a run that failed at one call:
  // the old pack file (none only on a first install) or the complete new
  // one, nothing new beside it, the registry as before or complete, and no
  // directory the install created unless it holds the new pack file.
  std::vector<std::string> CheckAfterFailure() const;
  // After a run the process did not finish: the pack file as above, at most
  // one new file beside it, each of the pack's values as before or as
  // written, and none changed unless the new pack file is complete.
  std::vector<std::string> CheckAfterCrash() const;
  // After a finished install: the complete pack file and nothing new beside
  // it, the three values written and everything else as before.
  std::vector<std::string> CheckComplete() const;

 private:
  enum class PackState { Absent, Old, New, Other };
  PackState Pack() const;
  // What is wrong with the pack file for a run that may not have finished.
  std::vector<std::string> PackProblems(PackState pack) const;
  // Names that were not there before, besides the pack file: any file,
  // whatever its name, in the install directory or the one above it.
  std::vector<std::string> NewNames() const;
  // Names that were there before and are gone, the pack file aside.
  std::vector<std::string> LostNames() const;

  SweepCase case_;
  std::string installer_;
  PackUnderTest pack_;
  std::string zpk_;  // the pack file's name
  int other_slot_;   // another pack's, which nothing may touch
  std::string old_pack_;
  std::string dir_;
  std::string parent_;
  std::string directory_text_;
  std::string pack_path_;
  std::vector<std::string> names_before_;
  std::vector<std::string> parent_names_before_;
  bool parent_existed_ = false;
  RegistryImage registry_before_;
  // As a complete install leaves it.
  RegistryImage registry_after_;
};

// The program's modules, application and main window, set up as the
// program start does for the pack; the window is not shown.
class InstallerWindow {
 public:
  explicit InstallerWindow(const PackUnderTest& pack);
  InstallerWindow(const InstallerWindow&) = delete;
  InstallerWindow& operator=(const InstallerWindow&) = delete;
  ~InstallerWindow();

  void SetDirectoryText(const std::string& text);
  // As the button's click notification reaches the window: an exception
  // goes to the application's error box.
  void ClickInstall();
  // Not closed by the program and still a window.
  bool Open() const;

 private:
  struct Modules;
  std::unique_ptr<Modules> modules_;
};

// What the boxes of one run told the user.
struct RunReport {
  std::vector<SeenBox> boxes;
  bool finished = false;         // a box said "Pack installation finished"
  std::string completion;        // that box's text
  std::string error;             // the text of the error box, if one came
  bool error_box_clear = false;  // titled with the pack and stating what failed
};
RunReport ReadBoxes(const std::vector<SeenBox>& boxes, const std::string& title);

// One line for a list of problems.
std::string JoinProblems(const std::vector<std::string>& problems);

// A sweep over both cases: the installer stands in for this program as the
// file the install copies, and every box is read and answered.
class InstallSweepTest : public ::testing::TestWithParam<SweepCase> {
 protected:
  // For SetUp: the installer whose bytes the pack file gets and whose pack
  // the install writes; lays out the case and counts the calls of an
  // undisturbed install, which must finish complete.
  void Prepare(const std::string& installer_path);

  // One click on Install with the injector armed as asked; what the boxes
  // said.
  RunReport Install(InstallerWindow& window, Fault fault = Fault::None, int at = 0);
  int CallCount() const { return static_cast<int>(calls_.size()); }
  // "first install, <what> call k of n: Function(subject)".
  std::string Where(const std::string& what, int k) const;
  double Seconds() const { return (GetTickCount64() - start_) / 1000.0; }

  ProductKeyCleaner cleaner_;
  ScratchDir scratch_;
  PackUnderTest pack_;
  std::string installer_;
  FaultInjector injector_;
  BoxWatcher boxes_;
  std::unique_ptr<SweepLayout> layout_;
  // The calls an undisturbed install makes.
  std::vector<CountedCall> calls_;
  ULONGLONG start_ = 0;
};

std::string SweepCaseTestName(const ::testing::TestParamInfo<SweepCase>& info);
