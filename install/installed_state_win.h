// The start-up check: is the game registered, and is this pack installed?
#pragma once

#include <string>

// What the check found: the text the directory field offers, whether that
// text is the registered pack file, and whether it is the game's value
// stored as an expandable string, whose environment references the install
// expands.
struct InstalledState {
  std::string directory;
  bool installed = false;
  bool expandable = false;
};

// The temporary directory without the game's key, else the game's
// directory, or the registered pack file when this pack is installed.
// Fills found step by step: a value of the wrong type raises
// ERegistryException, and found keeps what the steps before it found.
void CheckInstalledState(InstalledState& found);
