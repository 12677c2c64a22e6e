#include "platform/select_directory_win.h"

#include <windows.h>

#include <cctype>
#include <exception>
#include <optional>

#include "platform/directories_win.h"
#include "platform/directory_name_win.h"
#include "platform/error_sink_win.h"
#include "platform/exceptions.h"
#include "platform/os_error_win.h"
#include "platform/select_directory_ids.h"
#include "platform/strings.h"
#include "platform/wide_text_win.h"
#include "platform/window_link_win.h"
#include "platform/window_win.h"

namespace {

// FullPathName, empty when the system cannot make one; *too_long tells
// whether that was because the full path would pass its limit.
std::string FullPathOrEmpty(const std::string& path, bool* too_long = nullptr) {
  if (too_long) *too_long = false;
  try {
    return FullPathName(path);
  } catch (const Exception& e) {
    if (too_long) *too_long = e.SystemError() == ERROR_FILENAME_EXCED_RANGE;
    return std::string();
  }
}

bool HasDriveLetter(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// The form the dialog shows and returns: no trailing backslash, except that
// a drive root keeps its own.
std::string DirectoryText(const std::string& path) {
  std::string text = ExcludeTrailingSeparators(path, kFilePathSeparators, IsAnsiLeadByte);
  if (HasDriveLetter(text)) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (text.size() == 2 && text[1] == ':') text += '\\';
  return text;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  return ExcludeTrailingSeparators(dir, kFilePathSeparators, IsAnsiLeadByte) + '\\' + name;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Only an existing directory on a drive letter is opened; a file path (the
// installed pack's, say) opens at the current directory like anything else.
std::string StartDirectory(const std::string& requested) {
  if (HasDriveLetter(requested) && DirectoryExists(requested)) return requested;
  return CurrentDirectory();
}

class TSelectDirDlg {
 public:
  TSelectDirDlg(const std::string& start, unsigned options, const TErrorSink& errors)
      : start_(start), options_(options), errors_(errors) {}
  TSelectDirDlg(const TSelectDirDlg&) = delete;
  TSelectDirDlg& operator=(const TSelectDirDlg&) = delete;

  // True on OK; raises what went wrong inside the dialog once it is closed.
  bool Execute(HWND owner);
  const std::string& Directory() const { return chosen_; }

  static constexpr char kWindowLinkName[] = "SetupDirectoryDialog";

 private:
  using Link = TWindowLink<TSelectDirDlg>;
  static INT_PTR CALLBACK DialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void HandleCommand(int id, int code);

  void Init();
  bool ShowDirectory(const std::string& dir);
  void SelectDriveOf(const std::string& dir);
  void EnterSelectedDirectory();
  void ChangeDrive();
  void Accept();
  // The typed name as a full path; false, once the user was told why, when
  // it cannot name a directory here.
  bool ResolveTypedName(std::string& dir);
  // lead, path and tail on the first line, the system's reason below.
  void ShowError(const char* lead, const std::string& path = std::string(), const char* tail = "",
                 DWORD reason = 0);

  HWND Item(int id) const { return GetDlgItem(dlg_, id); }

  std::string start_;
  unsigned options_;
  const TErrorSink& errors_;  // shows the dialog's own boxes, over it
  HWND dlg_ = nullptr;
  std::string shown_;   // the directory the lists show
  std::string chosen_;  // set on OK
  std::exception_ptr error_;
};

bool TSelectDirDlg::Execute(HWND owner) {
  // The dialog is a resource of the executable (platform/select_directory.rc).
  const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SELECT_DIRECTORY), owner,
                                         &TSelectDirDlg::DialogProc, reinterpret_cast<LPARAM>(this));
  if (error_) std::rethrow_exception(error_);
  if (result == -1 || result == 0) throw Exception("Cannot show the directory dialog");
  return result == IDOK;
}

INT_PTR CALLBACK TSelectDirDlg::DialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* created = reinterpret_cast<TSelectDirDlg*>(lParam);
    if (!Link::Attach(dlg, created)) {
      EndDialog(dlg, -1);
      return FALSE;
    }
    created->dlg_ = dlg;
  }
  TSelectDirDlg* self = Link::Find(dlg);
  if (!self) return FALSE;  // messages before WM_INITDIALOG
  if (message == WM_NCDESTROY) {
    Link::Detach(dlg);
    self->dlg_ = nullptr;
    return FALSE;
  }
  // No exception crosses into the system: close the dialog and let
  // Execute raise it.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    self->error_ = std::current_exception();
    EndDialog(dlg, IDCANCEL);
    return TRUE;
  }
}

INT_PTR TSelectDirDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Init();
      return TRUE;  // focus goes to the name
    case WM_COMMAND:
      HandleCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

void TSelectDirDlg::HandleCommand(int id, int code) {
  switch (id) {
    case IDOK:
      // Enter in the directory list opens the entry instead of closing.
      if (GetFocus() == Item(IDC_DIRECTORIES))
        EnterSelectedDirectory();
      else
        Accept();
      break;
    case IDCANCEL:
      EndDialog(dlg_, IDCANCEL);
      break;
    case IDC_DIRECTORIES:
      if (code == LBN_DBLCLK) EnterSelectedDirectory();
      break;
    case IDC_DRIVES:
      if (code == CBN_SELCHANGE) ChangeDrive();
      break;
    default:
      break;
  }
}

void TSelectDirDlg::Init() {
  if (!(options_ & sdAllowCreate)) SendMessageA(Item(IDC_NAME), EM_SETREADONLY, TRUE, 0);
  char pattern[MAX_PATH] = "*.*";
  DlgDirListComboBoxA(dlg_, pattern, IDC_DRIVES, 0, DDL_DRIVES | DDL_EXCLUSIVE);
  if (!ShowDirectory(StartDirectory(start_)) && !ShowDirectory(CurrentDirectory())) {
    // Nothing can be listed; the name can still be typed.
    shown_ = DirectoryText(CurrentDirectory());
    SetDlgItemTextA(dlg_, IDC_NAME, shown_.c_str());
    SetDlgItemTextA(dlg_, IDC_PATH, shown_.c_str());
  }
}

bool TSelectDirDlg::ShowDirectory(const std::string& dir) {
  const std::string full = DirectoryText(FullPathOrEmpty(dir));
  // The lists show the current directory; a bare pattern keeps DlgDirList
  // from reading "C:" out of "C:\\*.*" as that drive's current directory.
  if (full.empty() || !SetCurrentDirectoryA(full.c_str())) return false;
  char pattern[MAX_PATH] = "*.*";
  if (!DlgDirListA(dlg_, pattern, IDC_DIRECTORIES, 0, DDL_DIRECTORY | DDL_EXCLUSIVE)) return false;
  lstrcpyA(pattern, "*.*");
  DlgDirListA(dlg_, pattern, IDC_FILES, 0, DDL_READWRITE | DDL_READONLY | DDL_ARCHIVE);
  shown_ = full;
  SetDlgItemTextA(dlg_, IDC_NAME, shown_.c_str());
  SetDlgItemTextA(dlg_, IDC_PATH, shown_.c_str());
  SelectDriveOf(shown_);
  return true;
}

void TSelectDirDlg::SelectDriveOf(const std::string& dir) {
  if (!HasDriveLetter(dir)) return;
  const char entry[] = {'[', '-', static_cast<char>(std::tolower(static_cast<unsigned char>(dir[0]))), '-', ']', '\0'};
  SendMessageA(Item(IDC_DRIVES), CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
}

void TSelectDirDlg::EnterSelectedDirectory() {
  char name[MAX_PATH + 1] = {};
  if (!DlgDirSelectExA(dlg_, name, sizeof name, IDC_DIRECTORIES)) return;  // nothing selected
  if (!ShowDirectory(JoinPath(shown_, name))) MessageBeep(MB_ICONWARNING);
}

void TSelectDirDlg::ChangeDrive() {
  char drive[MAX_PATH + 1] = {};
  DlgDirSelectComboBoxExA(dlg_, drive, sizeof drive, IDC_DRIVES);
  // "D:" alone names the drive's current directory.
  if (!ShowDirectory(drive)) {
    MessageBeep(MB_ICONWARNING);
    SelectDriveOf(shown_);
  }
}

bool TSelectDirDlg::ResolveTypedName(std::string& dir) {
  // Read wide: the ANSI text would show a character the code page lacks as
  // '?', and so name another directory.
  HWND name = Item(IDC_NAME);
  const int length = GetWindowTextLengthW(name);
  TWideBuffer typed(static_cast<size_t>(length) + 1);
  const int typed_length = GetWindowTextW(name, typed.data(), length + 1);
  bool spellable = false;
  const std::string text = Trimmed(AnsiText(typed.data(), static_cast<size_t>(typed_length), spellable));
  if (!spellable) {
    ShowError("The directory name has characters that this system's code page cannot spell.");
    return false;
  }
  if (text.empty()) {
    dir = shown_;
    return true;
  }
  // Relative names are relative to the shown directory. The system may
  // refuse to make a full path longer than its limit instead of returning it.
  SetCurrentDirectoryA(shown_.c_str());
  bool too_long = text.size() > kLongestDirectoryPath;
  dir = too_long ? text : DirectoryText(FullPathOrEmpty(text, &too_long));
  if (too_long || dir.size() > kLongestDirectoryPath) {
    static_assert(kLongestDirectoryPath == 259, "the message names the limit");
    ShowError("The directory name is too long: at most 259 characters can be used.");
    return false;
  }
  if (dir.empty()) MessageBeep(MB_ICONWARNING);
  return !dir.empty();
}

void TSelectDirDlg::ShowError(const char* lead, const std::string& path, const char* tail, DWORD reason) {
  std::string text = lead + path + tail;
  if (reason != 0) text += "\r\n" + SysErrorMessage(reason);
  errors_.ShowBox(text, "Error", MB_OK | MB_ICONERROR, dlg_);
}

void TSelectDirDlg::Accept() {
  std::string dir;
  if (!ResolveTypedName(dir)) return;
  DWORD error = 0;
  switch (ProbePath(dir, error)) {
    case TPathKind::Directory:
      break;
    case TPathKind::File:
      ShowError("", dir, " is a file, not a directory.");
      return;
    case TPathKind::Unreadable:
      ShowError("The directory ", dir, " cannot be read.", error);
      return;
    case TPathKind::Missing:
      if (!(options_ & sdAllowCreate)) {
        MessageBeep(MB_ICONWARNING);
        return;
      }
      if ((options_ & sdPrompt) &&
          errors_.ShowBox("The specified directory does not exist. Create it?", "Confirm",
                          MB_YESNO | MB_ICONQUESTION, dlg_) != IDYES)
        return;
      if (options_ & sdPerformCreate) {
        error = ForceDirectories(dir).error;
        if (error != 0) {
          ShowError("Unable to create directory ", dir, "", error);
          return;
        }
      }
      break;
  }
  chosen_ = dir;
  EndDialog(dlg_, IDOK);
}

}  // namespace

bool SelectDirectory(std::string& directory, unsigned options, int helpContext) {
  (void)helpContext;  // no help file: no Help button
  const TCurrentDirectoryKeeper keeper;
  const HWND owner = GetActiveWindow();
  // The dialog's boxes go where its owner's errors go; opened over no
  // window of ours, it has a sink of its own.
  std::optional<TErrorSink> own_errors;
  const TErrorSink* errors = TWinControl::ErrorsOf(owner);
  if (!errors) errors = &own_errors.emplace();
  TSelectDirDlg dialog(directory, options, *errors);
  if (!dialog.Execute(owner)) return false;
  directory = dialog.Directory();
  return true;
}
