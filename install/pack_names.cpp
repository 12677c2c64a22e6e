#include "install/pack_names.h"

#include "platform/strings.h"

std::string PackDirectory(const std::string& text) {
  const size_t end = text.find_last_of("\\/:");
  return ExcludeTrailingSeparators(end == std::string::npos ? std::string() : text.substr(0, end + 1),
                                   kFilePathSeparators);
}

std::string PackFilePath(const std::string& dir, const std::string& title) {
  return dir + "\\" + title + ".zpk";
}

std::string PackPathValueName(int32_t pack_number) { return "Pack" + IntToStr(pack_number); }
std::string LatinNameValueName(int32_t pack_number) { return "Comm" + IntToStr(pack_number); }
std::string CyrillicNameValueName(int32_t pack_number) { return "Cir" + IntToStr(pack_number); }
