// String lists and the text helpers of the runtime. Portable.
//
// Texts are 8-bit strings in the ANSI code page (Windows-1251 for Cyrillic).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/exceptions.h"
#include "platform/object.h"

// An index outside a string list.
class EListError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EListError"; }
};

// An ordered list of lines, each with an attached object that the list does
// not own. Never sorted; names and lines compare without regard to case.
class TStringList : public TObject {
 public:
  static constexpr TClass ClassInfo{"TStringList", &TObject::ClassInfo};
  const TClass* ClassType() const override { return &ClassInfo; }

  TStringList() = default;
  ~TStringList() override = default;

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Strings(int index) const;
  TObject* Objects(int index) const;

  int Add(const std::string& s) { return AddObject(s, nullptr); }
  int AddObject(const std::string& s, TObject* object);
  void Delete(int index);
  void Clear() { items_.clear(); }

  // First line equal to s, case-insensitively; -1 when none.
  int IndexOf(const std::string& s) const;
  // First line holding "=" whose part before the first "=" equals name,
  // case-insensitively; -1 when none.
  int IndexOfName(const std::string& name) const;
  // A non-empty value sets the line to name=value (appending it when there is
  // none); an empty value deletes the line.
  void SetValues(const std::string& name, const std::string& value);
  // The same as SetValues for each pair in turn, in time linear in the
  // number of lines and pairs.
  void SetValuesInTurn(const std::vector<std::pair<std::string_view, std::string_view>>& values);

 private:
  struct Item {
    std::string text;
    TObject* object;
  };
  void CheckIndex(int index) const;

  std::vector<Item> items_;
};

// The user locale's case-insensitive comparison; <0, 0 or >0 like strcmp.
// Where there is no locale (the host build) it folds the Latin letters and
// the letters of Windows-1251 (Cyrillic, with the Ukrainian, Belarusian,
// Serbian and Macedonian ones).
int AnsiCompareText(const std::string& a, const std::string& b);
bool AnsiSameText(const char* a, size_t a_size, const char* b, size_t b_size);
inline bool AnsiSameText(const std::string& a, const std::string& b) {
  return AnsiSameText(a.data(), a.size(), b.data(), b.size());
}
// Equal for exactly the texts that AnsiSameText takes as the same, so
// texts can be looked up by it.
std::string AnsiCaseKey(const std::string& s);

// Only the Latin letters a to z change.
std::string UpperCase(const std::string& s);

std::string IntToStr(int32_t value);

// General format, at most 15 significant digits, the locale's decimal
// separator; exponents as "1E20" and "1.5E-7".
std::string FloatToStr(long double value);

// The path with its extension replaced by ext, or ext appended when the file
// name has none.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// Whether a byte begins a two-byte character of the ANSI code page. The
// second byte of such a character may equal an ASCII one from 0x40 on, a
// backslash among them (Shift-JIS has 0x95 0x5C, a kanji): texts are taken
// apart by characters, never by bytes.
using TLeadByteTest = bool (*)(unsigned char byte);
// The running ANSI code page's test. Without a locale (the host build) the
// code page is Windows-1251, which has none.
bool IsAnsiLeadByte(unsigned char byte);

// Where the first character of text from from on (where a character
// begins) that is one of chars begins; a trail byte that equals one does
// not count. npos when there is none.
size_t FindFirstChar(std::string_view text, std::string_view chars, TLeadByteTest is_lead, size_t from = 0);
// The same for the last such character.
size_t FindLastChar(std::string_view text, std::string_view chars, TLeadByteTest is_lead);

// Separators as paths spell them: a file path may use '/' for '\\', a
// registry key path may not ('/' is a character of a key's name there).
constexpr std::string_view kFilePathSeparators = "\\/";
constexpr std::string_view kKeyPathSeparators = "\\";
// text without the separators at its end; a drive root ("C:\\") loses its
// own too.
std::string ExcludeTrailingSeparators(std::string text, std::string_view separators, TLeadByteTest is_lead);
