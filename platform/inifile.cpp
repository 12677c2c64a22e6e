#include "platform/inifile.h"

#include <new>

#include "platform/key_index.h"

namespace {

// The reader drops one pair of the same quotes around a value.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::vector<std::pair<std::string_view, std::string_view>> ProfileKeyValues(
    const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string_view, std::string_view>> values;
  values.reserve(lines.size());
  TKeyIndex first_of(lines.size());  // by case key, into first_values
  std::vector<std::string_view> first_values;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    const std::string_view key = std::string_view(line).substr(0, eq);
    const size_t first = first_of.Add(AnsiCaseKey(std::string(key)), first_values.size());
    if (first == first_values.size())
      first_values.push_back(eq != std::string::npos ? Unquoted(std::string_view(line).substr(eq + 1))
                                                     : std::string_view());
    // The reader lists only lines that hold a value.
    if (eq != std::string::npos) values.emplace_back(key, first_values[first]);
  }
  return values;
}

void TIniFile::ReadSectionValues(const std::string& section, TStringList& list) const {
  try {
    std::vector<std::string> lines;
    if (!ReadSectionLines(section, lines)) return;
    list.SetValuesInTurn(ProfileKeyValues(lines));
  } catch (const std::bad_alloc&) {
    // A section too large to hold counts as one that cannot be read; the
    // list keeps what it had.
  }
}
