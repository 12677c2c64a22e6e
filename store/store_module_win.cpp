/*
 * Creates the global registry store, then deletes it and clears its pointer.
 */
#include "store/store_module_win.h"

#include "store/reg_store_win.h"

StoreModule::StoreModule(TErrorSink& errors) { RegStore = new tCipherReg(errors); }

StoreModule::~StoreModule() {
  delete RegStore;
  RegStore = nullptr;
}
