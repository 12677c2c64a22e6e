// A string list's lines as a vector, for comparing in tests.
#pragma once

#include <string>
#include <vector>

#include "platform/strings.h"

inline std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> r;
  for (int i = 0; i < list.Count(); ++i) r.push_back(list.Strings(i));
  return r;
}

// The value of the line that IndexOfName finds: what follows its first "=";
// empty when there is none.
inline std::string ValueOf(const TStringList& list, const std::string& name) {
  const int i = list.IndexOfName(name);
  if (i < 0) return "";
  const std::string& line = list.Strings(i);
  return line.substr(line.find('=') + 1);
}
