// Registering the installed pack file for the game through RegStore.
#pragma once

#include <string>

// Writes Pack<N> = pack_path, Comm<N> = PackTitle and Cir<N> = PackTitleCyr
// in that order below the "Pack" sub-key, then reads them back: a key the
// store may not create is passed over without a word, so only the values
// found there tell whether the game will see the pack. When a value is
// missing, differs or could not be written, puts back what the three values
// (and the "Pack" sub-key) were before and raises ERegistryException with
// RegistrationFailedMessage(pack_path).
void RegisterPack(const std::string& pack_path);

// What the user is told when the pack file is in place but not registered.
std::string RegistrationFailedMessage(const std::string& pack_path);
