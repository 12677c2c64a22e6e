// Registering the installed pack file for the game through RegStore.
#pragma once

#include <string>

#include "platform/exceptions.h"

// Writes Pack<N> = pack_path, Comm<N> = PackTitle and Cir<N> = PackTitleCyr
// in that order below the "Pack" sub-key, then reads them back: a key the
// store may not create is passed over without a word, so only the values
// found there tell whether the game will see the pack. When a value is
// missing, differs or could not be written, puts back what the three values
// (and the "Pack" sub-key) were before and raises: for a write that raised,
// RegistrationRaised of its exception; otherwise ERegistryException with
// RegistrationFailedMessage(pack_path).
void RegisterPack(const std::string& pack_path);

// What the user is told when the pack file is in place but its values are
// not there to read.
std::string RegistrationFailedMessage(const std::string& pack_path);

// A value write that raised: its message stays the first line, the
// system's reason the next; then where the pack file is, that it is not
// registered, and what to do (as an administrator only when access was
// denied).
ERegistryException RegistrationRaised(const ERegistryException& raised, const std::string& pack_path);
