// The directory dialog, driven from a second thread the way a user would,
// and the directory helpers it relies on.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/directories_win.h"
#include "platform/exceptions.h"
#include "platform/os_error_win.h"
#include "platform/select_directory_win.h"
#include "tests/common/shift_jis.h"
#include "tests/support/code_page_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tests/support/wait_win.h"
#include "tests/support/wine_support_win.h"

namespace {

constexpr DWORD kWaitMs = 30000;  // Wine under emulation is slow to open windows

struct ScriptFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A box as the user saw it.
struct ShownBox {
  SeenBox box;
  UINT flags = 0;  // read back from the box
};

// What the user does, from a thread of its own. A step that does not see
// what it waits for throws ScriptFailure.
class DialogUser {
 public:
  HWND WaitFor(const char* caption) {
    if (HWND dialog = WaitForDialog(GetCurrentProcessId(), caption, kWaitMs)) return dialog;
    throw ScriptFailure(std::string("no dialog \"") + caption + "\"");
  }
  void WaitUntilGone(HWND window) {
    if (!::WaitUntilGone(window, kWaitMs)) throw ScriptFailure("window did not close");
  }
  HWND Dialog() { return WaitFor("Select Directory"); }
  HWND Child(HWND dialog, const char* className, int index = 0) {
    HWND child = FindWindowExA(dialog, nullptr, className, nullptr);
    for (; child && index > 0; --index) child = FindWindowExA(dialog, child, className, nullptr);
    if (!child) throw ScriptFailure(std::string("no ") + className + " control");
    return child;
  }
  HWND NameEdit(HWND dialog) { return Child(dialog, "Edit"); }
  HWND DirectoryList(HWND dialog) { return Child(dialog, "ListBox", 0); }
  HWND FileList(HWND dialog) { return Child(dialog, "ListBox", 1); }

  std::vector<std::string> Items(HWND list) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char item[MAX_PATH] = {};
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
      items.push_back(item);
    }
    return items;
  }
  void TypeName(HWND dialog, const std::string& name) { SetWindowTextA(NameEdit(dialog), name.c_str()); }
  // As typed or pasted: characters the ANSI code page lacks included.
  void TypeName(HWND dialog, const std::wstring& name) { SetWindowTextW(NameEdit(dialog), name.c_str()); }
  // Posted, not sent: the press may open a modal box that this thread answers.
  void Press(HWND dialog, int id) {
    if (!GetDlgItem(dialog, id)) throw ScriptFailure("no button " + std::to_string(id));
    PressDialogButton(dialog, id);
  }
  // The box of that caption, read and answered with the button.
  ShownBox Answer(const char* caption, int id) {
    ShownBox shown;
    shown.box = AnswerBox(GetCurrentProcessId(), id, kWaitMs, caption, [id, &shown](HWND open, const SeenBox&) {
      shown.flags = ShownBoxFlags(open);
      if (!GetDlgItem(open, id)) throw ScriptFailure("no button " + std::to_string(id));
    });
    if (!shown.box.shown) throw ScriptFailure(std::string("no dialog \"") + caption + "\"");
    if (!shown.box.closed) throw ScriptFailure("window did not close");
    return shown;
  }
  // The next error box, read and closed with OK. (Any caption would find
  // the directory dialog itself; a "Confirm" instead is left to the clean-up.)
  ShownBox NextBox() { return Answer("Error", IDOK); }
  void Select(HWND list, const std::string& entry) {
    const LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(entry.c_str()));
    if (index == LB_ERR) throw ScriptFailure("no entry " + entry);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  void DoubleClick(HWND dialog, const std::string& entry) {
    HWND list = DirectoryList(dialog);
    Select(list, entry);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
  }
  void Key(HWND target, WPARAM key) {
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
  }
  // Waits until the name shows text: the dialog has handled what came before.
  void ExpectName(HWND dialog, const std::string& expected) {
    if (WaitUntil([&] { return WindowText(NameEdit(dialog)) == expected; }, kWaitMs, "the name")) return;
    throw ScriptFailure("name shows \"" + WindowText(NameEdit(dialog)) + "\", expected \"" + expected + "\"");
  }
  void Check(bool condition, const std::string& what) {
    if (!condition) throw ScriptFailure(what);
  }
  void ExpectOpen(HWND dialog, const std::string& after) {
    Check(IsWindow(dialog) && IsWindowVisible(dialog), "dialog closed after " + after);
  }
};

constexpr char kCreateQuestion[] = "The specified directory does not exist. Create it?";
constexpr UINT kQuestionFlags = MB_YESNO | MB_ICONQUESTION;
constexpr UINT kErrorFlags = MB_OK | MB_ICONERROR;

// The box that asks before a directory is made.
void ExpectCreateQuestion(const ShownBox& shown, const std::string& where = "") {
  EXPECT_EQ(shown.box.caption, "Confirm") << where;
  EXPECT_EQ(shown.box.text, kCreateQuestion) << where;
  EXPECT_EQ(shown.flags, kQuestionFlags) << where;
}

struct DialogRun {
  bool ok = false;
  std::string directory;     // after the call
  std::string cwdAfter;      // current directory after the call
  std::string scriptFailure; // empty when every step saw what it expected
};

// Cases in a table name themselves in each expectation rather than with
// SCOPED_TRACE: gtest's per-thread trace together with the script's thread
// crashes the process under Wine on emulation.
//
// Calls SelectDirectory on this thread while script plays the user. Whatever
// the script leaves open is cancelled, so a failing script cannot hang.
DialogRun RunDialog(const std::string& start, unsigned options,
                    const std::function<void(DialogUser&)>& script) {
  DialogRun run;
  std::atomic<bool> returned{false};
  std::thread user([&] {
    DialogUser u;
    try {
      script(u);
    } catch (const ScriptFailure& e) {
      run.scriptFailure = e.what();
    }
    std::vector<std::string> left_open;
    const bool closed =
        AnswerBoxesUntil(GetCurrentProcessId(), {{"Confirm", IDNO}, {"Error", IDOK}, {"Select Directory", IDCANCEL}},
                         [&] { return returned.load(); }, kWaitMs, &left_open);
    // A script that passed closed every box and the dialog.
    if (run.scriptFailure.empty() && !left_open.empty()) {
      run.scriptFailure = "left open after the script:";
      for (const std::string& caption : left_open) run.scriptFailure += " \"" + caption + "\"";
    }
    if (run.scriptFailure.empty() && !closed) run.scriptFailure = "the dialog did not return after the script";
  });
  run.directory = start;
  try {
    run.ok = SelectDirectory(run.directory, options, 0);
  } catch (...) {
    returned = true;
    user.join();
    throw;
  }
  returned = true;
  user.join();
  run.cwdAfter = CurrentDirectory();
  return run;
}

// The dialog ended with Cancel: false, and the caller's text untouched.
void ExpectCancelled(const DialogRun& run, const std::string& start, const std::string& where = "") {
  EXPECT_EQ(run.scriptFailure, "") << where;
  EXPECT_FALSE(run.ok) << where;
  EXPECT_EQ(run.directory, start) << where;
}

class SelectDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tree.Path().empty());
    CreateDirectoryA((tree / "here").c_str(), nullptr);
    CreateDirectoryA((tree / "existing").c_str(), nullptr);
  }
  ScratchDir tree;
};

TEST_F(SelectDirectoryTest, OpensAtTheStartDirectoryAndCancelChangesNothing) {
  const TCurrentDirectoryKeeper cwd;
  ASSERT_TRUE(SetCurrentDirectoryA((tree / "here").c_str()));
  ASSERT_TRUE(WriteWholeFile(tree / "Velmorine.zpk", "pack"));
  struct Case {
    std::string start;
    std::string shown;
  } cases[] = {
      {tree.Path() + "\\", tree.Path()},                      // as the field holds it
      {tree.Path(), tree.Path()},
      {tree / "Velmorine.zpk", tree / "here"},                 // an installed pack's path: not its folder
      {tree / "missing.zpk", tree / "here"},                   // a file path that names nothing
      {tree / "missing\\deeper\\", tree / "here"},             // nothing there: current directory
      {"existing", tree / "here"},                              // no drive letter
      {"", tree / "here"},
  };
  for (const Case& c : cases) {
    const std::string where = "start \"" + c.start + "\"";
    std::string shown;
    const DialogRun run = RunDialog(c.start, 7, [&](DialogUser& u) {
      HWND dialog = u.Dialog();
      shown = WindowText(u.NameEdit(dialog));
      u.Press(dialog, IDCANCEL);
      u.WaitUntilGone(dialog);
    });
    ExpectCancelled(run, c.start, where);
    EXPECT_EQ(shown, c.shown) << where;
    EXPECT_EQ(run.cwdAfter, tree / "here") << where;
  }
}

TEST_F(SelectDirectoryTest, DriveRootListsItsOwnDirectories) {
  std::string shown;
  std::vector<std::string> entries;
  const DialogRun run = RunDialog("C:\\", 7, [&](DialogUser& u) {
    HWND dialog = u.Dialog();
    shown = WindowText(u.NameEdit(dialog));
    entries = u.Items(u.DirectoryList(dialog));
    u.Press(dialog, IDCANCEL);
    u.WaitUntilGone(dialog);
  });
  EXPECT_EQ(run.scriptFailure, "");
  EXPECT_EQ(shown, "C:\\");
  const auto named = [&](const char* entry) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& e) { return lstrcmpiA(e.c_str(), entry) == 0; });
  };
  EXPECT_TRUE(named("[windows]"));
  EXPECT_FALSE(named("[..]"));  // nothing above a root
}

TEST_F(SelectDirectoryTest, ReturnsTheTypedExistingDirectory) {
  struct Case {
    std::string typed;
    std::string chosen;
  } cases[] = {
      {tree / "existing", tree / "existing"},
      {"existing", tree / "existing"},  // relative to the shown directory
      {"  existing\\\\ ", tree / "existing"},
      {"..\\" + tree.Path().substr(tree.Path().rfind('\\') + 1) + "\\existing", tree / "existing"},
      {"", tree.Path()},  // nothing typed: the shown directory
      {"C:\\", "C:\\"},   // a drive root keeps its backslash
  };
  for (const Case& c : cases) {
    const std::string where = "typed \"" + c.typed + "\"";
    const DialogRun run = RunDialog(tree.Path(), 7, [&](DialogUser& u) {
      HWND dialog = u.Dialog();
      u.TypeName(dialog, c.typed);
      u.Press(dialog, IDOK);
      u.WaitUntilGone(dialog);
    });
    EXPECT_EQ(run.scriptFailure, "") << where;
    EXPECT_TRUE(run.ok) << where;
    EXPECT_EQ(run.directory, c.chosen) << where;
  }
}

TEST_F(SelectDirectoryTest, NewDirectoryIsCreatedOnlyAfterYes) {
  const std::string typed = tree / "new\\nested\\deep";
  std::vector<ShownBox> boxes;
  const DialogRun run = RunDialog(tree.Path(), 7, [&](DialogUser& u) {
    HWND dialog = u.Dialog();
    u.TypeName(dialog, typed);
    u.Press(dialog, IDOK);
    boxes.push_back(u.Answer("Confirm", IDNO));
    u.ExpectOpen(dialog, "No");
    u.Check(!IsDirectory(tree / "new"), "created after No");
    u.Press(dialog, IDOK);
    boxes.push_back(u.Answer("Confirm", IDYES));
    u.WaitUntilGone(dialog);
  });
  EXPECT_EQ(run.scriptFailure, "");
  ASSERT_EQ(boxes.size(), 2u);
  ExpectCreateQuestion(boxes[0], "answered No");
  ExpectCreateQuestion(boxes[1], "answered Yes");
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.directory, typed);
  EXPECT_TRUE(IsDirectory(typed));
}

TEST_F(SelectDirectoryTest, OptionsDecideWhetherToAskAndCreate) {
  struct Case {
    unsigned options;
    bool created;
  } cases[] = {
      {sdAllowCreate | sdPerformCreate, true},  // created without asking
      {sdAllowCreate, false},                   // returned, left to the caller
  };
  for (const Case& c : cases) {
    const std::string where = "options " + std::to_string(c.options);
    const std::string typed = tree / ("made" + std::to_string(c.options) + "\\inner");
    const DialogRun run = RunDialog(tree.Path(), c.options, [&](DialogUser& u) {
      HWND dialog = u.Dialog();
      u.TypeName(dialog, typed);
      u.Press(dialog, IDOK);
      u.WaitUntilGone(dialog);
    });
    EXPECT_EQ(run.scriptFailure, "") << where;
    EXPECT_TRUE(run.ok) << where;
    EXPECT_EQ(run.directory, typed) << where;
    EXPECT_EQ(IsDirectory(typed), c.created) << where;
  }
}

TEST_F(SelectDirectoryTest, DirectoryThatCannotBeCreatedKeepsTheDialogOpen) {
  ASSERT_TRUE(WriteWholeFile(tree / "blocker", "in the way"));
  // What the system says when asked to make a directory where the file is.
  ASSERT_FALSE(CreateDirectoryA((tree / "blocker").c_str(), nullptr));
  const std::string reason = SysErrorMessage(GetLastError());
  ShownBox question, error;
  const DialogRun run = RunDialog(tree.Path(), 7, [&](DialogUser& u) {
    HWND dialog = u.Dialog();
    u.TypeName(dialog, tree / "blocker\\sub");
    u.Press(dialog, IDOK);
    question = u.Answer("Confirm", IDYES);
    error = u.NextBox();
    u.ExpectOpen(dialog, "a failed create");
    u.Press(dialog, IDCANCEL);
    u.WaitUntilGone(dialog);
  });
  ExpectCancelled(run, tree.Path());
  ExpectCreateQuestion(question);
  // The first directory on the way that could not be made gives the reason.
  EXPECT_EQ(error.box.caption, "Error");
  EXPECT_EQ(error.box.text, "Unable to create directory " + (tree / "blocker\\sub") + "\r\n" + reason);
  EXPECT_EQ(error.flags, kErrorFlags);
  EXPECT_TRUE(FileExists(tree / "blocker"));
}

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                                      &wide[0], static_cast<int>(wide.size()))));
  return wide;
}

// Whether the ANSI code page has a code for every character of text.
bool Spellable(const std::wstring& text) {
  BOOL defaulted = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, &defaulted);
  return size == 0 || !defaulted;  // no flags taken: a code page that spells everything
}

// A drive letter the system does not know.
std::string MissingDrive() {
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Q'; letter <= 'Y'; ++letter)
    if (!(drives & (1u << (letter - 'A')))) return std::string(1, letter) + ":";
  return std::string();
}

// Names that cannot become a directory here are turned away with a box
// that says why, before anything is asked or made; the dialog stays open
// for another name.
TEST_F(SelectDirectoryTest, NamesThatCannotBeUsedAreRefusedWithTheReason) {
  ASSERT_TRUE(WriteWholeFile(tree / "blocker", "in the way"));
  // Cyrillic and Hebrew: no ANSI code page but UTF-8 has both.
  const std::wstring foreign = L"\x041F\x0440\x0438\x0432\x0435\x0442\x05E9\x05DC\x05D5\x05DD";
  const std::string longName = tree / std::string(299 - tree.Path().size(), 'n');  // 300 in all
  const std::string drive = MissingDrive();
  ASSERT_FALSE(drive.empty());
  GetFileAttributesA((drive + "\\").c_str());
  const std::string driveReason = SysErrorMessage(GetLastError());
  struct Case {
    std::wstring typed;
    std::string box;  // its text
  } cases[] = {
      {Wide(longName), "The directory name is too long: at most 259 characters can be used."},
      {Wide(std::string(250, 'n')), "The directory name is too long: at most 259 characters can be used."},
      {Wide(tree / "") + foreign, "The directory name has characters that this system's code page cannot spell."},
      {Wide(tree / "blocker"), (tree / "blocker") + " is a file, not a directory."},
      {Wide(tree / "blocker\\\\"), (tree / "blocker") + " is a file, not a directory."},
      {Wide(drive + "\\games\\z"), "The directory " + drive + "\\games\\z cannot be read.\r\n" + driveReason},
  };
  const std::vector<std::string> before = tree.Names();
  for (const Case& c : cases) {
    const std::string where = "typed \"" + c.box + "\"";
    if (c.typed.find(foreign) != std::wstring::npos && Spellable(foreign)) continue;  // a UTF-8 system
    ShownBox box;
    const DialogRun run = RunDialog(tree.Path(), 7, [&](DialogUser& u) {
      HWND dialog = u.Dialog();
      u.TypeName(dialog, c.typed);
      u.Press(dialog, IDOK);
      box = u.NextBox();
      u.ExpectOpen(dialog, "the box");
      u.Press(dialog, IDCANCEL);
      u.WaitUntilGone(dialog);
    });
    ExpectCancelled(run, tree.Path(), where);
    EXPECT_EQ(box.box.caption, "Error") << where;
    EXPECT_EQ(box.box.text, c.box) << where;
    EXPECT_EQ(box.flags, kErrorFlags) << where;
    EXPECT_EQ(tree.Names(), before) << where;
  }
  EXPECT_FALSE(IsDirectory(drive + "\\games"));
}

TEST_F(SelectDirectoryTest, ListsEnterDirectoriesAndShowTheFiles) {
  ASSERT_TRUE(WriteWholeFile(tree / "existing\\card.txt", "card"));
  const TCurrentDirectoryKeeper cwd;
  ASSERT_TRUE(SetCurrentDirectoryA((tree / "here").c_str()));
  std::vector<std::string> files;
  bool filesGreyed = false;
  const DialogRun run = RunDialog(tree.Path(), 7, [&](DialogUser& u) {
    HWND dialog = u.Dialog();
    u.DoubleClick(dialog, "[existing]");
    u.ExpectName(dialog, tree / "existing");
    files = u.Items(u.FileList(dialog));
    filesGreyed = !IsWindowEnabled(u.FileList(dialog));
    u.DoubleClick(dialog, "[..]");
    u.ExpectName(dialog, tree.Path());
    u.Press(dialog, IDOK);
    u.WaitUntilGone(dialog);
  });
  EXPECT_EQ(run.scriptFailure, "");
  EXPECT_EQ(files, std::vector<std::string>{"card.txt"});
  EXPECT_TRUE(filesGreyed);
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.directory, tree.Path());
  EXPECT_EQ(run.cwdAfter, tree / "here");  // the lists moved it; the dialog put it back
}

TEST_F(SelectDirectoryTest, KeyboardEnterOpensListEntryAndEscapeCancels) {
  const DialogRun run = RunDialog(tree.Path(), 7, [&](DialogUser& u) {
    HWND dialog = u.Dialog();
    HWND list = u.DirectoryList(dialog);
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
    u.Select(list, "[existing]");
    u.Key(list, VK_RETURN);
    u.ExpectName(dialog, tree / "existing");
    u.ExpectOpen(dialog, "Enter in the list");
    u.Key(list, VK_ESCAPE);
    u.WaitUntilGone(dialog);
  });
  ExpectCancelled(run, tree.Path());
}

TEST_F(SelectDirectoryTest, KeyboardEnterInTheNameAccepts) {
  const DialogRun run = RunDialog(tree.Path(), 7, [&](DialogUser& u) {
    HWND dialog = u.Dialog();
    u.TypeName(dialog, "existing");
    u.Key(u.NameEdit(dialog), VK_RETURN);
    u.WaitUntilGone(dialog);
  });
  EXPECT_EQ(run.scriptFailure, "");
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.directory, tree / "existing");
}

// Under the Japanese code page (932): names whose second bytes equal a
// backslash.
class JapaneseSelectDirectory : public SelectDirectoryTest {
 protected:
  void SetUp() override {
    REQUIRE_RUN_FOR_CODE_PAGE(kJapaneseCodePage);
    SelectDirectoryTest::SetUp();
  }
};

// Typed, asked for and made whole, with and without a final backslash.
TEST_F(JapaneseSelectDirectory, ANewDirectoryIsAskedForAndMadeUnderItsWholeName) {
  struct Case {
    std::string typed;
    std::string chosen;
  } cases[] = {
      {tree / SJIS_GAME "\\" SJIS_TABLE, tree / SJIS_GAME "\\" SJIS_TABLE},
      {tree / SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME "\\", tree / SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME},
      {tree / SJIS_SO "\\" SJIS_TABLE "\\", tree / SJIS_SO "\\" SJIS_TABLE},
  };
  for (const Case& c : cases) {
    const std::string where = "typed \"" + c.typed + "\"";
    ShownBox question;
    const DialogRun run = RunDialog(tree.Path(), 7, [&](DialogUser& u) {
      HWND dialog = u.Dialog();
      u.TypeName(dialog, c.typed);
      u.Press(dialog, IDOK);
      question = u.Answer("Confirm", IDYES);
      u.WaitUntilGone(dialog);
    });
    EXPECT_EQ(run.scriptFailure, "") << where;
    ExpectCreateQuestion(question, where);
    EXPECT_TRUE(run.ok) << where;
    EXPECT_EQ(run.directory, c.chosen) << where;
    EXPECT_TRUE(IsDirectory(c.chosen)) << where;
  }
  EXPECT_EQ(tree.Names(), (std::vector<std::string>{"existing", "here", SJIS_GAME, SJIS_SO, SJIS_SOFT}));
  EXPECT_EQ(ListNames(tree / SJIS_GAME), std::vector<std::string>{SJIS_TABLE});
  EXPECT_EQ(ListNames(tree / SJIS_SOFT), std::vector<std::string>{SJIS_TABLE});
  EXPECT_EQ(ListNames(tree / SJIS_SOFT "\\" SJIS_TABLE), std::vector<std::string>{SJIS_GAME});
}

// Opened at such a directory as the field holds it, then up and back down
// through the list.
TEST_F(JapaneseSelectDirectory, OpensAtSuchADirectoryAndMovesThroughTheList) {
  const std::string table = tree / SJIS_SOFT "\\" SJIS_TABLE;
  ASSERT_EQ(ForceDirectories(table + "\\" SJIS_GAME).error, 0u);
  std::string shown;
  const DialogRun run = RunDialog(table + "\\", 7, [&](DialogUser& u) {
    HWND dialog = u.Dialog();
    shown = WindowText(u.NameEdit(dialog));
    u.DoubleClick(dialog, "[" SJIS_GAME "]");
    u.ExpectName(dialog, table + "\\" SJIS_GAME);
    u.DoubleClick(dialog, "[..]");
    u.ExpectName(dialog, table);
    u.DoubleClick(dialog, "[..]");
    u.ExpectName(dialog, tree / SJIS_SOFT);
    u.DoubleClick(dialog, "[" SJIS_TABLE "]");
    u.ExpectName(dialog, table);
    u.Press(dialog, IDOK);
    u.WaitUntilGone(dialog);
  });
  EXPECT_EQ(run.scriptFailure, "");
  EXPECT_EQ(shown, table);
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.directory, table);
}

TEST(ForceDirectoriesTest, EmptyNameRaises) {
  try {
    ForceDirectories("");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to create directory");
  }
}

TEST(ForceDirectoriesTest, CreatesMissingParentsAndLeavesTheRestAlone) {
  const ScratchDir tree;
  CreateDirectoryA((tree / "old").c_str(), nullptr);
  ASSERT_TRUE(WriteWholeFile(tree / "old\\kept.txt", "kept"));
  ASSERT_TRUE(WriteWholeFile(tree / "plain", "plain"));
  const TCurrentDirectoryKeeper cwd;
  ASSERT_TRUE(SetCurrentDirectoryA(tree.Path().c_str()));
  struct Case {
    std::string dir;
    std::vector<std::string> exist;  // relative to the tree afterwards
  } cases[] = {
      {tree / "a\\b\\c", {"a", "a\\b", "a\\b\\c"}},
      {tree / "d\\e\\\\\\", {"d", "d\\e"}},   // trailing backslashes
      {tree / "f/g", {"f", "f\\g"}},           // forward slashes
      {"rel\\sub", {"rel", "rel\\sub"}},       // relative to the current directory
      {tree / "old", {"old"}},                 // existing: contents stay
      {tree / "plain\\under", {}},             // a file in the way: silently not created
      {"C:", {}},
      {"C:\\", {}},
  };
  for (const Case& c : cases) {
    const std::string where = "dir \"" + c.dir + "\"";
    EXPECT_NO_THROW(ForceDirectories(c.dir)) << where;
    for (const std::string& sub : c.exist) EXPECT_TRUE(IsDirectory(tree / sub)) << where << " " << sub;
  }
  EXPECT_TRUE(FileExists(tree / "old\\kept.txt"));
  EXPECT_TRUE(FileExists(tree / "plain"));
  EXPECT_FALSE(IsDirectory(tree / "plain\\under"));
}

TEST(DirectoryExistsTest, TellsDirectoriesFromFilesAndNothing) {
  const ScratchDir tree;
  ASSERT_TRUE(WriteWholeFile(tree / "file", "file"));
  EXPECT_TRUE(DirectoryExists(tree.Path()));
  EXPECT_TRUE(DirectoryExists(tree.Path() + "\\"));
  EXPECT_FALSE(DirectoryExists(tree / "file"));
  EXPECT_FALSE(DirectoryExists(tree / "none"));
  EXPECT_FALSE(DirectoryExists(""));
}

}  // namespace
