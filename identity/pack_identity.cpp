#include "identity/pack_identity.h"

// Neutral placeholders; the Cyrillic one ends in the letter "kha" (0xF5).
int PackNumber = 0;
std::string PackTitle = "Pack x";
std::string PackTitleCyr = "\xCA\xE0\xF0\xF2\xFB \xF5";

PackIdentityModule::~PackIdentityModule() {
  std::string().swap(PackTitle);
  std::string().swap(PackTitleCyr);
}
