/*
 * Takes a pack's number and titles from a resource inside the installer, loading the image as data
 * without running it. PacksUnderTest does this for the whole list on its first call and keeps the
 * result, while InstallerUnderTest picks one path. A failed read is reported to the running test
 * and leaves number 0 and empty titles.
 */
#include "tests/support/packs_under_test_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "identity/identity_record.h"
#include "platform/handles_win.h"
#include "packs_under_test.h"

PackUnderTest PackOfInstaller(const std::string& installer) {
  PackUnderTest pack;
  pack.installer = installer;
  // data below points into this mapping, so image must stay in scope until the record is parsed
  // and copied.
  const TModuleHandle image(
      LoadLibraryExA(installer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  const HMODULE exe = image.Get();
  if (!exe) {
    ADD_FAILURE() << installer << " cannot be loaded as an image";
    return pack;
  }
  HRSRC found = FindResourceExA(exe, RT_RCDATA, kIdentityResourceName, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  const char* data = found ? static_cast<const char*>(LockResource(LoadResource(exe, found))) : nullptr;
  IdentityRecord record;
  const char* read = data ? ParseIdentityRecord(data, SizeofResource(exe, found), &record) : "no PACKIDENTITY resource";
  const std::string fault = read ? read : "";
  if (!fault.empty()) {
    ADD_FAILURE() << installer << ": " << fault;
    return pack;
  }
  pack.number = record.number;
  pack.title = record.title;
  pack.title_cyr = record.title_cyr;
  return pack;
}

std::string InstallerUnderTest() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetEnvironmentVariableA("ZPK_INSTALLER_UNDER_TEST", path, sizeof path);
  // The call returns 0 for an unset variable and the needed size for one too long for the buffer;
  // both fall back to the first installer.
  return n > 0 && n < sizeof path ? std::string(path, n) : std::string(kInstallersUnderTest[0]);
}

const std::vector<PackUnderTest>& PacksUnderTest() {
  static const std::vector<PackUnderTest> packs = [] {
    std::vector<PackUnderTest> read;
    for (const char* installer : kInstallersUnderTest) read.push_back(PackOfInstaller(installer));
    return read;
  }();
  return packs;
}

std::string Utf8OfCyrillic(const std::string& text) {
  // Lengths are passed explicitly, so no terminator is counted: two Cyrillic letters give n = 2
  // and m = 4.
  const int n = MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  const int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, &utf8[0], m, nullptr, nullptr);
  return utf8;
}
