// The Install button's action.
#pragma once

#include <string>

// Writes the pack file into the directory part of dir_text (the directory
// field's text), registers it for the game and returns the pack file's
// path. The directory is made a full path before anything is created,
// after expanding its environment references when expand_environment (the
// game's value was an expandable string); '/' separates as '\\' does. A
// directory part that is missing or too long for the pack file's path is
// refused before anything is made. Every failure raises with the message
// the user is to see, and takes back the directories the install created.
std::string InstallPack(const std::string& dir_text, bool expand_environment);
