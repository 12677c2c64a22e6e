#include "tests/support/install_sweep_win.h"

#include <algorithm>

#include "identity/pack_identity.h"
#include "platform/application_win.h"
#include "store/store_module_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/scratch_dir_win.h"
#include "text/text_module.h"
#include "ui/main_form_win.h"

namespace {

// A key opened for reading, closed with the object.
struct ReadKey {
  ReadKey(HKEY base, const std::string& path) {
    if (RegOpenKeyExA(base, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) key = nullptr;
  }
  ReadKey(const ReadKey&) = delete;
  ReadKey& operator=(const ReadKey&) = delete;
  ~ReadKey() {
    if (key) RegCloseKey(key);
  }
  HKEY key = nullptr;
};

const char kCyrillicTitle[] = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0";

// An older pack, longer than the new one: a copy that stops short or writes
// in place shows as a mix of the two.
constexpr size_t kOldPackSize = 700000;

// The first lines the program may show for an install that did not finish.
const char* const kStatedFailures[] = {
    "Cannot open file ",  "Cannot create file ",        "Stream read error",
    "Stream write error", "Failed to set data for '",   "The pack file was written to ",
    "Unable to create directory",
};

void ReadTree(HKEY key, const std::string& path, RegistryImage& image) {
  image.keys.insert(path);
  for (DWORD i = 0;; ++i) {
    char name[16384];
    DWORD name_size = sizeof(name);
    DWORD type = 0, size = 0;
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    RawValue value;
    value.exists = true;
    value.type = type;
    value.data.assign(size, '\0');
    name_size = sizeof(name);
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &value.type,
                      reinterpret_cast<BYTE*>(value.data.empty() ? nullptr : &value.data[0]),
                      &size) != ERROR_SUCCESS)
      break;
    value.data.resize(size);
    image.values[path + "\\" + name] = value;
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD name_size = sizeof(name);
    if (RegEnumKeyExA(key, i, name, &name_size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const ReadKey sub(key, name);
    if (sub.key) ReadTree(sub.key, path.empty() ? name : path + "\\" + name, image);
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Names(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

const char* SweepCaseName(SweepCase c) { return c == SweepCase::FirstInstall ? "first install" : "reinstall"; }

bool RegistryImage::operator==(const RegistryImage& other) const {
  if (keys != other.keys || values.size() != other.values.size()) return false;
  for (const auto& [path, value] : values) {
    const auto it = other.values.find(path);
    if (it == other.values.end() || it->second.type != value.type || it->second.data != value.data) return false;
  }
  return true;
}

RegistryImage ReadProductTree() {
  RegistryImage image;
  const ReadKey product(HKEY_LOCAL_MACHINE, kProductPath);
  if (product.key) ReadTree(product.key, "", image);
  return image;
}

SweepLayout::SweepLayout(const std::string& root, SweepCase c, std::string installer)
    : case_(c), installer_(std::move(installer)), old_pack_(PatternBytes(kOldPackSize, 41)) {
  dir_ = root + "\\Games\\Zorvanel";
  pack_path_ = dir_ + "\\Velmorine.zpk";
  // The reinstall state shows the registered pack file's path.
  directory_text_ = c == SweepCase::FirstInstall ? dir_ + "\\" : pack_path_;
}

void SweepLayout::LayOut() {
  RemoveTree(dir_.substr(0, dir_.rfind('\\')));
  DeleteProductKey();
  // The game is there and offers its directory.
  SetStringValue(kProductPath, "Zorvanel", dir_ + "\\");
  if (case_ == SweepCase::Reinstall) {
    CreateDirectoryA(dir_.substr(0, dir_.rfind('\\')).c_str(), nullptr);
    CreateDirectoryA(dir_.c_str(), nullptr);
    WriteWholeFile(pack_path_, old_pack_);
    // Another pack beside ours, which nothing may touch.
    WriteWholeFile(dir_ + "\\Other.zpk", PatternBytes(1000, 42));
    SetStringValue(kPackKeyPath, "Pack6", pack_path_);
    SetStringValue(kPackKeyPath, "Comm6", "Velmorine");
    SetStringValue(kPackKeyPath, "Cir6", kCyrillicTitle);
    SetStringValue(kPackKeyPath, "Pack5", dir_ + "\\Other.zpk");
  }
  names_before_ = ListNames(dir_);
  registry_before_ = ReadProductTree();
}

SweepLayout::PackState SweepLayout::Pack() const {
  if (!FileExists(pack_path_)) return IsDirectory(pack_path_) ? PackState::Other : PackState::Absent;
  const std::string bytes = ReadWholeFile(pack_path_);
  if (bytes == installer_) return PackState::New;
  if (case_ == SweepCase::Reinstall && bytes == old_pack_) return PackState::Old;
  return PackState::Other;
}

std::vector<std::string> SweepLayout::NewNames() const {
  std::vector<std::string> added;
  for (const std::string& name : ListNames(dir_))
    if (name != "Velmorine.zpk" &&
        std::find(names_before_.begin(), names_before_.end(), name) == names_before_.end())
      added.push_back(name);
  return added;
}

bool SweepLayout::RegistryComplete() const {
  const PackEntries entries = ReadPackEntries();
  return entries.pack.exists && entries.pack.type == REG_SZ && entries.pack.data == StoredString(pack_path_) &&
         entries.comm.exists && entries.comm.type == REG_SZ && entries.comm.data == StoredString("Velmorine") &&
         entries.cir.exists && entries.cir.type == REG_SZ && entries.cir.data == StoredString(kCyrillicTitle);
}

std::vector<std::string> SweepLayout::CheckAfterFailure() const {
  std::vector<std::string> problems;
  const PackState pack = Pack();
  if (pack == PackState::Other) problems.push_back("the pack file is neither the old one nor the new one");
  const std::vector<std::string> added = NewNames();
  if (!added.empty()) problems.push_back("left beside the pack file: " + Names(added));
  for (const std::string& name : names_before_)
    if (name != "Velmorine.zpk" && !FileExists(dir_ + "\\" + name)) problems.push_back(name + " is gone");
  const RegistryImage now = ReadProductTree();
  if (now != registry_before_ && !(pack == PackState::New && RegistryComplete())) {
    problems.push_back("the registry is neither as before nor complete");
    const PackEntries e = ReadPackEntries();
    problems.push_back(std::string("Pack6 ") + (e.pack.exists ? "set" : "missing") + ", Comm6 " +
                       (e.comm.exists ? "set" : "missing") + ", Cir6 " + (e.cir.exists ? "set" : "missing") +
                       (now.keys != registry_before_.keys ? ", keys differ" : ""));
  }
  return problems;
}

std::vector<std::string> SweepLayout::CheckAfterCrash() const {
  std::vector<std::string> problems;
  const PackState pack = Pack();
  if (pack == PackState::Other) problems.push_back("the pack file is neither the old one nor the new one");
  const std::vector<std::string> added = NewNames();
  if (added.size() > 1) problems.push_back("more than one file left beside the pack file: " + Names(added));
  // A value that changed claims the new pack file, which must be complete.
  const PackEntries entries = ReadPackEntries();
  const auto before = registry_before_.values.find("Pack\\Pack6");
  const bool pack6_changed =
      entries.pack.exists &&
      (before == registry_before_.values.end() || before->second.data != entries.pack.data);
  if (pack6_changed && pack != PackState::New) problems.push_back("Pack6 names a pack file that is not complete");
  if (entries.pack.exists && entries.pack.data != StoredString(pack_path_) &&
      (before == registry_before_.values.end() || before->second.data != entries.pack.data))
    problems.push_back("Pack6 holds " + Quoted(entries.pack.data));
  return problems;
}

std::vector<std::string> SweepLayout::CheckComplete() const {
  std::vector<std::string> problems;
  if (Pack() != PackState::New) problems.push_back("the pack file is not the complete new one");
  const std::vector<std::string> added = NewNames();
  if (!added.empty()) problems.push_back("left beside the pack file: " + Names(added));
  if (!RegistryComplete()) problems.push_back("the three values are not all registered");
  return problems;
}

struct InstallerWindow::Modules {
  TextModule text;
  StoreModule store;
  PackIdentityModule identity;
  TApplication application;
};

InstallerWindow::InstallerWindow() : modules_(std::make_unique<Modules>()) {
  // The pack the layouts and their checks are written for.
  PackNumber = 6;
  PackTitleCyr = kCyrillicTitle;
  PackTitle = "Velmorine";
  modules_->application.Initialize();
  modules_->application.CreateForm(Form1);
}

InstallerWindow::~InstallerWindow() {
  modules_->application.DestroyForms();
  modules_.reset();
  // A finished install asked the message loop to end; the next window
  // starts without that.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void InstallerWindow::SetDirectoryText(const std::string& text) { Form1->DirN->SetText(text); }

void InstallerWindow::ClickInstall() {
  HWND button = Form1->btInstall->Handle();
  SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

bool InstallerWindow::Open() const { return Form1 && !Form1->Closed() && IsWindow(Form1->Handle()); }

RunReport ReadBoxes(const std::vector<SeenBox>& boxes) {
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
    for (const char* stated : kStatedFailures)
      if (first.compare(0, std::string(stated).size(), stated) == 0) report.error_box_clear = box.caption == "Velmorine";
  }
  return report;
}

std::string JoinProblems(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += (out.empty() ? "" : "; ") + p;
  return out;
}

void InstallSweepTest::UseInstaller(const std::string& path) {
  installer_ = ReadWholeFile(path);
  ASSERT_GT(installer_.size(), 100000u);
  injector_.SetExeStandIn(path);
}

RunReport InstallSweepTest::Install(InstallerWindow& window, Fault fault, int at) {
  boxes_.Clear();
  injector_.Arm(fault, at);
  window.ClickInstall();
  injector_.Disarm();
  return ReadBoxes(boxes_.Boxes());
}

std::vector<CountedCall> InstallSweepTest::CountCalls(SweepLayout& layout) {
  layout.LayOut();
  InstallerWindow window;
  window.SetDirectoryText(layout.DirectoryText());
  const RunReport report = Install(window);
  EXPECT_TRUE(report.finished) << "an undisturbed install said \"" << report.error << "\"";
  EXPECT_EQ(JoinProblems(layout.CheckComplete()), "") << "after an undisturbed install";
  if (!report.finished) return {};
  return injector_.Calls();
}

std::string SweepCaseTestName(const ::testing::TestParamInfo<SweepCase>& info) {
  return info.param == SweepCase::FirstInstall ? "FirstInstall" : "Reinstall";
}

std::string Describe(const CountedCall& call) { return call.function + "(" + call.subject + ")"; }
