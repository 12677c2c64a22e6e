#include "store/store_module_win.h"

#include "store/reg_store_win.h"

StoreModule::StoreModule() { RegStore = new tCipherReg(); }

StoreModule::~StoreModule() {
  delete RegStore;
  RegStore = nullptr;
}
