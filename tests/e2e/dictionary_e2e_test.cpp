// The real installer with a dictionary file far larger than its few message
// templates need: whatever the file, the install ends with its message.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

// A "Common" section of about 10 MB: one long entry, then the templates.
std::string LargeDictionary() {
  std::string text = "[Common]\r\nlong=" + std::string(10u << 20, 'x') + "\r\n";
  text += "Registry error=Registry fault\r\n";
  return text;
}

TEST(LargeDictionaryInstall, InstallBesideA10MegabyteDictionaryEndsWithItsMessage) {
  ProductKeyCleaner cleaner;
  ScratchDir scratch;
  const std::string installer_bytes = ReadWholeFile(VELMORINE_EXE_PATH);
  ASSERT_GT(installer_bytes.size(), 100000u);
  const std::string exe = scratch / "VelmorineSetup.exe";
  ASSERT_TRUE(WriteWholeFile(exe, installer_bytes));
  ASSERT_TRUE(WriteWholeFile(scratch / "VelmorineSetup.dic", LargeDictionary()));
  const std::string game_dir = scratch / "Game\\";
  SetStringValue(kProductPath, "Zorvanel", game_dir);

  InstallerDriver installer(exe);
  ASSERT_TRUE(installer.WaitForWindow());
  installer.PressInstall();
  const SeenBox box = installer.AnswerBox();
  ASSERT_TRUE(box.shown) << "the install ended without a message";
  EXPECT_EQ(box.text, "Pack installation finished\r\n" + game_dir + "Velmorine.zpk");
  EXPECT_EQ(installer.WaitForExit(), 0u);
  EXPECT_TRUE(ReadWholeFile(game_dir + "Velmorine.zpk") == installer_bytes);
  EXPECT_EQ(ReadPackEntries().pack.data, StoredString(game_dir + "Velmorine.zpk"));
}

}  // namespace
