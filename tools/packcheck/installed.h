// The packs the game would find: every Pack<N> value below the game's
// registry key, with its names and whether its file passes the checks.
#pragma once

#include <string>

// Prints the list; the exit code: 0 when every listed pack file passes
// (or none is registered), 1 otherwise, 2 where there is no registry.
int ListInstalledPacks();

// What the system says of a signed file's signature: on Windows,
// WinVerifyTrust's verdict; elsewhere, the command that checks it.
std::string SignatureVerdict(const std::string& path);
