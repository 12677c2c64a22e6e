// The installer of the pack its identity resource names.
#include <windows.h>

#include <string>

#include "app/program_start_win.h"
#include "identity/identity_record.h"
#include "platform/dll_search_win.h"
#include "platform/own_resource_win.h"
#include "platform/system_box_win.h"

namespace {

// The exit code of a setup program that carries no valid identity.
constexpr int kNoIdentity = 3;

// The pack this executable carries, from the identity resource packmaker
// wrote into it; what is wrong when there is none or it is damaged.
std::string ReadThisPack(IdentityRecord* record) {
  const char* data;
  size_t size;
  if (!ReadOwnResource(RT_RCDATA, kIdentityResourceName, &data, &size))
    return "No card pack in this setup program (no PACKIDENTITY resource).";
  std::string told;
  if (const char* fault = ParseIdentityRecord(data, size, record)) {
    told = "A damaged card pack in this setup program: PACKIDENTITY: ";
    told += fault;
    told += '.';
  }
  return told;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before the box below can load a library, as the start does.
  RestrictLibrarySearch();

  IdentityRecord pack;
  std::string fault = ReadThisPack(&pack);
  if (!fault.empty()) {
    // Never a window under a placeholder name.
    fault += " Make it again with packmaker.";
    ShowSystemBox(nullptr, fault, "Zorvanel card pack setup", MB_OK | MB_ICONERROR);
    return kNoIdentity;
  }
  return RunInstaller(ThisPack{pack.number, pack.title.c_str(), pack.title_cyr.c_str()});
}
