#include "text/dictionary.h"

#include <memory>
#include <utility>

#include "platform/inifile.h"
#include "platform/module_path.h"

TDictionary* Dictionary = nullptr;
TDictPage* CommonPage = nullptr;

TDictionary::~TDictionary() {
  while (Count() > 0) {
    delete static_cast<TDictPage*>(Objects(0));
    Delete(0);
  }
}

TDictPage* TDictionary::GetPage(const std::string& name) {
  int i = IndexOf(name);
  if (i >= 0) return static_cast<TDictPage*>(Objects(i));
  auto page = std::make_unique<TDictPage>(this, name);
  AddObject(name, page.get());
  return page.release();
}

std::string TDictionary::DictFileName() {
  if (stored_file_name_.empty()) DefaultDictFileName();
  return stored_file_name_;
}

void TDictionary::SetDictFileName(const std::string& path) { SetDictFile(path, SystemPath(path)); }

void TDictionary::SetDictFile(const std::string& ansi, TSystemPath path) {
  if (UpperCase(ansi) == UpperCase(stored_file_name_)) return;
  // Every page is emptied, also when no path was stored: pages read while
  // the path was empty would otherwise never see the new file.
  for (int i = 0; i < Count(); ++i) static_cast<TDictPage*>(Objects(i))->ResetPage();
  stored_file_name_ = ansi;
  system_file_name_ = std::move(path);
  file_name_explicit_ = true;
}

void TDictionary::DefaultDictFileName() {
  if (file_name_explicit_) return;
  // From the wide name: beside a program in a folder the ANSI code page
  // cannot spell, the ANSI name leads nowhere.
  TSystemPath path = ApplicationExePathWithExt(".dic");
  // Without our own path, ".dic" alone would name a file in some other
  // directory; read no file instead.
  if (path.empty()) return;
  const std::string ansi = AnsiPath(path);
  SetDictFile(ansi, std::move(path));
  file_name_explicit_ = false;
}

void TDictionary::LoadPage(TDictPage& page) {
  if (stored_file_name_.empty()) DefaultDictFileName();  // as DictFileName does
  TIniFile ini(system_file_name_);
  ini.ReadSectionValues(page.PageName(), page);
}

void TDictPage::EnsureLoaded() {
  if (loaded_) return;
  if (owner_) owner_->LoadPage(*this);
  loaded_ = true;
}

void TDictPage::ResetPage() {
  Clear();
  loaded_ = false;
}

bool TDictPage::TryTranslate(const std::string& text, std::string& result) {
  std::string key = EscapeDictKey(text);
  EnsureLoaded();

  int i = IndexOfName(key);
  if (i >= 0) {
    result = ValueAfterEquals(Strings(i));
    return true;
  }

  std::string prefix, core, suffix;
  if (!SplitAffixes(key, prefix, core, suffix)) {
    result = text;
    return true;
  }
  i = IndexOfName(core);
  if (i < 0) return false;
  result = prefix + ValueAfterEquals(Strings(i)) + suffix;
  return true;
}

std::string TDictPage::Translate(const std::string& text) {
  std::string r;
  return TryTranslate(text, r) ? r : text;
}

std::string EscapeDictKey(const std::string& text) {
  std::string key = text;
  for (char& c : key)
    if (c == '=') c = kEscapedEquals;
  return key;
}

std::string ValueAfterEquals(const std::string& entry) {
  size_t eq = entry.find('=');
  return eq == std::string::npos ? "" : entry.substr(eq + 1);
}

bool SplitAffixes(const std::string& source, std::string& prefix, std::string& core,
                  std::string& suffix) {
  auto is_separator = [](char c) {
    return AffixSeparators.Contains(static_cast<unsigned char>(c));
  };
  size_t begin = 0;
  while (begin < source.size() && is_separator(source[begin])) ++begin;
  size_t end = source.size();
  while (end > begin && is_separator(source[end - 1])) --end;
  prefix = source.substr(0, begin);
  core = source.substr(begin, end - begin);
  suffix = source.substr(end);
  return !core.empty();
}
