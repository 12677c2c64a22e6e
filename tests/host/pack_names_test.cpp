#include "install/pack_names.h"

#include <gtest/gtest.h>

#include "tests/common/shift_jis.h"

namespace {

TEST(PackNames, DirectoryIsTheFieldTextUpToItsLastSeparatorWithoutTrailingSeparators) {
  struct Case {
    const char* text;
    const char* dir;
  };
  const Case cases[] = {
      {"C:\\Games\\Zorvanel\\", "C:\\Games\\Zorvanel"},
      {"C:\\Games\\Zorvanel", "C:\\Games"},  // no final backslash: the last part is a file name
      {"D:\\Packs\\Velmorine.zpk", "D:\\Packs"},
      {"E:\\\\", "E:"},  // a drive root chosen in Browse
      {"E:\\", "E:"},
      {"E:", "E:"},
      {"E:Velmorine.zpk", "E:"},
      {"\\\\server\\share\\packs\\", "\\\\server\\share\\packs"},
      {"C:\\a\\\\\\", "C:\\a"},
      {"", ""},
      {"Velmorine.zpk", ""},
      {"\\\\\\", ""},
      {"C:/Games/Zorvanel/", "C:/Games/Zorvanel"},  // '/' separates as '\\' does
      {"C:\\Games\\Zorvanel/", "C:\\Games\\Zorvanel"},
      {"C:\\Games/Zorvanel", "C:\\Games"},
      {"C:\\a/\\/", "C:\\a"},
      {"/", ""},
      {"C:\\\xC8\xE3\xF0\xFB\\", "C:\\\xC8\xE3\xF0\xFB"},  // Windows-1251 bytes pass through
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PackDirectory(c.text, IsAnsiLeadByte), c.dir);
  }
}

// On a Japanese system: a second byte equal to a backslash is part of its
// character, never the end of a directory's name.
TEST(PackNames, DirectoryOfAShiftJisTextEndsAtARealSeparator) {
  struct Case {
    const char* text;
    const char* dir;
  };
  const Case cases[] = {
      {"C:\\" SJIS_GAME "\\" SJIS_TABLE "\\", "C:\\" SJIS_GAME "\\" SJIS_TABLE},
      {"C:\\" SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME "\\", "C:\\" SJIS_SOFT "\\" SJIS_TABLE "\\" SJIS_GAME},
      {"C:\\" SJIS_GAME "\\" SJIS_TABLE, "C:\\" SJIS_GAME},  // no final backslash: a file name
      {"C:\\" SJIS_TABLE "\\\\/", "C:\\" SJIS_TABLE},
      {"C:\\" SJIS_TABLE "\\Velmorine.zpk", "C:\\" SJIS_TABLE},
      {"C:\\" SJIS_SO SJIS_TABLE, "C:"},
      {SJIS_SO SJIS_TABLE, ""},  // second bytes only: no directory
      {SJIS_TABLE "\\", SJIS_TABLE},
      {"E:" SJIS_TABLE, "E:"},
      {"\\\\" SJIS_SO "\\share\\" SJIS_TABLE "\\", "\\\\" SJIS_SO "\\share\\" SJIS_TABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PackDirectory(c.text, IsShiftJisLeadByte), c.dir);
  }
}

TEST(PackNames, PackFileLiesInTheDirectoryUnderThePacksTitle) {
  EXPECT_EQ(PackFilePath("C:\\Games\\Zorvanel", "Velmorine"), "C:\\Games\\Zorvanel\\Velmorine.zpk");
  EXPECT_EQ(PackFilePath(PackDirectory("E:\\\\", IsAnsiLeadByte), "Velmorine"), "E:\\Velmorine.zpk");
  EXPECT_EQ(PackFilePath(PackDirectory("C:\\" SJIS_GAME "\\" SJIS_TABLE "\\", IsShiftJisLeadByte), "Velmorine"),
            "C:\\" SJIS_GAME "\\" SJIS_TABLE "\\Velmorine.zpk");
}

TEST(PackNames, ValueNamesCarryTheSlotNumberInPlainDecimal) {
  EXPECT_EQ(PackPathValueName(6), "Pack6");
  EXPECT_EQ(LatinNameValueName(6), "Comm6");
  EXPECT_EQ(CyrillicNameValueName(6), "Cir6");
  EXPECT_EQ(PackPathValueName(12), "Pack12");
  EXPECT_EQ(PackPathValueName(-1), "Pack-1");
}

}  // namespace
