// The installer of the pack this build is for.
#include <windows.h>

#include "app/program_start_win.h"
#include "app/this_pack.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return RunInstaller(ThisPack{kThisPackNumber, kThisPackTitle, kThisPackTitleCyr});
}
