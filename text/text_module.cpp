/*
 * Ties the global dictionary and its common page to one object's lifetime.
 */
#include "text/text_module.h"

#include "text/dictionary.h"

TextModule::TextModule() {
  Dictionary = new TDictionary();
  CommonPage = Dictionary->GetPage("Common");
}

TextModule::~TextModule() {
  CommonPage = nullptr;
  delete Dictionary;
  Dictionary = nullptr;
}
