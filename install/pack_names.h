// Names the installation derives from the pack's identity: the pack file's
// path and the registry values that register it for the game. Portable.
#pragma once

#include <cstdint>
#include <string>

#include "platform/strings.h"

// Below the game's key: the sub-key holding every installed pack.
inline constexpr char kPackSubKey[] = "Pack";
// The game's own value under its key: its directory.
inline constexpr char kGameDirectoryValue[] = "Zorvanel";

// The directory part of the field's text (up to its last '\\', '/' or
// ':' that is a character of its own), without trailing separators. Empty
// when the text names no directory.
std::string PackDirectory(const std::string& text, TLeadByteTest is_lead);
// dir + "\\" + title + ".zpk".
std::string PackFilePath(const std::string& dir, const std::string& title);

// "Pack6", "Comm6", "Cir6": a kind followed by the slot number in decimal.
std::string PackPathValueName(int32_t pack_number);
std::string LatinNameValueName(int32_t pack_number);
std::string CyrillicNameValueName(int32_t pack_number);
