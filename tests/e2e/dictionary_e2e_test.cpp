// The dictionary file beside the program: found in a folder whose name the
// ANSI code page cannot spell, and read whatever its size.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/application_win.h"
#include "platform/handles_win.h"
#include "platform/module_path_win.h"
#include "platform/system_path.h"
#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/scratch_dir_win.h"
#include "text/message_box_win.h"
#include "text/text_module.h"

namespace {

constexpr char kChildSwitch[] = "--show-registry-error";

// The child: this program, copied beside a dictionary, shows the message the
// registry store shows for a key left open.
int ShowRegistryError() {
  TApplication application;
  application.Errors().SetTitle("Velmorine");
  TextModule text_module;
  ShowInfoMessage(application.Errors(), {ArgStr("Registry error 1"), ArgStr("Old\\Key"), ArgStr("New")});
  return 0;
}

bool WriteWholeFileW(const std::wstring& path, const std::string& data) {
  const TFileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
         written == data.size();
}

TEST(DictionaryBesideTheProgram, IsFoundInAFolderWhoseNameTheAnsiCodePageCannotSpell) {
  ScratchDir scratch;
  // "Test" in Russian and "Japan" in Japanese.
  const std::wstring folder = SystemPath(scratch.Path()).name + L"\\\x0422\x0435\x0441\x0442\x65E5\x672C";
  const std::wstring exe = folder + L"\\VelmorineSetup.exe", dic = folder + L"\\VelmorineSetup.dic";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(ApplicationExeNameW().c_str(), exe.c_str(), TRUE));
  ASSERT_TRUE(WriteWholeFileW(dic, "[Common]\r\nRegistry error 1=Key % was left open.|Opening:\r\n"));
  {
    // Started by its relative name: no ANSI spelling of the folder needed.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    ChildProcess child("VelmorineSetup.exe", kChildSwitch);
    SetCurrentDirectoryW(previous);
    ASSERT_TRUE(child.Started());
    const SeenBox box = AnswerBox(child.Id());
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, "Key Old\\Key was left open.\r\nOpening:\r\nNew");
    EXPECT_EQ(child.WaitForExit(kBoxTimeout), 0u);
  }
  // The scratch directory's clean-up goes by ANSI names.
  EXPECT_TRUE(DeleteFileW(exe.c_str()));
  EXPECT_TRUE(DeleteFileW(dic.c_str()));
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
}

// A "Common" section of about 10 MB: one long entry, then the templates.
std::string LargeDictionary() {
  std::string text = "[Common]\r\nlong=" + std::string(10u << 20, 'x') + "\r\n";
  text += "Registry error=Registry fault\r\n";
  return text;
}

TEST(LargeDictionaryInstall, InstallBesideA10MegabyteDictionaryEndsWithItsMessage) {
  ProductKeyCleaner cleaner;
  ScratchDir scratch;
  const PackUnderTest pack = PackOfInstaller(InstallerUnderTest());
  ASSERT_FALSE(pack.title.empty());
  const std::string installer_bytes = ReadWholeFile(pack.installer);
  ASSERT_GT(installer_bytes.size(), 100000u);
  // The name a player's download has; the dictionary is found by it.
  const std::string exe = scratch / (pack.title + "Setup.exe");
  ASSERT_TRUE(WriteWholeFile(exe, installer_bytes));
  ASSERT_TRUE(WriteWholeFile(scratch / (pack.title + "Setup.dic"), LargeDictionary()));
  const std::string game_dir = scratch / "Game\\";
  const std::string pack_path = game_dir + pack.title + ".zpk";
  SetStringValue(kProductPath, "Zorvanel", game_dir);

  InstallerDriver installer(exe, pack.title);
  ASSERT_TRUE(installer.WaitForWindow());
  installer.PressInstall();
  const SeenBox box = installer.AnswerBox();
  ASSERT_TRUE(box.shown) << "the install ended without a message";
  EXPECT_EQ(box.text, "Pack installation finished\r\n" + pack_path);
  EXPECT_EQ(installer.WaitForExit(), 0u);
  EXPECT_TRUE(ReadWholeFile(pack_path) == installer_bytes);
  EXPECT_EQ(ReadPackEntries(pack.number).pack.data, StoredString(pack_path));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kChildSwitch) == 0) return ShowRegistryError();
  testing::InitGoogleTest(&argc, argv);
  // As the other Wine tests' main: gtest's own thread starts in a quiet process.
  { testing::ScopedTrace early(__FILE__, __LINE__, "gtest's watcher for the main thread"); }
  return RUN_ALL_TESTS();
}
