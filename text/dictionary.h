// The text dictionary: pages of translations read lazily from an INI file
// beside the executable. Texts it does not know come back unchanged.
#pragma once

#include <string>

#include "platform/char_set.h"
#include "platform/strings.h"
#include "platform/system_path.h"

class TDictPage;

// The list of pages: page names as lines, each with its page attached.
// Owns its pages.
class TDictionary : public TStringList {
 public:
  static constexpr TClass ClassInfo{"TDictionary", &TStringList::ClassInfo};
  const TClass* ClassType() const override { return &ClassInfo; }

  TDictionary() = default;
  TDictionary(const TDictionary&) = delete;
  TDictionary& operator=(const TDictionary&) = delete;
  ~TDictionary() override;

  // The page of that name, letter case ignored; created (unread) when new.
  TDictPage* GetPage(const std::string& name);

  // The dictionary file's path; the default is derived on the first reading.
  std::string DictFileName();
  // A path that differs other than in Latin letter case empties every page,
  // so their next use reads the new file.
  void SetDictFileName(const std::string& path);
  // The executable's path with the extension ".dic", unless a path was set
  // from outside.
  void DefaultDictFileName();

  // Reads the page's section from the dictionary file into the page.
  void LoadPage(TDictPage& page);

  const std::string& StoredFileName() const { return stored_file_name_; }
  bool FileNameExplicit() const { return file_name_explicit_; }

 private:
  // Sets the path; path is the file as the system spells it, ansi how the
  // user reads it.
  void SetDictFile(const std::string& ansi, TSystemPath path);

  std::string stored_file_name_;
  // The file that is read: the stored name, or the program's own wide path
  // when that was derived from it.
  TSystemPath system_file_name_;
  bool file_name_explicit_ = false;
};

// One page: entries name=value, the name a source text with "=" written as
// character 133, the value its translation.
class TDictPage : public TStringList {
 public:
  static constexpr TClass ClassInfo{"TDictPage", &TStringList::ClassInfo};
  const TClass* ClassType() const override { return &ClassInfo; }

  TDictPage(TDictionary* owner, std::string name)
      : owner_(owner), page_name_(std::move(name)) {}
  TDictPage(const TDictPage&) = delete;
  TDictPage& operator=(const TDictPage&) = delete;

  TDictionary* OwnerDictionary() const { return owner_; }
  const std::string& PageName() const { return page_name_; }
  bool Loaded() const { return loaded_; }

  void EnsureLoaded();
  void ResetPage();

  // On true, result holds the translation; on false it is left alone.
  bool TryTranslate(const std::string& text, std::string& result);
  // The translation, or the text itself when there is none.
  std::string Translate(const std::string& text);

 private:
  TDictionary* owner_;
  std::string page_name_;
  bool loaded_ = false;
};

// Codes that may lead or trail a text around the part the dictionary
// translates: every code below 127 except '@' and the Latin letters.
constexpr TCharSet AffixSeparators =
    TCharSet().Include(0, 63).Include(91, 96).Include(123, 126);

// Character 133, which stands for "=" in dictionary keys.
constexpr char kEscapedEquals = '\x85';

std::string EscapeDictKey(const std::string& text);
// The part of a page entry after its first "=".
std::string ValueAfterEquals(const std::string& entry);
// Splits source into its leading separators, its core and its trailing
// separators; true when the core is not empty.
bool SplitAffixes(const std::string& source, std::string& prefix, std::string& core,
                  std::string& suffix);

// The one dictionary and its page "Common"; see TextModule.
extern TDictionary* Dictionary;
extern TDictPage* CommonPage;
