// A pack's installer made from the setup program (the stub): its card
// sheet, identity, version texts and manifest name replaced by the pack's.
#pragma once

#include <string>

#include "identity/identity_record.h"

// The placeholders the stub's manifest carries in place of a pack's name.
constexpr char kStubManifestName[] = "Stub";

// sheet: the card sheet resource (picture.h). The installer in *out; what
// is wrong with the stub, empty when nothing.
std::string MakeInstaller(const std::string& stub, const IdentityRecord& identity, const std::string& sheet,
                          std::string* out);
