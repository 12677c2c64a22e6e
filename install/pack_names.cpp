#include "install/pack_names.h"

#include "platform/strings.h"

std::string PackDirectory(const std::string& text) {
  std::string dir = ExtractFilePath(text);
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

std::string PackFilePath(const std::string& dir, const std::string& title) {
  return dir + "\\" + title + ".zpk";
}

std::string PackPathValueName(int32_t pack_number) { return "Pack" + IntToStr(pack_number); }
std::string LatinNameValueName(int32_t pack_number) { return "Comm" + IntToStr(pack_number); }
std::string CyrillicNameValueName(int32_t pack_number) { return "Cir" + IntToStr(pack_number); }
