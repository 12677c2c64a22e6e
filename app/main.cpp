// Program start: modules up in a fixed order, the pack's identity, the
// window and its message loop; modules down in the reverse order.
#include <windows.h>

#include "app/this_pack.h"
#include "identity/pack_identity.h"
#include "platform/application_win.h"
#include "platform/dll_search_win.h"
#include "store/store_module_win.h"
#include "text/text_module.h"
#include "ui/main_form_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before anything can load a library: never the folder the installer
  // was downloaded to.
  RestrictLibrarySearch();

  TApplication application;
  {
    TextModule text_module;
    StoreModule store_module;
    PackIdentityModule pack_identity_module;

    PackNumber = kThisPackNumber;
    PackTitleCyr = kThisPackTitleCyr;
    PackTitle = kThisPackTitle;

    application.Initialize();
    application.CreateForm(Form1);
    application.Run();
    // The window goes before any module shuts down.
    application.DestroyForms();
  }
  return 0;
}
