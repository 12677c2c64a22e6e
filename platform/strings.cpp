#include "platform/strings.h"

#include <cmath>

#include "platform/general_format.h"
#include "platform/key_index.h"
#include "platform/locale_settings.h"

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].object;
}

int TStringList::AddObject(const std::string& s, TObject* object) {
  items_.push_back(Item{s, object});
  return Count() - 1;
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(items_[static_cast<size_t>(i)].text, s)) return i;
  return -1;
}

int TStringList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = items_[static_cast<size_t>(i)].text;
    size_t eq = line.find('=');
    if (eq != std::string::npos && AnsiSameText(line.data(), eq, name.data(), name.size())) return i;
  }
  return -1;
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(name + "=" + value);
  } else {
    items_[static_cast<size_t>(i)].text = name + "=" + value;
  }
}

namespace {

std::string Entry(std::string_view name, std::string_view value) {
  std::string entry;
  entry.reserve(name.size() + 1 + value.size());
  return entry.append(name).append(1, '=').append(value);
}

}  // namespace

void TStringList::SetValuesInTurn(
    const std::vector<std::pair<std::string_view, std::string_view>>& values) {
  // Lines are found by the case key of their name instead of a scan per
  // pair; lines past the old ones are new. Texts are made once at the end,
  // and deleted lines dropped then: a long value written again and again is
  // copied only once.
  struct Named {
    std::vector<size_t> lines;  // ascending; those before next are deleted
    size_t next = 0;
  };
  struct Pending {
    bool set = false;
    bool deleted = false;
    std::string_view name, value;
  };
  TKeyIndex by_name(items_.size() + values.size());  // into named_lines
  std::vector<Named> named_lines;
  auto named_for = [&](std::string key) -> Named& {
    const size_t n = by_name.Add(std::move(key), named_lines.size());
    if (n == named_lines.size()) named_lines.emplace_back();
    return named_lines[n];
  };
  std::vector<Pending> pending(items_.size());
  auto key_of = [](std::string_view name) { return AnsiCaseKey(std::string(name)); };
  for (size_t i = 0; i < items_.size(); ++i) {
    const std::string& line = items_[i].text;
    size_t eq = line.find('=');
    if (eq != std::string::npos) named_for(key_of(std::string_view(line).substr(0, eq))).lines.push_back(i);
  }

  for (const auto& [name, value] : values) {
    // A name holding "=" never equals the part of a line before its "=";
    // its new line is named by what comes before its first "=".
    const size_t eq = name.find('=');
    const std::string key = key_of(name.substr(0, eq));
    Named* named = nullptr;
    if (eq == std::string_view::npos) {
      const size_t n = by_name.Find(key);
      if (n != TKeyIndex::npos && named_lines[n].next < named_lines[n].lines.size()) named = &named_lines[n];
    }
    if (value.empty()) {
      if (named) pending[named->lines[named->next++]].deleted = true;
    } else if (!named) {
      pending.push_back(Pending{true, false, name, value});
      named_for(key).lines.push_back(pending.size() - 1);
    } else {
      pending[named->lines[named->next]] = Pending{true, false, name, value};
    }
  }

  // Made aside, so that running out of memory leaves the list as it was.
  std::vector<Item> result;
  result.reserve(pending.size());
  for (size_t i = 0; i < pending.size(); ++i) {
    const Pending& p = pending[i];
    if (p.deleted) continue;
    const bool old = i < items_.size();  // new lines are always set
    result.push_back(Item{p.set ? Entry(p.name, p.value) : items_[i].text,
                          old ? items_[i].object : nullptr});
  }
  items_.swap(result);
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return r;
}

std::string IntToStr(int32_t value) { return std::to_string(value); }

namespace {

// "1.5e-07" becomes "1.5E-7", "1e+20" becomes "1E20".
std::string TidyExponent(const std::string& s) {
  size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string r = s.substr(0, e) + "E";
  size_t i = e + 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') r += '-';
    ++i;
  }
  while (i + 1 < s.size() && s[i] == '0') ++i;
  return r + s.substr(i);
}

}  // namespace

std::string FloatToStr(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";  // also for -0
  std::string s = TidyExponent(GeneralFormat15(value));
  char sep = DecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  // The extension's dot must lie in the file name, not in a directory name.
  size_t pos = path.find_last_of(".\\/:");
  if (pos != std::string::npos && path[pos] == '.') return path.substr(0, pos) + ext;
  return path + ext;
}

namespace {

// The length of the character that begins at text[pos]: a lead byte and
// the byte after it are one, and a lead byte at the end stands alone.
size_t CharLength(std::string_view text, size_t pos, TLeadByteTest is_lead) {
  return is_lead(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

}  // namespace

size_t FindFirstChar(std::string_view text, std::string_view chars, TLeadByteTest is_lead, size_t from) {
  for (size_t i = from; i < text.size();) {
    const size_t length = CharLength(text, i, is_lead);
    if (length == 1 && chars.find(text[i]) != std::string_view::npos) return i;
    i += length;
  }
  return std::string_view::npos;
}

size_t FindLastChar(std::string_view text, std::string_view chars, TLeadByteTest is_lead) {
  // Only a scan from the start tells a trail byte from a character.
  size_t found = std::string_view::npos;
  for (size_t i = FindFirstChar(text, chars, is_lead); i != std::string_view::npos;
       i = FindFirstChar(text, chars, is_lead, i + 1))
    found = i;
  return found;
}

std::string ExcludeTrailingSeparators(std::string text, std::string_view separators, TLeadByteTest is_lead) {
  size_t kept = 0;  // the end of the last character that is no separator
  for (size_t i = 0; i < text.size();) {
    const size_t length = CharLength(text, i, is_lead);
    i += length;
    if (length == 2 || separators.find(text[i - 1]) == std::string_view::npos) kept = i;
  }
  text.resize(kept);
  return text;
}
