// The built installer as a file: a 32-bit GUI image for Windows XP and
// later that imports only system libraries and carries its manifest,
// version and icon, each naming the pack it carries, and that pack's card
// sheet.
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

#include "platform/handles_win.h"
#include "tests/support/packs_under_test_win.h"

namespace {

// Gives the file's bytes as they lie on disk. A file that cannot be opened gives an empty vector,
// not an error, so callers notice it by size or by a failed comparison.
std::vector<char> ReadFile(const std::string& path) {
  // Binary mode matters: text mode on Windows turns CR LF into LF and stops at a Ctrl-Z byte,
  // which would shift the file offsets the tests rely on.
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The build writes each installer's card sheet resource beside it.
std::string SheetBeside(const std::string& installer) {
  // The cut keeps the last separator: "out\Setup.exe" gives "out\sheet.dib". With no separator
  // find_last_of returns npos, npos + 1 wraps to 0, and the result is plain "sheet.dib", in the
  // current directory.
  return installer.substr(0, installer.find_last_of("\\/") + 1) + "sheet.dib";
}

// One of the version resource's texts, as the system reads it for the
// file's properties.
std::string VersionText(const std::string& exe, const std::string& key) {
  // The call demands this out parameter but has no use for it.
  DWORD ignored = 0;
  // The size is 0 when the file has no version resource or cannot be read. The vector is then
  // empty, and the next line returns before data() is used.
  std::vector<char> info(GetFileVersionInfoSizeA(exe.c_str(), &ignored));
  if (info.empty() || !GetFileVersionInfoA(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()))
    return "(no version resource)";
  char* text = nullptr;
  UINT length = 0;
  // The hex digits name one string table by language and code page. Texts stored under another
  // pair are not found and come back as "(no ...)", so this key must match the one the resource is
  // built with.
  const std::string path = "\\StringFileInfo\\040904E4\\" + key;
  // On success text points into info and owns nothing, which is why the function returns a copy.
  // Failures come back as readable text, so that a comparison in a test fails and shows the cause.
  if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
    return "(no " + key + ")";
  // The length of a version string counts its terminating null: "Zorvanel" is reported as 9 and
  // returned as 8 characters. Testing length first keeps an empty value from reading text[-1].
  return std::string(text, length && text[length - 1] == '\0' ? length - 1 : length);
}

// Reads the installer afresh for each test and finds its PE headers by hand, without loading it.
// The header and import tests work on these bytes; the resource tests use just the path in pack_
// and ask the system.
class ExeImage : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests may use nt_ without
  // checking it for null.
  void SetUp() override {
    ASSERT_FALSE(pack_.title.empty());
    bytes_ = ReadFile(pack_.installer);
    // Stops an unreadable installer, whose bytes_ would be empty, before the headers are read
    // through data().
    ASSERT_GT(bytes_.size(), 1024u);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes_.data());
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    // e_lfanew is the file offset of the PE signature. The 32-bit header layout is assumed from
    // here on; IsA32BitGuiProgram is the test that checks the optional header's magic for it.
    nt_ = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes_.data() + dos->e_lfanew);
    ASSERT_EQ(nt_->Signature, IMAGE_NT_SIGNATURE);
  }

  // File offset of a relative virtual address.
  size_t Offset(DWORD rva) const {
    // The section headers follow the optional header directly, and the macro finds them by the
    // size recorded in the file header.
    auto* section = IMAGE_FIRST_SECTION(nt_);
    for (int i = 0; i < nt_->FileHeader.NumberOfSections; ++i, ++section) {
      // The two sizes differ in either direction: the raw size is rounded up to the file
      // alignment, while the virtual size may include zeros not stored in the file. Taking the
      // larger accepts addresses in either range.
      DWORD size = std::max(section->Misc.VirtualSize, section->SizeOfRawData);
      // For a section at address 0x3000 whose data starts at file offset 0x1800, address 0x3010
      // gives 0x10 + 0x1800 = 0x1810.
      if (rva >= section->VirtualAddress && rva < section->VirtualAddress + size)
        return rva - section->VirtualAddress + section->PointerToRawData;
    }
    // An address outside the sections, such as the 0 of an absent import directory, gives 0, which
    // is the offset of the DOS header.
    return 0;
  }

  // Takes the part before the '!' of each imported function, so "kernel32.dll!Sleep" gives
  // "kernel32.dll", and the set folds the repeats. A library is listed through its functions: one
  // with an empty import table would not appear.
  std::set<std::string> ImportedLibraries() const {
    std::set<std::string> names;
    for (const std::string& function : ImportedFunctions()) names.insert(function.substr(0, function.find('!')));
    return names;
  }

  // Every function imported by name, as "library!Function", the library's
  // name in lower case.
  std::set<std::string> ImportedFunctions() const {
    std::set<std::string> names;
    // The directory holds an address for the loaded image, as do the names and tables it leads to,
    // so each one goes through Offset before it is used on bytes_.
    DWORD rva = nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    auto* desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(bytes_.data() + Offset(rva));
    // The descriptor array carries no count; an entry with a zero Name ends it.
    for (; desc->Name; ++desc) {
      std::string library = bytes_.data() + Offset(desc->Name);
      // Library names are not case-sensitive and linkers spell them in different ways, so they are
      // lowered to match the lists below. Function names are case-sensitive and stay as they are.
      // The unsigned char parameter keeps tolower from getting a negative value.
      std::transform(library.begin(), library.end(), library.begin(), [](unsigned char c) { return std::tolower(c); });
      // OriginalFirstThunk is the lookup table that keeps the names. Some linkers leave it zero,
      // and then FirstThunk, which the loader overwrites only in memory, still holds the same
      // entries in the file.
      const DWORD table = desc->OriginalFirstThunk ? desc->OriginalFirstThunk : desc->FirstThunk;
      // The entries are 32 bits wide whatever the tests themselves are built for, hence the
      // explicit 32-bit type. A zero entry ends the table.
      for (auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA32*>(bytes_.data() + Offset(table));
           thunk->u1.AddressOfData; ++thunk) {
        // The top bit marks an import by number, with the number in the low 16 bits: 0x80000011
        // from comctl32.dll becomes "comctl32.dll!#17". The XP list holds no such entry, so an
        // import by number fails that test.
        if (IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) {
          names.insert(library + "!#" + std::to_string(IMAGE_ORDINAL32(thunk->u1.Ordinal)));
          continue;
        }
        // Without the top bit the entry is the address of a two-byte hint followed by the
        // null-terminated name.
        auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(bytes_.data() + Offset(thunk->u1.AddressOfData));
        names.insert(library + "!" + reinterpret_cast<const char*>(by_name->Name));
      }
    }
    return names;
  }

  // The pack the installer carries: these tests run for any pack.
  const PackUnderTest pack_ = PackOfInstaller(InstallerUnderTest());
  // The file as stored, not as the loader would map it. It must not be resized or reassigned after
  // SetUp, because nt_ points into it.
  std::vector<char> bytes_;
  // Borrowed from bytes_ and set by SetUp.
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

// Functions of Windows XP SP3 that the installer may import. A function
// missing on a system keeps the program from starting there at all, so a
// new import joins this list only once it is known to be on XP; a newer one
// is looked up at run time instead (GetProcAddress), with a fallback.
const char* const kWindowsXpFunctions[] = {
    "advapi32.dll!RegCloseKey", "advapi32.dll!RegCreateKeyExA", "advapi32.dll!RegDeleteKeyA",
    "advapi32.dll!RegDeleteValueA", "advapi32.dll!RegFlushKey", "advapi32.dll!RegOpenKeyExA",
    "advapi32.dll!RegQueryInfoKeyA", "advapi32.dll!RegQueryValueExA", "advapi32.dll!RegSetValueExA",
    "comctl32.dll!DefSubclassProc", "comctl32.dll!InitCommonControlsEx", "comctl32.dll!RemoveWindowSubclass",
    "comctl32.dll!SetWindowSubclass",
    "gdi32.dll!CreateCompatibleBitmap", "gdi32.dll!CreateCompatibleDC", "gdi32.dll!CreateDIBSection", "gdi32.dll!CreateFontA", "gdi32.dll!CreatePen",
    "gdi32.dll!CreatePolygonRgn", "gdi32.dll!CreateSolidBrush", "gdi32.dll!DeleteDC", "gdi32.dll!DeleteObject",
    "gdi32.dll!GetDeviceCaps", "gdi32.dll!GetObjectA", "gdi32.dll!GetStockObject", "gdi32.dll!RestoreDC",
    "gdi32.dll!RoundRect", "gdi32.dll!SaveDC", "gdi32.dll!SelectClipRgn", "gdi32.dll!SelectObject",
    "gdi32.dll!SetBkColor", "gdi32.dll!SetBkMode", "gdi32.dll!SetTextColor", "gdi32.dll!StretchBlt",
    "kernel32.dll!AddVectoredExceptionHandler", "kernel32.dll!CloseHandle", "kernel32.dll!CompareStringA",
    "kernel32.dll!CreateDirectoryA", "kernel32.dll!CreateEventA", "kernel32.dll!CreateFileA",
    "kernel32.dll!CreateFileW", "kernel32.dll!CreateSemaphoreA", "kernel32.dll!CreateSemaphoreW",
    "kernel32.dll!DeleteCriticalSection",
    "kernel32.dll!DeleteFileA", "kernel32.dll!DuplicateHandle", "kernel32.dll!EnterCriticalSection",
    "kernel32.dll!ExpandEnvironmentStringsA", "kernel32.dll!FindClose", "kernel32.dll!FindFirstFileA",
    "kernel32.dll!FindNextFileA", "kernel32.dll!FindResourceA", "kernel32.dll!FlushFileBuffers",
    "kernel32.dll!FormatMessageA", "kernel32.dll!FreeLibrary", "kernel32.dll!GetACP", "kernel32.dll!GetCurrentDirectoryA",
    "kernel32.dll!GetCurrentProcess", "kernel32.dll!GetCurrentProcessId", "kernel32.dll!GetCurrentThread",
    "kernel32.dll!GetCurrentThreadId", "kernel32.dll!GetFileAttributesA", "kernel32.dll!GetFileAttributesExA",
    "kernel32.dll!GetFileAttributesExW", "kernel32.dll!GetFileSizeEx",
    "kernel32.dll!GetFullPathNameA", "kernel32.dll!GetHandleInformation", "kernel32.dll!GetLastError",
    "kernel32.dll!GetLocaleInfoA", "kernel32.dll!GetModuleFileNameA", "kernel32.dll!GetModuleFileNameW",
    "kernel32.dll!GetModuleHandleA", "kernel32.dll!GetModuleHandleW", "kernel32.dll!GetPrivateProfileSectionA",
    "kernel32.dll!GetPrivateProfileSectionW", "kernel32.dll!GetPrivateProfileStringA", "kernel32.dll!GetProcAddress",
    "kernel32.dll!GetProcessAffinityMask",
    "kernel32.dll!GetStartupInfoA", "kernel32.dll!GetSystemTimeAsFileTime", "kernel32.dll!GetTempFileNameA",
    "kernel32.dll!GetTempPathA", "kernel32.dll!GetThreadContext", "kernel32.dll!GetThreadPriority",
    "kernel32.dll!GetTickCount", "kernel32.dll!InitializeCriticalSection", "kernel32.dll!IsDBCSLeadByte",
    "kernel32.dll!IsDBCSLeadByteEx",
    "kernel32.dll!IsDebuggerPresent", "kernel32.dll!LCMapStringA", "kernel32.dll!LeaveCriticalSection", "kernel32.dll!LoadLibraryA",
    "kernel32.dll!LoadResource", "kernel32.dll!LocalFree", "kernel32.dll!LockResource", "kernel32.dll!MoveFileExA",
    "kernel32.dll!MulDiv", "kernel32.dll!MultiByteToWideChar", "kernel32.dll!OpenProcess",
    "kernel32.dll!OutputDebugStringA", "kernel32.dll!RaiseException", "kernel32.dll!ReadFile",
    "kernel32.dll!ReleaseSemaphore", "kernel32.dll!RemoveDirectoryA",
    "kernel32.dll!RemoveVectoredExceptionHandler", "kernel32.dll!ResetEvent",
    "kernel32.dll!ResumeThread", "kernel32.dll!SetCurrentDirectoryA", "kernel32.dll!SetEvent",
    "kernel32.dll!SetFilePointerEx", "kernel32.dll!SetLastError", "kernel32.dll!SetProcessAffinityMask",
    "kernel32.dll!SetThreadContext", "kernel32.dll!SetThreadPriority", "kernel32.dll!SetUnhandledExceptionFilter",
    "kernel32.dll!SizeofResource", "kernel32.dll!Sleep", "kernel32.dll!SuspendThread", "kernel32.dll!TlsAlloc",
    "kernel32.dll!TlsFree", "kernel32.dll!TlsGetValue", "kernel32.dll!TlsSetValue",
    "kernel32.dll!TryEnterCriticalSection",
    "kernel32.dll!VirtualProtect", "kernel32.dll!VirtualQuery", "kernel32.dll!WaitForMultipleObjects",
    "kernel32.dll!WaitForSingleObject", "kernel32.dll!WideCharToMultiByte", "kernel32.dll!WriteFile",
    "kernel32.dll!lstrcpyA",
    "msvcrt.dll!__getmainargs", "msvcrt.dll!__initenv", "msvcrt.dll!__mb_cur_max", "msvcrt.dll!__p__acmdln",
    "msvcrt.dll!__p__commode", "msvcrt.dll!__p__fmode", "msvcrt.dll!__set_app_type", "msvcrt.dll!__setusermatherr",
    "msvcrt.dll!_amsg_exit", "msvcrt.dll!_beginthreadex", "msvcrt.dll!_cexit", "msvcrt.dll!_endthreadex",
    "msvcrt.dll!_errno", "msvcrt.dll!_initterm", "msvcrt.dll!_iob", "msvcrt.dll!_onexit", "msvcrt.dll!_setjmp3",
    "msvcrt.dll!_strdup", "msvcrt.dll!_ultoa", "msvcrt.dll!abort", "msvcrt.dll!atoi", "msvcrt.dll!calloc",
    "msvcrt.dll!exit", "msvcrt.dll!fprintf", "msvcrt.dll!fputc", "msvcrt.dll!free", "msvcrt.dll!fwrite",
    "msvcrt.dll!isalpha", "msvcrt.dll!localeconv", "msvcrt.dll!longjmp", "msvcrt.dll!malloc", "msvcrt.dll!memchr",
    "msvcrt.dll!memcmp", "msvcrt.dll!memcpy", "msvcrt.dll!memmove", "msvcrt.dll!memset", "msvcrt.dll!printf",
    "msvcrt.dll!realloc", "msvcrt.dll!setlocale", "msvcrt.dll!signal", "msvcrt.dll!strchr", "msvcrt.dll!strcmp",
    "msvcrt.dll!strerror", "msvcrt.dll!strlen", "msvcrt.dll!strncmp", "msvcrt.dll!tolower", "msvcrt.dll!toupper",
    "msvcrt.dll!vfprintf", "msvcrt.dll!wcslen",
    "user32.dll!CharNextA", "user32.dll!GetWindowTextLengthW", "user32.dll!GetWindowTextW",
    "user32.dll!IsChild", "user32.dll!IsWindowEnabled", "user32.dll!IsWindowVisible",
    "user32.dll!AdjustWindowRectEx", "user32.dll!BeginPaint", "user32.dll!CallWindowProcA",
    "user32.dll!CreateWindowExA", "user32.dll!DefWindowProcA", "user32.dll!DestroyWindow",
    "user32.dll!DialogBoxIndirectParamA", "user32.dll!DialogBoxParamA", "user32.dll!DispatchMessageA", "user32.dll!DlgDirListA",
    "user32.dll!DlgDirListComboBoxA", "user32.dll!DlgDirSelectComboBoxExA", "user32.dll!DlgDirSelectExA",
    "user32.dll!DrawEdge", "user32.dll!DrawTextA", "user32.dll!EnableWindow", "user32.dll!EndDialog", "user32.dll!EndPaint",
    "user32.dll!FillRect", "user32.dll!GetActiveWindow", "user32.dll!GetClientRect", "user32.dll!GetDC",
    "user32.dll!GetDlgItem", "user32.dll!GetDlgItemTextA", "user32.dll!GetFocus", "user32.dll!GetMessageA",
    "user32.dll!GetNextDlgTabItem", "user32.dll!GetPropA", "user32.dll!GetSysColor", "user32.dll!GetWindowLongA",
    "user32.dll!GetWindowTextA", "user32.dll!GetWindowTextLengthA", "user32.dll!InflateRect",
    "user32.dll!InvalidateRect", "user32.dll!IsDialogMessageA", "user32.dll!IsIconic", "user32.dll!IsWindow",
    "user32.dll!IsZoomed", "user32.dll!LoadCursorA", "user32.dll!LoadIconA", "user32.dll!LoadImageA",
    "user32.dll!MessageBeep", "user32.dll!MessageBoxA", "user32.dll!MoveWindow", "user32.dll!PeekMessageA", "user32.dll!PostMessageA",
    "user32.dll!PostQuitMessage", "user32.dll!RegisterClassA", "user32.dll!RegisterClassExA",
    "user32.dll!ReleaseDC", "user32.dll!RemovePropA",
    "user32.dll!SendMessageA", "user32.dll!SetCursor", "user32.dll!SetDlgItemTextA", "user32.dll!SetFocus",
    "user32.dll!SetPropA", "user32.dll!SetWindowLongA", "user32.dll!SetWindowTextA", "user32.dll!ShowWindow",
    "user32.dll!TranslateMessage", "user32.dll!UpdateWindow",
};

TEST_F(ExeImage, IsA32BitGuiProgram) {
  EXPECT_EQ(nt_->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(nt_->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  // A GUI program is started without a console window of its own.
  EXPECT_EQ(nt_->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  // A single bit among several flags, so it is masked out and the others are left unchecked. It
  // declares that the program can run with data execution prevention.
  EXPECT_TRUE(nt_->OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
}

TEST_F(ExeImage, ImportsOnlySystemLibraries) {
  // A runtime library the installer would have to bring along, such as a C++ runtime DLL, fails
  // here. shell32.dll is allowed, but the XP list names no function of it, so a first import from
  // there must be added to that list too.
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
                                        "comctl32.dll", "shell32.dll", "msvcrt.dll"};
  std::set<std::string> imported = ImportedLibraries();
  // Guards the loop below, which would pass without checking anything if the import table were
  // read as empty.
  EXPECT_TRUE(imported.count("kernel32.dll"));
  for (const std::string& name : imported) EXPECT_TRUE(system.count(name)) << name << " is not a system library";
}

// XP's loader refuses an image whose header asks for a newer system.
TEST_F(ExeImage, ItsHeaderAsksForWindowsXp) {
  // 5.1 is Windows XP. The comparisons are exact, so a header asking for 5.0 fails just as one
  // asking for 6.0 does.
  EXPECT_EQ(nt_->OptionalHeader.MajorSubsystemVersion, 5);
  EXPECT_EQ(nt_->OptionalHeader.MinorSubsystemVersion, 1);
  EXPECT_EQ(nt_->OptionalHeader.MajorOperatingSystemVersion, 5);
  EXPECT_EQ(nt_->OptionalHeader.MinorOperatingSystemVersion, 1);
}

TEST_F(ExeImage, ImportsOnlyFunctionsWindowsXpHas) {
  // The match is on library and function together, so a listed function imported from a different
  // library fails. Listed functions that the installer does not import are no error.
  const std::set<std::string> xp(std::begin(kWindowsXpFunctions), std::end(kWindowsXpFunctions));
  const std::set<std::string> imported = ImportedFunctions();
  // As with kernel32.dll above, this proves the import table was really walked before the loop's
  // silence counts as a pass.
  EXPECT_GT(imported.size(), 100u);
  for (const std::string& name : imported)
    EXPECT_TRUE(xp.count(name)) << name << " is not known to be on Windows XP SP3";
}

TEST_F(ExeImage, CarriesManifestVersionAndIcon) {
  // Declared outside the block because the resource memory belongs to the loaded module; the copy
  // is what the checks below read.
  std::string text;
  {
    // Loaded as data, the installer runs no code and its imports are not resolved, so its
    // resources can be read whatever the system running the tests.
    const TModuleHandle image(
        LoadLibraryExA(pack_.installer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    const HMODULE exe = image.Get();
    ASSERT_NE(exe, nullptr);
    // Type 24 is a manifest, and number 1 is where the system looks for a program's own.
    const HRSRC manifest = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(manifest, nullptr);
    // A resource is not null-terminated, so the length has to come from SizeofResource.
    text.assign(static_cast<const char*>(LockResource(LoadResource(exe, manifest))), SizeofResource(exe, manifest));
    EXPECT_NE(FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), nullptr);  // RT_VERSION
    EXPECT_NE(FindResourceA(exe, "MAINICON", MAKEINTRESOURCEA(14)), nullptr);          // RT_GROUP_ICON
  }
  // The manifest's fields, each as the system reads it. The packs under
  // test have titles of letters alone, which the manifest spells as they are.
  ASSERT_TRUE(std::all_of(pack_.title.begin(), pack_.title.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }))
      << pack_.title;
  // Looked up as plain substrings, so spacing, quotes and attribute order must match the manifest
  // exactly. The dpiAware entry begins at the '>' of its opening tag, which leaves any attributes
  // of that tag out of the comparison.
  const std::string fields[] = {
      "name=\"Zorvanel." + pack_.title + ".Setup\"",
      "<description>" + pack_.title + " card pack for Zorvanel</description>",
      "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>",
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
      // Windows Vista, 7, 8, 8.1 and 10.
      "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",
      "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",
      "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",
      "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",
      "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
      ">true</dpiAware>",
  };
  for (const std::string& field : fields)
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;

  // Each names the pack, as the file's properties show it.
  const struct {
    const char* key;
    std::string text;
  } versions[] = {
      {"FileDescription", pack_.title + " card pack setup for Zorvanel"},
      {"ProductName", pack_.title + " card pack"},
      {"InternalName", pack_.title + "Setup"},
      {"OriginalFilename", pack_.title + "Setup.exe"},
      {"CompanyName", "Zorvanel"},
  };
  // Read from the file by path, independently of the module loaded above. A missing entry returns
  // "(no ...)", which differs from every expected text.
  for (const auto& v : versions) EXPECT_EQ(VersionText(pack_.installer, v.key), v.text) << v.key;
}

// The game reads the card sheet from the pack file, a byte copy of this
// executable: the resource must be exactly the sheet the build made for
// the pack.
TEST_F(ExeImage, CarriesTheCardSheetByteForByte) {
  // Filled inside the block and compared after it, so it holds a copy, not a pointer into the
  // module.
  std::vector<char> sheet;
  {
    const TModuleHandle image(
        LoadLibraryExA(pack_.installer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    const HMODULE exe = image.Get();
    ASSERT_NE(exe, nullptr);
    const HRSRC res = FindResourceExA(exe, MAKEINTRESOURCEA(2), "PACK", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    ASSERT_NE(res, nullptr);
    // Fatal, because the copy below takes exactly this many bytes and a shorter resource would be
    // read past its end.
    ASSERT_EQ(SizeofResource(exe, res), 246838u);
    const char* data = static_cast<const char*>(LockResource(LoadResource(exe, res)));
    sheet.assign(data, data + 246838);
  }

  // Copied out instead of cast, since a vector of char promises no alignment for the header's
  // 32-bit fields. The resource starts with this header, with no bitmap file header before it.
  BITMAPINFOHEADER h;
  std::memcpy(&h, sheet.data(), sizeof(h));
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 639);
  // A positive height means the rows are stored from the bottom up.
  EXPECT_EQ(h.biHeight, 384);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
  // Rows are padded to a multiple of 4 bytes: 639 pixels of one byte take 640, and 640 * 384 =
  // 245760.
  EXPECT_EQ(h.biSizeImage, 245760u);
  // 3780 pixels per metre * 0.0254 is about 96 per inch.
  EXPECT_EQ(h.biXPelsPerMeter, 3780);
  EXPECT_EQ(h.biYPelsPerMeter, 3780);
  // At 8 bits per pixel, 0 stands for a full palette of 256 entries of 4 bytes. Header, palette
  // and pixels make 40 + 1024 + 245760 = 246824 bytes, 14 fewer than the resource holds; the
  // comparison below covers those as well.
  EXPECT_EQ(h.biClrUsed, 0u);
  // A sheet.dib that is missing reads as empty and fails here.
  EXPECT_EQ(ReadFile(SheetBeside(pack_.installer)), sheet);
}

}  // namespace
