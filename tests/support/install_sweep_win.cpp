/*
 * Sets up a game directory and registry state, clicks the real installer form through an install,
 * and judges what is left on disk and in the registry. SweepLayout::LayOut builds the starting
 * state and takes the snapshots that the Check methods compare with, so it has to run before them.
 * InstallSweepTest::Prepare does one undisturbed install and keeps its list of calls, which Where
 * uses to describe a chosen call. Install arms the injector around the click alone and turns the
 * message boxes into a RunReport.
 */
#include "tests/support/install_sweep_win.h"

#include <algorithm>

#include "identity/pack_identity.h"
#include "platform/application_win.h"
#include "platform/handles_win.h"
#include "store/store_module_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tests/support/wait_win.h"
#include "text/text_module.h"
#include "ui/main_form_win.h"

namespace {

// A key opened for reading, closed with the owner; none when it cannot be.
TRegKeyHandle ReadKey(HKEY base, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(base, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return TRegKeyHandle();
  return TRegKeyHandle(key);
}

// An older pack, longer than the new one: a copy that stops short or writes
// in place shows as a mix of the two.
constexpr size_t kOldPackSize = 700000;

// The first lines the program may show for an install that did not finish.
const char* const kStatedFailures[] = {
    "Cannot open file ",  "Cannot create file ",        "Stream read error",
    "Stream write error", "Failed to set data for '",   "The pack file was written to ",
    "Unable to create directory",
};

// Fills the image with paths relative to the first key, which is itself the empty path. A value of
// that key is thus stored as "\Zorvanel", with a leading backslash, and one a level down as
// "Pack\Pack5".
void ReadTree(HKEY key, const std::string& path, RegistryImage& image) {
  image.keys.insert(path);
  for (DWORD i = 0;; ++i) {
    char name[16384];
    DWORD name_size = sizeof(name);
    DWORD type = 0, size = 0;
    // Asks for the type and the data size only; the buffer for the data is made from the answer.
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    RawValue value;
    value.exists = true;
    value.type = type;
    value.data.assign(size, '\0');
    // The first call replaced this with the name's length without its terminator, which would be
    // too small for the second call.
    name_size = sizeof(name);
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &value.type,
                      reinterpret_cast<BYTE*>(value.data.empty() ? nullptr : &value.data[0]),
                      &size) != ERROR_SUCCESS)
      break;
    // Cut to the bytes the second call delivered, since images are compared byte for byte.
    value.data.resize(size);
    image.values[path + "\\" + name] = value;
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD name_size = sizeof(name);
    if (RegEnumKeyExA(key, i, name, &name_size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const TRegKeyHandle sub = ReadKey(key, name);
    // A key directly below the first gets no leading backslash, so it appears as "Pack", the form
    // LayOut uses for the expected image.
    if (sub) ReadTree(sub.Get(), path.empty() ? name : path + "\\" + name, image);
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Names(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

const RawValue* Find(const RegistryImage& image, const std::string& path) {
  const auto it = image.values.find(path);
  return it == image.values.end() ? nullptr : &it->second;
}

// Two missing values are the same; a missing one and a present one are not.
bool Same(const RawValue* a, const RawValue* b) {
  if (!a || !b) return a == b;
  return a->type == b->type && a->data == b->data;
}

std::string Shown(const RawValue* value) {
  if (!value) return "missing";
  // Cut at the first zero, so the terminator stored with the text does not get into a message.
  return value->type == REG_SZ ? Quoted(value->data.substr(0, value->data.find('\0')))
                               : "type " + std::to_string(value->type);
}

// The keys and values of now that are neither as in one image nor as in
// the other; empty when there are none.
std::string RegistryDifference(const RegistryImage& before, const RegistryImage& after, const RegistryImage& now) {
  std::vector<std::string> differences;
  std::set<std::string> paths;
  // Paths come from all three images, so a value that has vanished from now is looked at as well.
  for (const RegistryImage* image : {&before, &after, &now})
    for (const auto& entry : image->values) paths.insert(entry.first);
  for (const std::string& path : paths) {
    const RawValue* value = Find(now, path);
    // Each value is judged by itself, so a mix passes: a new Pack5 beside an old Comm5 is no
    // difference, a Comm5 with a third text is. Given the same image twice, this becomes a plain
    // comparison with it.
    if (!Same(value, Find(before, path)) && !Same(value, Find(after, path)))
      differences.push_back(path + " " + Shown(value));
  }
  std::set<std::string> keys = before.keys;
  keys.insert(after.keys.begin(), after.keys.end());
  keys.insert(now.keys.begin(), now.keys.end());
  for (const std::string& key : keys) {
    const bool there = now.keys.count(key) != 0;
    // Reported when now disagrees with both images: in neither but there now is "added", in both
    // but not there now is "gone".
    if (there != (before.keys.count(key) != 0) && there != (after.keys.count(key) != 0))
      differences.push_back("key \"" + key + (there ? "\" added" : "\" gone"));
  }
  return Names(differences);
}

RawValue StringValue(const std::string& text) {
  RawValue value;
  value.exists = true;
  value.type = REG_SZ;
  value.data = StoredString(text);
  return value;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

const char* SweepCaseName(SweepCase c) { return c == SweepCase::FirstInstall ? "first install" : "reinstall"; }

bool RegistryImage::operator==(const RegistryImage& other) const {
  // With equal sizes, finding each value of this image in the other is enough; the other cannot
  // hold an extra one.
  if (keys != other.keys || values.size() != other.values.size()) return false;
  for (const auto& [path, value] : values) {
    const auto it = other.values.find(path);
    if (it == other.values.end() || it->second.type != value.type || it->second.data != value.data) return false;
  }
  return true;
}

// Without a product key the image has no keys at all; with an empty one it holds the empty path,
// so the two states differ.
RegistryImage ReadProductTree() {
  RegistryImage image;
  const TRegKeyHandle product = ReadKey(HKEY_LOCAL_MACHINE, kProductPath);
  if (product) ReadTree(product.Get(), "", image);
  return image;
}

SweepLayout::SweepLayout(const std::string& root, SweepCase c, std::string installer, const PackUnderTest& pack)
    : case_(c),
      installer_(std::move(installer)),
      pack_(pack),
      zpk_(pack.title + ".zpk"),
      other_slot_(pack.number == 5 ? 7 : 5),
      old_pack_(PatternBytes(kOldPackSize, 41)) {
  parent_ = root + "\\Games";
  dir_ = parent_ + "\\Zorvanel";
  pack_path_ = dir_ + "\\" + zpk_;
  // The reinstall state shows the registered pack file's path.
  directory_text_ = c == SweepCase::FirstInstall ? dir_ + "\\" : pack_path_;
}

// Clears files and registry first, so it can be run again before each install. The snapshots come
// last, once the starting state is complete.
void SweepLayout::LayOut() {
  RemoveTree(parent_);
  DeleteProductKey();
  // The game is there and offers its directory.
  SetStringValue(kProductPath, "Zorvanel", dir_ + "\\");
  if (case_ == SweepCase::Reinstall) {
    CreateDirectoryA(parent_.c_str(), nullptr);
    CreateDirectoryA(dir_.c_str(), nullptr);
    WriteWholeFile(pack_path_, old_pack_);
    // Another pack beside ours, which nothing may touch.
    const std::string other = pack_.title == "Other" ? "Another.zpk" : "Other.zpk";
    WriteWholeFile(dir_ + "\\" + other, PatternBytes(1000, 42));
    const std::string n = std::to_string(pack_.number);
    SetStringValue(kPackKeyPath, "Pack" + n, pack_path_);
    // Registered by an older installer under names of its own: a mix of
    // old and new values shows.
    SetStringValue(kPackKeyPath, "Comm" + n, pack_.title + " 1");
    SetStringValue(kPackKeyPath, "Cir" + n, pack_.title_cyr + " 1");
    SetStringValue(kPackKeyPath, "Pack" + std::to_string(other_slot_), dir_ + "\\" + other);
  }
  names_before_ = ListNames(dir_);
  parent_names_before_ = ListNames(parent_);
  parent_existed_ = IsDirectory(parent_);
  registry_before_ = ReadProductTree();
  // The expected result is the starting state with three values set. For pack 5 on a reinstall,
  // Comm5 goes from the title followed by " 1" to the bare title, while the neighbour's value has
  // to stay as it was.
  registry_after_ = registry_before_;
  registry_after_.keys.insert("Pack");
  const std::string n = std::to_string(pack_.number);
  registry_after_.values["Pack\\Pack" + n] = StringValue(pack_path_);
  registry_after_.values["Pack\\Comm" + n] = StringValue(pack_.title);
  registry_after_.values["Pack\\Cir" + n] = StringValue(pack_.title_cyr);
}

// Compares the whole content, so a copy cut short is Other, as is a directory under the pack's
// name. Old can only come up on a reinstall, the one case where LayOut writes an old pack.
SweepLayout::PackState SweepLayout::Pack() const {
  if (!FileExists(pack_path_)) return IsDirectory(pack_path_) ? PackState::Other : PackState::Absent;
  const std::string bytes = ReadWholeFile(pack_path_);
  if (bytes == installer_) return PackState::New;
  if (case_ == SweepCase::Reinstall && bytes == old_pack_) return PackState::Old;
  return PackState::Other;
}

// A missing pack file is a problem only on a reinstall; a first install that failed may leave
// none.
std::vector<std::string> SweepLayout::PackProblems(PackState pack) const {
  if (pack == PackState::Other) return {"the pack file is neither the old one nor the new one"};
  if (pack == PackState::Absent && case_ == SweepCase::Reinstall) return {"the old pack file is gone"};
  return {};
}

// Leaves out the pack file and the game directory, which an install is meant to make. Names found
// one level up are marked with "..\".
std::vector<std::string> SweepLayout::NewNames() const {
  std::vector<std::string> added;
  for (const std::string& name : ListNames(dir_))
    if (name != zpk_ &&
        std::find(names_before_.begin(), names_before_.end(), name) == names_before_.end())
      added.push_back(name);
  for (const std::string& name : ListNames(parent_))
    if (name != "Zorvanel" &&
        std::find(parent_names_before_.begin(), parent_names_before_.end(), name) == parent_names_before_.end())
      added.push_back("..\\" + name);
  return added;
}

std::vector<std::string> SweepLayout::LostNames() const {
  std::vector<std::string> lost;
  // The pack file is skipped because PackProblems judges it.
  for (const std::string& name : names_before_)
    if (name != zpk_ && !FileExists(dir_ + "\\" + name)) lost.push_back(name);
  return lost;
}

// The strictest check of a broken install: the program was still running and could clean up, so no
// extra file may stay.
std::vector<std::string> SweepLayout::CheckAfterFailure() const {
  const PackState pack = Pack();
  std::vector<std::string> problems = PackProblems(pack);
  const std::vector<std::string> added = NewNames();
  if (!added.empty()) problems.push_back("left beside the pack file: " + Names(added));
  for (const std::string& name : LostNames()) problems.push_back(name + " is gone");
  // Created directories may stay only when they hold the complete new pack.
  if (!parent_existed_ && pack != PackState::New && IsDirectory(parent_))
    problems.push_back("the directories the install created are left: " + parent_);
  const RegistryImage now = ReadProductTree();
  // The untouched registry passes with any pack state, the finished one only beside the new pack.
  // A mix of old and new values fails here, unlike after a crash.
  if (now != registry_before_ && !(pack == PackState::New && now == registry_after_))
    problems.push_back("the registry is neither as before nor complete: " +
                       RegistryDifference(registry_before_, registry_after_, now));
  return problems;
}

// An ended process cannot tidy up, so one extra file and the created directories may stay. The
// pack file still has to be whole, old or new, which rules out writing over it in place.
std::vector<std::string> SweepLayout::CheckAfterCrash() const {
  const PackState pack = Pack();
  std::vector<std::string> problems = PackProblems(pack);
  const std::vector<std::string> added = NewNames();
  if (added.size() > 1) problems.push_back("more than one file left beside the pack file: " + Names(added));
  for (const std::string& name : LostNames()) problems.push_back(name + " is gone");
  // The values are written one by one, so any mix of before and after may
  // stay; but nothing else, and only once the pack file is complete.
  const RegistryImage now = ReadProductTree();
  const std::string mixed = RegistryDifference(registry_before_, registry_after_, now);
  if (!mixed.empty()) problems.push_back("the registry holds what no install writes: " + mixed);
  // Here even one new value is too many: a registry entry must not get ahead of the pack file it
  // names. The image passed twice makes the message list each change from the start.
  if (now != registry_before_ && pack != PackState::New)
    problems.push_back("the registry changed while the pack file is not the complete new one: " +
                       RegistryDifference(registry_before_, registry_before_, now));
  return problems;
}

std::vector<std::string> SweepLayout::CheckComplete() const {
  std::vector<std::string> problems;
  if (Pack() != PackState::New) problems.push_back("the pack file is not the complete new one");
  const std::vector<std::string> added = NewNames();
  if (!added.empty()) problems.push_back("left beside the pack file: " + Names(added));
  for (const std::string& name : LostNames()) problems.push_back(name + " is gone");
  const RegistryImage now = ReadProductTree();
  if (now != registry_after_)
    problems.push_back("the registry is not as a complete install leaves it: " +
                       RegistryDifference(registry_after_, registry_after_, now));
  return problems;
}

// In the program start's order.
struct InstallerWindow::Modules {
  // Members are built in this order and destroyed in reverse; store takes application.Errors(), so
  // application has to come before it.
  TApplication application;
  TextModule text;
  StoreModule store{application.Errors()};
  PackIdentityModule identity;
};

InstallerWindow::InstallerWindow(const PackUnderTest& pack) : modules_(std::make_unique<Modules>()) {
  // The identity in the program start's order.
  PackNumber = pack.number;
  PackTitleCyr = pack.title_cyr;
  PackTitle = pack.title;
  // The identity above is set by now, so a form that reads it while being created sees this pack.
  modules_->application.Initialize();
  modules_->application.CreateForm(Form1);
}

InstallerWindow::~InstallerWindow() {
  // The form goes while the modules are still alive; only then are they released.
  modules_->application.DestroyForms();
  modules_.reset();
  // A finished install asked the message loop to end; the next window
  // starts without that.
  PumpMessages();
}

void InstallerWindow::SetDirectoryText(const std::string& text) { Form1->DirN->SetText(text); }

// Sends the parent the message a real click would cause. SendMessageA returns after the handler
// has run, so the whole install happens inside this call and Install can disarm right after it.
void InstallerWindow::ClickInstall() {
  HWND button = Form1->btInstall->Handle();
  SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

bool InstallerWindow::Open() const { return Form1 && !Form1->Closed() && IsWindow(Form1->Handle()); }

// Sorts the boxes into completion and error. With several errors the last text is kept, and a run
// can report both finished and an error.
RunReport ReadBoxes(const std::vector<SeenBox>& boxes, const std::string& title) {
  RunReport report;
  report.boxes = boxes;
  for (const SeenBox& box : boxes) {
    if (box.text.find("Pack installation finished") != std::string::npos) {
      report.finished = true;
      report.completion = box.text;
      continue;
    }
    if (box.text.compare(0, 14, "Registry error") == 0) continue;  // a key left open before
    report.error = box.text;
    const std::string first = FirstLine(box.text);
    // The box is clear when its first line begins with a stated failure and its caption is the
    // pack title: "Cannot open file " under another caption gives false.
    for (const char* stated : kStatedFailures)
      if (first.compare(0, std::string(stated).size(), stated) == 0) report.error_box_clear = box.caption == title;
  }
  return report;
}

// No problems give an empty string, which Prepare compares with "" so that a failed assertion
// prints the whole list.
std::string JoinProblems(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// A failed ASSERT only returns from this method, so the calling test has to check for a fatal
// failure before it uses layout_ or calls_.
void InstallSweepTest::Prepare(const std::string& installer_path) {
  start_ = GetTickCount64();
  pack_ = PackOfInstaller(installer_path);
  ASSERT_FALSE(pack_.title.empty());
  installer_ = ReadWholeFile(installer_path);
  ASSERT_GT(installer_.size(), 100000u);
  // Set before the install, which then copies this installer instead of the test program.
  injector_.SetExeStandIn(installer_path);
  layout_ = std::make_unique<SweepLayout>(scratch_.Path(), GetParam(), installer_, pack_);
  layout_->LayOut();
  InstallerWindow window(pack_);
  window.SetDirectoryText(layout_->DirectoryText());
  const RunReport report = Install(window);
  ASSERT_TRUE(report.finished) << "an undisturbed install said \"" << report.error << "\"";
  ASSERT_EQ(JoinProblems(layout_->CheckComplete()), "") << "after an undisturbed install";
  // Copied now, because the next Arm starts the injector's list from zero.
  calls_ = injector_.Calls();
  ASSERT_GT(CallCount(), 0);
}

// Boxes from earlier clicks are dropped first, so the report covers this one alone. With
// Fault::Crash, reaching the chosen call ends the process and nothing is returned.
RunReport InstallSweepTest::Install(InstallerWindow& window, Fault fault, int at) {
  boxes_.Clear();
  injector_.Arm(fault, at);
  window.ClickInstall();
  injector_.Disarm();
  return ReadBoxes(boxes_.Boxes(), pack_.title);
}

std::string InstallSweepTest::Where(const std::string& what, int k) const {
  // k counts from 1, as Arm's at does, and must not exceed CallCount(): call 1 is calls_[0]. The
  // function and subject come from the undisturbed run.
  const CountedCall& call = calls_[k - 1];
  return std::string(SweepCaseName(GetParam())) + ", " + what + " call " + std::to_string(k) + " of " +
         std::to_string(CallCount()) + ": " + call.function + "(" + call.subject + ")";
}

// GoogleTest accepts only letters, digits and underscores in these names, so SweepCaseName's
// "first install" with its space would not do.
std::string SweepCaseTestName(const ::testing::TestParamInfo<SweepCase>& info) {
  return info.param == SweepCase::FirstInstall ? "FirstInstall" : "Reinstall";
}
