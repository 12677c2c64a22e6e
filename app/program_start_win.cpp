#include "app/program_start_win.h"

#include <windows.h>

#include "identity/pack_identity.h"
#include "platform/application_win.h"
#include "platform/dll_search_win.h"
#include "store/store_module_win.h"
#include "text/text_module.h"
#include "ui/main_form_win.h"

namespace {

// The windows go before any module shuts down, also when the start failed
// half way.
class FormsFirst {
 public:
  explicit FormsFirst(TApplication& application) : application_(application) {}
  FormsFirst(const FormsFirst&) = delete;
  FormsFirst& operator=(const FormsFirst&) = delete;
  ~FormsFirst() { application_.DestroyForms(); }

 private:
  TApplication& application_;
};

}  // namespace

int RunInstaller(const IdentityRecord& pack) {
  // Before anything can load a library: never the folder the installer
  // was downloaded to.
  RestrictLibrarySearch();

  TApplication application;
  try {
    TextModule text_module;
    StoreModule store_module(application.Errors());
    PackIdentityModule pack_identity_module;
    FormsFirst forms_first(application);

    PackNumber = pack.number;
    PackTitleCyr = pack.title_cyr;
    PackTitle = pack.title;

    application.Initialize();
    application.CreateForm(Form1);
    application.Run();
  } catch (...) {
    // A window that could not be made, say: the user learns why rather
    // than seeing the program vanish. The title, which the window sets,
    // may not be there yet.
    application.Errors().SetTitle(pack.title);
    application.Errors().HandleException();
    return kStartFailedExitCode;
  }
  return 0;
}
