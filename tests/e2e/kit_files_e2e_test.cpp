// packmaker.exe and packcheck.exe with the files a Windows user has: in
// folders the ANSI code page cannot spell (a Cyrillic user name on a
// Western machine, a Japanese one), a pack file of tens of megabytes in a
// small address space, a registered pack path that names a device.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/console_run_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

std::wstring WideOfAnsi(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], n, nullptr, nullptr);
  return utf8;
}

bool AnsiCanSpell(const std::wstring& wide) {
  BOOL lost = FALSE;
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
  return !lost;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

bool WriteWide(const std::wstring& path, const std::string& bytes) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(h);
  return ok;
}

std::string ReadWide(const std::wstring& path) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes(GetFileSize(h, nullptr), '\0');
  DWORD read = 0;
  if (!bytes.empty() && !ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
  CloseHandle(h);
  bytes.resize(read);
  return bytes;
}

// A folder of that wide name, removed with the files in it.
class WideFolder {
 public:
  explicit WideFolder(const std::wstring& path) : path_(path) { made_ = CreateDirectoryW(path.c_str(), nullptr) != 0; }
  WideFolder(const WideFolder&) = delete;
  WideFolder& operator=(const WideFolder&) = delete;
  ~WideFolder() {
    for (const std::wstring& name : Names()) DeleteFileW((path_ + L"\\" + name).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  bool Made() const { return made_; }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::wstring path_;
  bool made_ = false;
};

// The committed card sheet as a BMP file.
std::string SheetBmp() {
  const std::string dib = ReadWholeFile(VELMORINE_SOURCE_DIR "/ui/art/pack.dib");
  std::string file = "BM";
  const uint32_t size = 14 + static_cast<uint32_t>(dib.size()), offset = 14 + 40 + 1024;
  for (uint32_t v : {size, 0u, offset})
    for (int i = 0; i < 4; ++i) file += static_cast<char>(v >> (8 * i) & 0xFF);
  return file + dib;
}

const std::wstring kPackmaker = WideOfAnsi(PACKMAKER_EXE_PATH), kPackcheck = WideOfAnsi(PACKCHECK_EXE_PATH);

// Each tool takes its names from the wide command line, opens, writes and
// moves files by them, and prints them as UTF-8 into a file.
TEST(KitNames, BothToolsWorkInFoldersTheCodePageCannotSpell) {
  ScratchDir scratch;
  for (const wchar_t* const name : {L"\u042e\u0440\u0438\u0439", L"\u65e5\u672c"}) {
    const std::wstring folder = WideOfAnsi(scratch.Path()) + L"\\" + name;
    SCOPED_TRACE(Utf8(folder));
    ASSERT_FALSE(AnsiCanSpell(name)) << "the code page " << GetACP() << " spells it: no test of wide names";
    WideFolder made(folder);
    ASSERT_TRUE(made.Made());
    ASSERT_TRUE(WriteWide(folder + L"\\pack.ini", "[Pack]\r\nNumber=9\r\nTitle=Frostmere\r\nTitleCyr=\xD0\xA4\r\n"
                                                   "Sheet=sheet.bmp\r\n"));
    ASSERT_TRUE(WriteWide(folder + L"\\sheet.bmp", SheetBmp()));

    const std::wstring w4 = folder + L"\\w4.exe";
    ConsoleRun run = RunConsoleProgramW(kPackmaker, Quoted(folder) + L" -o " + Quoted(w4));
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    EXPECT_EQ(run.output, Utf8(w4) + "\r\n");
    const std::string installer = ReadWide(w4);
    EXPECT_GT(installer.size(), 100000u);

    run = RunConsoleProgramW(kPackcheck, Quoted(w4));
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    EXPECT_EQ(run.output, Utf8(w4) + ": ok, not signed\r\n");

    // pack.ini named itself, and -d into the folder: the same bytes.
    run = RunConsoleProgramW(kPackmaker, Quoted(folder + L"\\pack.ini") + L" -d " + Quoted(folder));
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    EXPECT_EQ(run.output, Utf8(folder) + "/FrostmereSetup.exe\r\n");
    EXPECT_TRUE(ReadWide(folder + L"\\FrostmereSetup.exe") == installer);

    // A fault names the file as it is.
    run = RunConsoleProgramW(kPackmaker, Quoted(folder + L"\\gone.ini"));
    EXPECT_EQ(run.exit_code, 1u);
    EXPECT_EQ(run.output, Utf8(folder) + "\\gone.ini: cannot be read (no such file)\r\n");
    run = RunConsoleProgramW(kPackcheck, Quoted(folder));
    EXPECT_EQ(run.exit_code, 1u);
    EXPECT_EQ(run.output, Utf8(folder) + ": it is a folder, not a file\r\n");

    // Nothing else was left there.
    EXPECT_EQ(made.Names(),
              (std::vector<std::wstring>{L"FrostmereSetup.exe", L"pack.ini", L"sheet.bmp", L"w4.exe"}));
  }
}

// A pack file padded to 60 MB: in the emulated Wine's small address space
// it cannot be held whole; its verdict comes all the same, and the next
// file's after it.
class KitLargeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_ = ReadWholeFile(InstallerUnderTest());
    ASSERT_GT(installer_.size(), 100000u);
    ASSERT_TRUE(WriteWholeFile(good_, installer_));
    ASSERT_TRUE(WriteWholeFile(large_, installer_));
    // Zeros to 60 MB after the image, as an overlay the loader never maps.
    const HANDLE h = CreateFileA(large_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = 60ll << 20;
    const bool grown = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    ASSERT_TRUE(grown);
  }
  ScratchDir scratch_;
  std::string installer_;
  const std::string good_ = scratch_ / "Good.zpk", large_ = scratch_ / "Large.zpk";
};

TEST_F(KitLargeFiles, ALargePackFileGetsItsVerdictAndTheNextFileItsOwn) {
  const ConsoleRun run = RunConsoleProgram(PACKCHECK_EXE_PATH, Quoted(large_) + " " + Quoted(good_) + " NUL");
  EXPECT_EQ(run.exit_code, 1u) << run.output;
  EXPECT_EQ(run.output,
            large_ + ": ok, not signed\r\n" + good_ + ": ok, not signed\r\nNUL: it is a device, not a file\r\n");
}

// --installed: a registered path to a large file, to a device, each gets
// its line, and the listing goes on to the packs after them.
TEST_F(KitLargeFiles, TheInstalledListingGoesOnPastALargeFileAndADevice) {
  ProductKeyCleaner cleaner;
  const int own = PackOfInstaller(InstallerUnderTest()).number;
  std::vector<int> slots;
  for (int n = 31; slots.size() < 4; ++n)
    if (n != own) slots.push_back(n);
  const std::string unsigned_line = "    Windows: not signed: Windows shows its publisher as unknown\r\n";
  const struct {
    std::string path;
    std::string lines;  // after the path
  } packs[] = {
      {large_, ": ok, not signed\r\n" + unsigned_line},
      {"Z:\\dev\\zero", ": it is a device, not a file\r\n"},
      {"\\\\.\\NUL", ": it is a device, not a file\r\n"},
      {good_, ": ok, not signed\r\n" + unsigned_line},
  };
  std::string expected;
  for (size_t i = 0; i < slots.size(); ++i) {
    const std::string n = std::to_string(slots[i]);
    SetStringValue(kPackKeyPath, "Pack" + n, packs[i].path);
    expected += "Pack" + n + ": (no Comm" + n + ") / (no Cir" + n + ")\r\n  " + packs[i].path + packs[i].lines;
  }
  const ConsoleRun run = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_EQ(run.output, expected);
}

}  // namespace
