// The built installer as a file: a 32-bit GUI image that imports only
// system libraries and carries its manifest, version and icon.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<char> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

class ExeImage : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadFile(VELMORINE_EXE_PATH);
    ASSERT_GT(bytes_.size(), 1024u);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes_.data());
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    nt_ = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes_.data() + dos->e_lfanew);
    ASSERT_EQ(nt_->Signature, IMAGE_NT_SIGNATURE);
  }

  // File offset of a relative virtual address.
  size_t Offset(DWORD rva) const {
    auto* section = IMAGE_FIRST_SECTION(nt_);
    for (int i = 0; i < nt_->FileHeader.NumberOfSections; ++i, ++section) {
      DWORD size = std::max(section->Misc.VirtualSize, section->SizeOfRawData);
      if (rva >= section->VirtualAddress && rva < section->VirtualAddress + size)
        return rva - section->VirtualAddress + section->PointerToRawData;
    }
    return 0;
  }

  std::set<std::string> ImportedLibraries() const {
    std::set<std::string> names;
    DWORD rva = nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    auto* desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(bytes_.data() + Offset(rva));
    for (; desc->Name; ++desc) {
      std::string name = bytes_.data() + Offset(desc->Name);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      names.insert(name);
    }
    return names;
  }

  std::vector<char> bytes_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

TEST_F(ExeImage, IsA32BitGuiProgram) {
  EXPECT_EQ(nt_->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(nt_->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(nt_->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_TRUE(nt_->OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
}

TEST_F(ExeImage, ImportsOnlySystemLibraries) {
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
                                        "comctl32.dll", "shell32.dll", "msvcrt.dll"};
  std::set<std::string> imported = ImportedLibraries();
  EXPECT_TRUE(imported.count("kernel32.dll"));
  for (const std::string& name : imported) EXPECT_TRUE(system.count(name)) << name << " is not a system library";
}

TEST_F(ExeImage, CarriesManifestVersionAndIcon) {
  HMODULE exe = LoadLibraryExA(VELMORINE_EXE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(exe, nullptr);
  HRSRC manifest = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(manifest, nullptr);
  std::string text(static_cast<const char*>(LockResource(LoadResource(exe, manifest))), SizeofResource(exe, manifest));
  EXPECT_NE(text.find("level=\"requireAdministrator\""), std::string::npos);
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(text.find("supportedOS"), std::string::npos);
  EXPECT_NE(text.find("<dpiAware"), std::string::npos);
  EXPECT_NE(FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), nullptr);  // RT_VERSION
  EXPECT_NE(FindResourceA(exe, "MAINICON", MAKEINTRESOURCEA(14)), nullptr);          // RT_GROUP_ICON
  FreeLibrary(exe);
}

// The game reads the card sheet from the pack file, a byte copy of this
// executable: the resource must be exactly the generated sheet.
TEST_F(ExeImage, CarriesTheCardSheetByteForByte) {
  HMODULE exe = LoadLibraryExA(VELMORINE_EXE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(exe, nullptr);
  HRSRC res = FindResourceExA(exe, MAKEINTRESOURCEA(2), "PACK", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(SizeofResource(exe, res), 246838u);
  const char* data = static_cast<const char*>(LockResource(LoadResource(exe, res)));
  std::vector<char> sheet(data, data + 246838);
  FreeLibrary(exe);

  BITMAPINFOHEADER h;
  std::memcpy(&h, sheet.data(), sizeof(h));
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 639);
  EXPECT_EQ(h.biHeight, 384);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(h.biSizeImage, 245760u);
  EXPECT_EQ(h.biXPelsPerMeter, 3780);
  EXPECT_EQ(h.biYPelsPerMeter, 3780);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(ReadFile(VELMORINE_SHEET_PATH), sheet);
}

}  // namespace
