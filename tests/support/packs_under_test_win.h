// The packs whose installers the build made, each known by what its
// installer carries (its PACKIDENTITY resource), not by a name written into
// the tests: the same tests run for any pack.
#pragma once

#include <string>
#include <vector>

struct PackUnderTest {
  int number = 0;
  std::string title;
  std::string title_cyr;  // Windows-1251
  std::string installer;
};

// The pack the installer carries; fails the calling test and returns an
// empty title when it carries none.
PackUnderTest PackOfInstaller(const std::string& installer);

// The installer the identity-dependent tests run on: the one the variable
// ZPK_INSTALLER_UNDER_TEST names (the build runs them for every pack so),
// else the default pack's.
std::string InstallerUnderTest();

// Every pack's installer the build made, the default pack's first.
const std::vector<PackUnderTest>& PacksUnderTest();

// A Windows-1251 text in UTF-8, as packcheck prints the Cyrillic title.
std::string Utf8OfCyrillic(const std::string& text);
