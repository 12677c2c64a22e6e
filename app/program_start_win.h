// The program start: modules up in a fixed order, the pack's identity, the
// window and its message loop; modules down in the reverse order.
#pragma once

#include "identity/identity_record.h"

// The exit code of a start that failed: the user has seen why in a box.
constexpr int kStartFailedExitCode = 1;

// Runs the installer to its end and returns the exit code: 0, or
// kStartFailedExitCode when an error escaped the start or the loop.
int RunInstaller(const IdentityRecord& pack);
