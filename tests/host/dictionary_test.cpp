/*
 * Tests the lookup of translations in dictionary files with [section] headings and key=value
 * lines. A text is looked up whole first; failing that, the separators at both ends are split off,
 * the core is looked up and the separators are put back around its translation. Pages, one per
 * section, are read on first use and emptied when the dictionary gets a different path. Strings
 * are single bytes in code page 1251, hence the hex escapes for Cyrillic. The last test covers the
 * global dictionary and its common page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/module_path.h"
#include "tests/host/temp_dir.h"
#include "text/dictionary.h"
#include "text/text_module.h"

namespace {

// Each test gets a fresh directory and dictionary. page_ is fetched before any file is set and
// belongs to dict_, so it must remain valid when the path changes.
class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override { page_ = dict_.GetPage("Common"); }
  // Writes a dictionary file with a "Common" section holding the lines.
  std::string WriteDict(const std::string& name, const std::vector<std::string>& lines) {
    std::string content = "[Common]\r\n";
    for (const std::string& l : lines) content += l + "\r\n";
    return dir_.Write(name, content);
  }
  // The file is written before its path is set, so it is there whenever a page first reads it.
  void UseDict(const std::vector<std::string>& lines) {
    dict_.SetDictFileName(WriteDict("test.dic", lines));
  }

  TempDir dir_;
  TDictionary dict_;
  TDictPage* page_ = nullptr;
};

TEST(AffixSeparators, AreAllCodesBelow127ButTheAtSignAndLatinLetters) {
  // Codes 0 to 126 are 127 values; less the 27 from @ to Z and the 26 from a to z, 74 remain.
  // Digits and brackets are therefore separators, 127 and above are not.
  EXPECT_EQ(AffixSeparators.Count(), 74);
  for (int c = 0; c < 256; ++c) {
    bool letter_or_at = (c >= '@' && c <= 'Z') || (c >= 'a' && c <= 'z');
    EXPECT_EQ(AffixSeparators.Contains(static_cast<unsigned char>(c)), c < 127 && !letter_or_at)
        << c;
  }
}

TEST(SplitAffixes, SplitsLeadingAndTrailingSeparators) {
  struct Case {
    std::string source, prefix, core, suffix;
    bool result;
  };
  // Digits count as separators, so " 1" is split off as a suffix. A text of separators alone goes
  // into the prefix entirely and yields false, as there is no core to look up.
  const std::vector<Case> cases = {
      {"Registry error 1", "", "Registry error", " 1", true},
      {"  (Hello, world!)\r\n", "  (", "Hello, world", "!)\r\n", true},
      {"@home", "", "@home", "", true},
      {"\xCF\xF0\xE8\xE2\xE5\xF2.", "", "\xCF\xF0\xE8\xE2\xE5\xF2", ".", true},
      {"Total\x85", "", "Total\x85", "", true},
      {"12 ?!", "12 ?!", "", "", false},
      {"", "", "", "", false},
  };
  for (const Case& c : cases) {
    // Prefilled so that an output left unwritten, even in the cases that return false, is noticed.
    std::string prefix = "x", core = "x", suffix = "x";
    EXPECT_EQ(SplitAffixes(c.source, prefix, core, suffix), c.result) << c.source;
    EXPECT_EQ(prefix, c.prefix) << c.source;
    EXPECT_EQ(core, c.core) << c.source;
    EXPECT_EQ(suffix, c.suffix) << c.source;
  }
}

TEST(EscapeDictKey, ReplacesEveryEqualsKeepingTheLength) {
  // The first = in a line ends the key, so a key holds character 133 in its place. The literals
  // are split because b and c are hex digits and would otherwise extend the \x85 escape.
  EXPECT_EQ(EscapeDictKey("a=b==c="), "a\x85" "b\x85\x85" "c\x85");
  EXPECT_EQ(EscapeDictKey("plain"), "plain");
  EXPECT_EQ(ValueAfterEquals("k=v=w"), "v=w");
  EXPECT_EQ(ValueAfterEquals("no equals"), "");
}

TEST_F(DictionaryTest, WithoutAFileEveryTextComesBackUnchanged) {
  dict_.SetDictFileName(dir_.Path() + "/missing.dic");
  for (const char* s : {"", "Registry error 1", "  ", "x=y", "\xCF\xF0\xE8\xE2\xE5\xF2"}) {
    EXPECT_EQ(page_->Translate(s), s);
  }
  // A missing file still counts as read and leaves the page empty.
  EXPECT_TRUE(page_->Loaded());
  EXPECT_EQ(page_->Count(), 0);
}

TEST_F(DictionaryTest, WholeTextWinsOverItsCore) {
  UseDict({"Registry error=Core", "Registry error 1=Whole"});
  // "Registry error 2" has no entry of its own, so its core gives "Core" and the suffix " 2" is
  // added back. "Registry errors" ends in a letter, which is no separator, and partial matches do
  // not count.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Registry error 1", "Whole"},
      {"registry ERROR 1", "Whole"},
      {"Registry error 2", "Core 2"},
      {"  Registry error!|", "  Core!|"},
      {"Registry error", "Core"},
      {"Registry errors", "Registry errors"},
      {"Unknown text 1", "Unknown text 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(page_->Translate(c.first), c.second) << c.first;
}

TEST_F(DictionaryTest, TryTranslateReportsAMissAndLeavesTheResultAlone) {
  UseDict({"Known=Bekannt"});
  std::string r = "before";
  // The full stop is split off, but the core "Unknown" has no entry either, so r must keep its old
  // content.
  EXPECT_FALSE(page_->TryTranslate("Unknown.", r));
  EXPECT_EQ(r, "before");
  EXPECT_TRUE(page_->TryTranslate("Known.", r));
  EXPECT_EQ(r, "Bekannt.");
  EXPECT_TRUE(page_->TryTranslate(" 42 ", r));  // separators only
  EXPECT_EQ(r, " 42 ");
}

TEST_F(DictionaryTest, SeparatorOnlyTextsNeedAKeyForTheWholeText) {
  UseDict({"...=Ellipsis", "1=One"});
  EXPECT_EQ(page_->Translate("..."), "Ellipsis");
  EXPECT_EQ(page_->Translate("1"), "One");
  // Without a core there is no second lookup, so the key "1" does not match " 1".
  EXPECT_EQ(page_->Translate(" 1"), " 1");
  EXPECT_EQ(page_->Translate("\r\n"), "\r\n");
  EXPECT_EQ(page_->Translate(""), "");
}

TEST_F(DictionaryTest, EqualsIsLookedUpAsCharacter133AndIsNoSeparator) {
  UseDict({"a\x85" "b=A equals B", "Total\x85=Sum:", "Total=Wrong"});
  EXPECT_EQ(page_->Translate("a=b"), "A equals B");
  // The = becomes character 133 before the split. As that is no separator, only the space comes
  // off and the core is "Total\x85", not "Total".
  EXPECT_EQ(page_->Translate("Total= "), "Sum: ");
  EXPECT_EQ(page_->Translate("Total=="), "Total==");  // core "Total\x85\x85" is unknown
}

TEST_F(DictionaryTest, LookupsIgnoreCaseIncludingCyrillic) {
  // Привет=Hello, Ёлка=Fir; the translation keeps the file's spelling.
  UseDict({"\xCF\xF0\xE8\xE2\xE5\xF2=Hello", "\xA8\xEB\xEA\xE0=Fir", "Card=\xCA\xE0\xF0\xF2\xE0"});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\xCF\xD0\xC8\xC2\xC5\xD2", "Hello"},
      {"\xEF\xF0\xE8\xE2\xE5\xF2.", "Hello."},
      {"\xB8\xCB\xCA\xC0!", "Fir!"},
      {"\xE5\xEB\xEA\xE0", "\xE5\xEB\xEA\xE0"},  // е is not ё
      {"CARD", "\xCA\xE0\xF0\xF2\xE0"},
      {"\xABHello\xBB", "\xABHello\xBB"},  // guillemets are not separators
  };
  for (const auto& c : cases) EXPECT_EQ(page_->Translate(c.first), c.second) << c.first;
}

TEST_F(DictionaryTest, PageIsReadOnceUntilThePathChanges) {
  std::string path = WriteDict("once.dic", {"X=1"});
  dict_.SetDictFileName(path);
  EXPECT_EQ(page_->Translate("X"), "1");
  // Overwrites the file under a page that is already loaded; the old entry must stay, as only a
  // different path empties pages.
  WriteDict("once.dic", {"X=changed"});
  EXPECT_EQ(page_->Translate("X"), "1");
}

TEST_F(DictionaryTest, OtherPathEmptiesEveryPageAndTheNextUseReadsIt) {
  TDictPage* other = dict_.GetPage("Other");
  dict_.SetDictFileName(WriteDict("a.dic", {"X=from a"}));
  EXPECT_EQ(page_->Translate("X"), "from a");
  // a.dic has no [Other] section; the page still becomes loaded, so the check below shows that it
  // is reset too.
  other->EnsureLoaded();

  dict_.SetDictFileName(WriteDict("b.dic", {"X=from b"}));
  EXPECT_FALSE(page_->Loaded());
  EXPECT_FALSE(other->Loaded());
  EXPECT_EQ(page_->Count(), 0);
  EXPECT_EQ(page_->Translate("X"), "from b");
}

TEST_F(DictionaryTest, SamePathInOtherLatinCaseKeepsThePages) {
  std::string path = WriteDict("Same.dic", {"X=1"});
  dict_.SetDictFileName(path);
  EXPECT_EQ(page_->Translate("X"), "1");
  // This spelling is neither stored nor read: the comparison ignores Latin case, so the path
  // counts as unchanged and the first spelling stays.
  dict_.SetDictFileName(dir_.Path() + "/SAME.DIC");
  EXPECT_TRUE(page_->Loaded());
  EXPECT_EQ(page_->Count(), 1);
  EXPECT_EQ(dict_.StoredFileName(), path);
}

TEST_F(DictionaryTest, CyrillicCaseInThePathIsADifferentPath) {
  // \xE0 and \xC0 are the small and capital form of one Cyrillic letter. Keys treat such a pair as
  // equal, paths do not.
  dict_.SetDictFileName(WriteDict("\xE0.dic", {"X=lower"}));
  EXPECT_EQ(page_->Translate("X"), "lower");
  dict_.SetDictFileName(WriteDict("\xC0.dic", {"X=upper"}));
  EXPECT_EQ(page_->Translate("X"), "upper");
}

TEST_F(DictionaryTest, PagesReadUnderAnEmptyPathSeeTheNextFile) {
  dict_.SetDictFileName("");
  EXPECT_EQ(dict_.StoredFileName(), "");  // not replaced by a default
  EXPECT_EQ(page_->Translate("X"), "X");
  // Under an empty path the page is loaded with nothing in it, so setting a real file has to empty
  // it again or "late" would never be found.
  EXPECT_TRUE(page_->Loaded());
  dict_.SetDictFileName(WriteDict("late.dic", {"X=late"}));
  EXPECT_EQ(page_->Translate("X"), "late");
}

TEST_F(DictionaryTest, DefaultPathIsTheExecutablesWithDicDerivedOnce) {
  EXPECT_EQ(dict_.StoredFileName(), "");
  // Asking for the name fills in the default, but that does not make it explicit.
  EXPECT_EQ(dict_.DictFileName(), ChangeFileExt(ApplicationExeName(), ".dic"));
  EXPECT_FALSE(dict_.FileNameExplicit());

  std::string own = dir_.Path() + "/own.dic";
  dict_.SetDictFileName(own);
  EXPECT_TRUE(dict_.FileNameExplicit());
  // Must not replace a name that was set explicitly.
  dict_.DefaultDictFileName();
  EXPECT_EQ(dict_.DictFileName(), own);
}

TEST_F(DictionaryTest, GetPageIgnoresCaseAndKeepsTheFirstSpelling) {
  EXPECT_EQ(dict_.GetPage("COMMON"), page_);
  TDictPage* cyr = dict_.GetPage("\xEE\xE1\xF9\xE8\xE5");
  // The capital form of the same name finds the page just made, so the count stays at 2 and the
  // list keeps the spelling used first.
  EXPECT_EQ(dict_.GetPage("\xCE\xC1\xD9\xC8\xC5"), cyr);
  EXPECT_NE(cyr, page_);
  EXPECT_EQ(dict_.Count(), 2);
  EXPECT_EQ(page_->PageName(), "Common");
  EXPECT_EQ(page_->OwnerDictionary(), &dict_);
  EXPECT_FALSE(cyr->Loaded());
  EXPECT_EQ(dict_.Strings(1), "\xEE\xE1\xF9\xE8\xE5");
}

TEST_F(DictionaryTest, PagesReadTheirOwnSection) {
  dict_.SetDictFileName(dir_.Write("two.dic", "[Common]\r\nX=common\r\n[Menu]\r\nX=menu\r\n"));
  // The page is named "menu" but the file says [Menu]: section names match regardless of case.
  EXPECT_EQ(dict_.GetPage("menu")->Translate("X"), "menu");
  EXPECT_EQ(page_->Translate("X"), "common");
}

TEST(TextModule, CreatesTheGlobalsAndFreesThemInReverse) {
  {
    // The inner block ends the module's life before the last two checks, which require its
    // destructor to set both globals back to null.
    TextModule module;
    ASSERT_NE(Dictionary, nullptr);
    ASSERT_NE(CommonPage, nullptr);
    EXPECT_EQ(Dictionary->GetPage("common"), CommonPage);
    EXPECT_EQ(CommonPage->PageName(), "Common");
    EXPECT_FALSE(CommonPage->Loaded());
    EXPECT_EQ(Dictionary->StoredFileName(), "");  // nothing read at start
    Dictionary->GetPage("Another");  // freed with the dictionary
  }
  EXPECT_EQ(Dictionary, nullptr);
  EXPECT_EQ(CommonPage, nullptr);
}

}  // namespace
