// The installer of the pack its identity resource names.
#include <windows.h>

#include <string>

#include "app/program_start_win.h"
#include "identity/identity_record.h"
#include "platform/dll_search_win.h"
#include "platform/error_sink_win.h"
#include "platform/own_resource_win.h"

namespace {

// The exit code of a setup program that carries no valid identity.
constexpr int kNoIdentity = 3;
// Its error box's title: there is no pack's name to give it.
constexpr char kSetupTitle[] = "Zorvanel card pack setup";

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
    TErrorSink errors;
    errors.SetTitle(kSetupTitle);
    errors.ShowError(fault + " Make it again with packmaker.");
    return kNoIdentity;
  }
  return RunInstaller(pack);
}
