// The pack file an install writes, read the ways a player's system reads
// it: it is the installer byte for byte, signature and all; packcheck says
// of it what it says of the installer; the system's loader finds the card
// sheet in it; packcheck --installed gives what Windows says of its
// signature, the same as of the installer, and of a signed one changed
// after signing that it was. The build runs it again on a signed
// installer; a native check then verifies the pack file it leaves in the
// build folder (build/installed/).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/handles_win.h"
#include "tests/support/console_run_win.h"
#include "tests/support/installer_driver_win.h"
#include "tests/support/pack_entries_win.h"
#include "tests/support/packs_under_test_win.h"
#include "tests/support/product_key_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tools/pe/pe_data_file.h"

namespace {

std::string Backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// build\installed\<folder above>-<folder>\ of the installer: one place per
// installer, kept for the native check.
std::string InstallFolderFor(const std::string& installer) {
  const std::string path = Backslashed(installer);
  const size_t last = path.rfind('\\');
  const size_t above = path.rfind('\\', last - 1);
  const size_t before = path.rfind('\\', above - 1);
  const std::string tag = path.substr(before + 1, above - before - 1) + "-" + path.substr(above + 1, last - above - 1);
  return Backslashed(VELMORINE_BUILD_DIR) + "\\installed\\" + tag + "\\";
}

// A byte in the middle of the first section, the code; 0, the MZ header,
// when the image has no sections to read.
size_t CodeOffset(const std::string& image) {
  pe::DataFile file(reinterpret_cast<const uint8_t*>(image.data()), image.size());
  pe::SectionHeader code;
  if (!file.ReadHeaders().empty() || file.SectionAt(0, &code) != pe::Found::kYes) return 0;
  return code.raw_offset + code.raw_size / 2;
}

// What packcheck says of a file, without the file's name.
std::string Verdict(const ConsoleRun& run, const std::string& file) {
  const std::string prefix = file + ": ";
  if (run.output.compare(0, prefix.size(), prefix) != 0) return "(not about " + file + ": " + run.output + ")";
  return run.output.substr(prefix.size());
}

TEST(InstalledPack, ReadsAsItsInstallerDoesSignatureAndAll) {
  const PackUnderTest pack = PackOfInstaller(InstallerUnderTest());
  ASSERT_FALSE(pack.title.empty());
  const std::string folder = InstallFolderFor(pack.installer);
  const std::string file = folder + pack.title + ".zpk";
  DeleteFileA(file.c_str());
  ProductKeyCleaner cleaner;
  {
    InstallerDriver installer(pack.installer, pack.title);
    ASSERT_TRUE(installer.WaitForWindow());
    installer.SetDirectoryText(folder);
    installer.PressInstall();
    const SeenBox box = installer.AnswerBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, "Pack installation finished\r\n" + file);
    EXPECT_EQ(installer.WaitForExit(), 0u);
  }
  const std::string installer_bytes = ReadWholeFile(pack.installer);
  ASSERT_GT(installer_bytes.size(), 100000u);
  EXPECT_TRUE(ReadWholeFile(file) == installer_bytes) << file;

  // packcheck: the same verdict for both, signed or not.
  const ConsoleRun of_installer = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + pack.installer + "\"");
  const ConsoleRun of_pack = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + file + "\"");
  EXPECT_EQ(of_pack.exit_code, 0u) << of_pack.output;
  EXPECT_EQ(Verdict(of_pack, file), Verdict(of_installer, pack.installer));
  const std::string verdict = Verdict(of_pack, file);
  const bool is_signed = verdict.compare(0, 10, "ok, signed") == 0;
  if (!is_signed) {
    EXPECT_EQ(verdict, "ok, not signed\r\n");
  }

  // The system's own loader reads the card sheet from it, as the game does.
  const TModuleHandle loaded(LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(loaded) << GetLastError();
  const HMODULE module = loaded.Get();
  const HRSRC found = FindResourceA(module, "PACK", MAKEINTRESOURCEA(2));
  EXPECT_NE(found, nullptr);
  const TBitmapObject sheet(
      static_cast<HBITMAP>(LoadImageA(module, "PACK", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  ASSERT_TRUE(sheet);
  BITMAP info = {};
  GetObjectA(sheet.Get(), sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 639);
  EXPECT_EQ(info.bmHeight, 384);

  // The registered pack with what Windows says of its signature: for a
  // signed pack what it says of the installer itself, never "not signed".
  const ConsoleRun listing = RunConsoleProgram(PACKCHECK_EXE_PATH, "--installed");
  EXPECT_EQ(listing.exit_code, 0u) << listing.output;
  const std::string status = verdict.substr(0, verdict.find_first_of(";\r"));
  const std::string unsigned_text = "Windows: not signed: Windows shows its publisher as unknown";
  const size_t at = listing.output.find("  " + file + ": " + status + "\r\n    Windows: ");
  ASSERT_NE(at, std::string::npos) << listing.output;
  const size_t line = listing.output.find("    Windows: ", at);
  const std::string windows = listing.output.substr(line + 4, listing.output.find("\r\n", line) - line - 4);
  if (is_signed) {
    EXPECT_NE(windows, unsigned_text);
    EXPECT_EQ("; " + windows + "\r\n", verdict.substr(verdict.find(';')));
    // One byte of its code changed, and Windows says so.
    ScratchDir scratch;
    const std::string changed = scratch / "Changed.zpk";
    std::string bytes = installer_bytes;
    bytes[CodeOffset(bytes)] ^= 0x5A;
    ASSERT_TRUE(WriteWholeFile(changed, bytes));
    const ConsoleRun of_changed = RunConsoleProgram(PACKCHECK_EXE_PATH, "\"" + changed + "\"");
    EXPECT_EQ(Verdict(of_changed, changed),
              "ok, signed; Windows: the signature does not match the file: it was changed after signing\r\n");
  } else {
    EXPECT_EQ(windows, unsigned_text);
  }
  std::printf("%s: %s", file.c_str(), verdict.c_str());
}

}  // namespace
