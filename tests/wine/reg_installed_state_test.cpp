// The installed-state check as the window's creation runs it, against the
// real registry of the test prefix: what the directory field and the two
// captions show for each registry layout.
#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "identity/pack_identity.h"
#include "platform/application_win.h"
#include "platform/exceptions.h"
#include "platform/handles_win.h"
#include "platform/temp_directory_win.h"
#include "store/store_module_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/product_key_win.h"
#include "text/text_module.h"
#include "ui/main_form_win.h"

namespace {

using namespace std::string_literals;

// These tests lay out the product key by hand, create the main window once per layout and compare
// what it displays with a table of expectations. A layout step writes values through the raw
// helpers, CreateWindowAndRead runs the whole life of a window and returns a copy of its texts,
// and the test body checks that copy. The registry is the state shared between these steps, so
// each case deletes the product key first. The layout must be complete before the window is
// created, because the check runs during creation.
const std::string kProduct = kProductPath;
const std::string kPack = kPackKeyPath;
const char kGameDir[] = "C:\\Games\\Zorvanel\\";
// This test program's name, as the build names it.
const char kProgramName[] = "wine_reg_installed_state_test";

// Passes the four bytes of the DWORD as a counted string, so zero bytes survive: 7 is stored as 07
// 00 00 00.
void SetNumber(const std::string& key, const std::string& name, DWORD number) {
  SetRawValue(key, name, REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof(number)));
}

// Readable, and deletable for the cleaner, but refused with full access:
// the store opens every key with full access.
void MakeProductKeyReadOnly() {
  PSECURITY_DESCRIPTOR sd = nullptr;
  // D:P makes the access list protected, so no inherited entry can grant more; the single entry
  // gives everyone key read (KR) and standard delete (SD).
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KRSD;;;WD)", SDDL_REVISION_1, &sd,
                                                                   nullptr));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductPath, 0, WRITE_DAC, &key), ERROR_SUCCESS);
  // The temporary handle object lives to the end of this statement, so the key is still valid
  // during the call. The status is kept rather than asserted here, because a failing ASSERT
  // returns at once and would skip the LocalFree below.
  const LONG status = RegSetKeySecurity(TRegKeyHandle(key).Get(), DACL_SECURITY_INFORMATION, sd);
  LocalFree(sd);
  ASSERT_EQ(status, ERROR_SUCCESS);
  // Proves the layout took effect: full access must be refused and plain reading must still work,
  // or the case built on it would test nothing.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductPath, 0, KEY_ALL_ACCESS, &key), ERROR_ACCESS_DENIED);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductPath, 0, KEY_READ, &key), ERROR_SUCCESS);
  const TRegKeyHandle read_key(key);
}

// Makes a key that exists but holds no values. The first test expects an empty directory for it,
// whereas a key that is absent gives the temporary directory.
void CreateEmptyProductKey() {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kProductPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const TRegKeyHandle created(key);
}

// The window's texts as copies, so they can be compared after the form is destroyed.
struct Shown {
  std::string dir;
  std::string install_caption;
  std::string hint_caption;
  std::string title_label;
  std::string window_caption;
  std::string application_title;
  std::vector<SeenBox> boxes;
};

// Creates the window the way the program start does for the pack and
// reads it back.
Shown CreateWindowAndRead(const PackUnderTest& pack) {
  // The order matters: the store is built on the application's error object, the pack globals are
  // set before the form is created, and the watcher exists before creation so that boxes raised by
  // the creation handler are recorded.
  TApplication app;
  TextModule text;
  StoreModule store(app.Errors());
  PackNumber = pack.number;
  PackTitle = pack.title;
  PackTitleCyr = pack.title_cyr;
  BoxWatcher watcher;
  app.Initialize();
  app.CreateForm(Form1);
  // Everything is read before DestroyForms, since Form1 may not be used after it.
  Shown shown{Form1->DirN->Text(),    Form1->btInstall->Caption(), Form1->Label2->Caption(),
              Form1->Label1->Caption(), Form1->Caption(),          app.Errors().Title(),
              watcher.Boxes()};
  app.DestroyForms();
  return shown;
}

// Members are built in declaration order, so pack_ must stay above the strings derived from it.
// For a pack numbered 6 the value names are Pack6, Comm6 and Cir6. The cleaner comes first and is
// therefore destroyed last.
class InstalledStateTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running; without a title the title comparisons
  // would prove little.
  void SetUp() override { ASSERT_FALSE(pack_.title.empty()); }

  ProductKeyCleaner cleaner;
  const PackUnderTest pack_ = PackOfInstaller(InstallerUnderTest());
  // The pack's registry values, and where the pack file is said to be.
  const std::string pack_value_ = "Pack" + std::to_string(pack_.number);
  const std::string comm_value_ = "Comm" + std::to_string(pack_.number);
  const std::string cir_value_ = "Cir" + std::to_string(pack_.number);
  const std::string pack_path_ = "D:\\Packs\\" + pack_.title + ".zpk";
};

// The expectations add up to one rule: a non-empty pack value supplies the directory and means
// installed; otherwise the game's value is shown, or an empty text if that is absent too. The
// temporary directory appears only when the product key cannot be opened, be it missing or
// refused.
TEST_F(InstalledStateTest, DirectoryAndCaptionsFollowTheRegistry) {
  struct Case {
    const char* what;
    std::function<void()> layout;
    std::string dir;
    bool installed;
  };
  const std::string gone_path = "C:\\gone\\" + pack_.title + ".zpk";
  // Flipping the lowest bit always gives a different number, for example 6 becomes 7 and 7 becomes
  // 6.
  const std::string other_pack_value = "Pack" + std::to_string(pack_.number ^ 1);  // another slot
  const Case cases[] = {
      {"no product key", [] {}, TempDirectory(), false},
      {"product key without values", [] { CreateEmptyProductKey(); }, "", false},
      {"the game's directory only", [] { SetStringValue(kProduct, "Zorvanel", kGameDir); }, kGameDir, false},
      {"the pack's value set, whatever Zorvanel holds",
       [&] {
         SetStringValue(kProduct, "Zorvanel", kGameDir);
         SetStringValue(kPack, pack_value_, pack_path_);
       },
       pack_path_, true},
      {"the pack's value set without the game's value", [&] { SetStringValue(kPack, pack_value_, pack_path_); },
       pack_path_, true},
      {"the pack's value empty",
       [&] {
         SetStringValue(kProduct, "Zorvanel", kGameDir);
         SetStringValue(kPack, pack_value_, "");
       },
       kGameDir, false},
      {"the pack's value naming a file that is gone", [&] { SetStringValue(kPack, pack_value_, gone_path); },
       gone_path, true},
      {"only the pack's names",
       [&] {
         SetStringValue(kProduct, "Zorvanel", kGameDir);
         SetStringValue(kPack, comm_value_, pack_.title);
         SetStringValue(kPack, cir_value_, pack_.title_cyr);
       },
       kGameDir, false},
      {"only another pack's entry",
       [&] {
         SetStringValue(kProduct, "Zorvanel", kGameDir);
         SetStringValue(kPack, other_pack_value, "C:\\Games\\Zorvanel\\Other.zpk");
       },
       kGameDir, false},
      {"a product key that may only be read, holding both values",
       [&] {
         SetStringValue(kProduct, "Zorvanel", kGameDir);
         SetStringValue(kPack, pack_value_, pack_path_);
         // Must come after the two writes, as the key no longer grants the right to set values.
         // The expected result equals that of a missing key, although both values are there to be
         // read.
         MakeProductKeyReadOnly();
       },
       TempDirectory(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Layouts only add values, and one fixture serves the whole table, so leftovers of the
    // previous case would otherwise decide this one.
    DeleteProductKey();
    c.layout();
    const Shown shown = CreateWindowAndRead(pack_);
    EXPECT_EQ(shown.dir, c.dir);
    EXPECT_EQ(shown.install_caption, c.installed ? "Reinstall pack" : "Install pack");
    EXPECT_EQ(shown.hint_caption, c.installed ? "Pack allready installed." : "Select directory to Pack:");
    EXPECT_EQ(shown.window_caption, pack_.title);
    EXPECT_EQ(shown.application_title, pack_.title);
    EXPECT_TRUE(shown.boxes.empty());
  }
}

// The expected directories show the order of the check: the game's value is read and displayed
// first, then the pack's. A bad game value therefore leaves the field empty even though the pack's
// value is good, while a bad pack value leaves the game's directory standing.
TEST_F(InstalledStateTest, AValueOfAnotherTypeIsReportedAndEndsTheCreationHandler) {
  struct Case {
    const char* what;
    std::function<void()> layout;
    std::string message;
    std::string dir;  // as far as the check got
  };
  const Case cases[] = {
      {"the game's value as a number",
       [&] {
         SetNumber(kProduct, "Zorvanel", 7);
         SetStringValue(kPack, pack_value_, pack_path_);
       },
       "Invalid data type for 'Zorvanel'", ""},
      {"the pack's path as a number",
       [&] {
         SetStringValue(kProduct, "Zorvanel", kGameDir);
         SetNumber(kPack, pack_value_, 7);
       },
       "Invalid data type for '" + pack_value_ + "'", kGameDir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteProductKey();
    c.layout();
    const Shown shown = CreateWindowAndRead(pack_);
    // Fatal on purpose: the lines below index boxes[0], which does not exist if no box was seen.
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].text, ErrorBoxText(c.message));
    EXPECT_EQ(shown.dir, c.dir);
    // A pack value of the wrong type does not count as installed; both captions stay as for a pack
    // that is absent.
    EXPECT_EQ(shown.install_caption, "Install pack");
    EXPECT_EQ(shown.hint_caption, "Select directory to Pack:");
    // The title steps never ran: the box bears the program's name, as
    // Windows names a program that has set no title.
    EXPECT_EQ(shown.boxes[0].caption, kProgramName);
    EXPECT_EQ(shown.application_title, kProgramName);
    EXPECT_NE(shown.title_label, pack_.title);
    EXPECT_NE(shown.window_caption, pack_.title);
  }
}

}  // namespace
