// The packs the game would find: every Pack<N> value below the game's
// registry key, with its names and whether its file passes the checks.
#pragma once

#include <string>

// Prints the list; the exit code: 0 when every listed pack file passes
// (or none is registered), 1 otherwise, 2 where there is no registry.
int ListInstalledPacks();
