/*
 * Derives the pack file's path and its registry value names by text work alone, touching neither
 * disk nor registry.
 */
#include "install/pack_names.h"

#include "platform/strings.h"

std::string PackDirectory(const std::string& text, TLeadByteTest is_lead) {
  // is_lead keeps the second byte of a double-byte character from passing for a backslash.
  const size_t end = FindLastChar(text, "\\/:", is_lead);
  return ExcludeTrailingSeparators(end == std::string::npos ? std::string() : text.substr(0, end + 1),
                                   kFilePathSeparators, is_lead);
}

std::string PackFilePath(const std::string& dir, const std::string& title) {
  // dir comes without a trailing backslash: "E:" gives "E:\" and the file name.
  return dir + "\\" + title + ".zpk";
}

// RegisterPack writes under this name and CheckInstalledState looks it up, so a new prefix would
// hide packs already installed.
std::string PackPathValueName(int32_t pack_number) { return "Pack" + IntToStr(pack_number); }
std::string LatinNameValueName(int32_t pack_number) { return "Comm" + IntToStr(pack_number); }
std::string CyrillicNameValueName(int32_t pack_number) { return "Cir" + IntToStr(pack_number); }
