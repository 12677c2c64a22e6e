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
