/*
 * Tests how message arguments become text and how a message is composed from them. ArgToText
 * renders one tagged argument. ComposeMessage takes the first argument as a template, translates
 * it through the dictionary, fills its % marks from left to right and puts the arguments left over
 * on lines of their own. The ComposeTest cases run with a text module and a dictionary file; the
 * last test needs CommonPage to be null, so no text module may be alive by then.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/host/temp_dir.h"
#include "text/dictionary.h"
#include "text/messages.h"
#include "text/text_module.h"

namespace {

// A class of the test's own: ClassType must be overridden, or an object would report the name of
// its base class.
class TMyButton : public TComponent {
 public:
  static constexpr TClass ClassInfo{"TMyButton", &TComponent::ClassInfo};
  const TClass* ClassType() const override { return &ClassInfo; }
};

TEST(ArgToText, EveryKind) {
  // The smallest 32-bit integer has no positive counterpart, so it cannot be formatted by negating
  // it first.
  const int32_t min_int = std::numeric_limits<int32_t>::min();
  const long double real = 2.5L, third = 1.0L / 3;
  // The first byte is the length, 5, so the text ends after "hello" although more characters
  // follow.
  const unsigned char short_str[] = "\x05hello-not-counted";
  const unsigned char empty_short[] = "\x00";
  // Strings, reals, short strings and variants are passed by reference, so they are named
  // variables that outlive the table of cases.
  const std::string str = "text | with %", empty;
  const char* pchar = "zero-terminated";
  TObject plain;
  TStringList list;
  TComponent component;
  component.Name = "Panel1";
  TMyButton unnamed;
  const Variant null_var = Variant::Null(), int_var(42), str_var("v"), bool_var(true),
                real_var(0.5), unassigned;
  // Pointers are printed at full width: BEEF takes 4 digits, leaving 4 zeros with 32-bit pointers
  // and 12 with 64-bit ones.
  const std::string address(sizeof(uintptr_t) * 2 - 4, '0');

  const std::vector<std::pair<MessageArg, std::string>> cases = {
      {ArgInt(0), "0"},
      {ArgInt(-17), "-17"},
      {ArgInt(min_int), "-2147483648"},
      {ArgBool(true), "True"},
      {ArgBool(false), "False"},
      {MessageArg{ArgKind::Boolean, 0x100}, "False"},  // only the low byte counts
      {ArgChar('x'), "\"x\""},
      {ArgChar('\xA8'), "\"\xA8\""},
      {ArgExtended(real), "2.5"},
      {ArgExtended(third), "0.333333333333333"},
      {ArgShortString(short_str), "hello"},
      {ArgShortString(empty_short), ""},
      {ArgPointer(nullptr), "nil"},
      {MessageArg{ArgKind::Pointer, 0xBEEF}, address + "BEEF"},
      {ArgPChar(pchar), "zero-terminated"},
      {ArgPChar(nullptr), ""},
      {ArgObject(nullptr), "nil"},
      {ArgObject(&plain), "TObject"},
      {ArgObject(&list), "TStringList"},
      {ArgObject(&component), "TComponent(Panel1)"},
      {ArgObject(&unnamed), "TMyButton()"},
      {ArgClass(nullptr), "nil"},
      {ArgClass(&TMyButton::ClassInfo), "TMyButton"},
      {ArgStr(str), "text | with %"},
      {ArgStr(empty), ""},
      {ArgVariant(null_var), ""},
      {ArgVariant(unassigned), ""},
      {ArgVariant(int_var), "42"},
      {ArgVariant(str_var), "v"},
      {ArgVariant(bool_var), "True"},
      {ArgVariant(real_var), "0.5"},
      {MessageArg{9, 0}, "nil"},
      {MessageArg{10, 0}, "nil"},
      {MessageArg{12, 1}, " ?12"},
      {MessageArg{255, 0xFFFF}, " ?255"},
      // Empty references of the kinds that read through them.
      {MessageArg{ArgKind::Extended, 0}, "nil"},
      {MessageArg{ArgKind::ShortString, 0}, ""},
      {MessageArg{ArgKind::String, 0}, ""},
      {MessageArg{ArgKind::Variant, 0}, ""},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ArgToText(cases[i].first), cases[i].second) << "case " << i;
}

TEST(ReplaceFirst, ReplacesOnlyTheLeftmost) {
  std::string s = "a%b%c";
  EXPECT_TRUE(ReplaceFirst('%', s, "XY"));
  EXPECT_EQ(s, "aXYb%c");
  // An empty replacement deletes the mark and still counts as a replacement.
  EXPECT_TRUE(ReplaceFirst('%', s, ""));
  EXPECT_EQ(s, "aXYbc");
  EXPECT_FALSE(ReplaceFirst('%', s, "Z"));
  EXPECT_EQ(s, "aXYbc");
  std::string empty;
  EXPECT_FALSE(ReplaceFirst('|', empty, "x"));
}

// Composition with the text module up and a dictionary file of the test's own.
class ComposeTest : public ::testing::Test {
 protected:
  // "Registry error 1" has an entry of its own, while "Registry error 2" falls back on "Registry
  // error" and keeps its number. The key "Two|lines" shows that the lookup sees the bar before it
  // becomes a line break.
  void SetUp() override {
    Dictionary->SetDictFileName(dir_.Write("messages.dic",
                                           "[Common]\r\n"
                                           "Registry error 1=Key % was left open.|Now opening:\r\n"
                                           "Registry error=Registry fault\r\n"
                                           "Two|lines=First|Second\r\n"));
  }
  // Declared first, so the module is built before the folder and destroyed after it; it is up by
  // the time SetUp uses Dictionary.
  TextModule module_;
  TempDir dir_;
};

// The first of args is the template, the rest are its values.
struct ComposeCase {
  std::vector<std::string> args;
  std::string expected;
};

TEST_F(ComposeTest, TemplatesPlaceholdersAndLeftovers) {
  // Each value goes to the leftmost % of the text as it then stands, even one that an earlier
  // value brought in: "% and %" with "x%" becomes "x% and %", then "y" gives "xy and %" and "z"
  // gives "xy and z". Marks without a value stay, and a bar inside a value is not turned into a
  // line break.
  const std::vector<ComposeCase> cases = {
      {{"Untranslated|template"}, "Untranslated\r\ntemplate"},
      {{"Registry error 2", "Software\\Key"}, "Registry fault 2\r\nSoftware\\Key"},
      {{"Registry error 1", "Old\\Path", "New"},
       "Key Old\\Path was left open.\r\nNow opening:\r\nNew"},
      {{"Two|lines"}, "First\r\nSecond"},
      {{"A % B %", "1"}, "A 1 B %"},
      {{"A %", "1", "2", "3"}, "A 1\r\n2\r\n3"},
      {{"% and %", "x%", "y", "z"}, "xy and z"},
      {{"[%]", "a|b"}, "[a|b]"},
      {{"[%]", ""}, "[]"},
      {{"%d items", "5"}, "5d items"},
      {{"", "only"}, "\r\nonly"},
      {{"no marks", ""}, "no marks\r\n"},
  };
  for (const ComposeCase& c : cases) {
    std::vector<MessageArg> args;
    // Taken by reference: ArgStr points at the string, and a copy local to the loop would be gone
    // before ComposeMessage reads it.
    for (const std::string& a : c.args) args.push_back(ArgStr(a));
    EXPECT_EQ(ComposeMessage(args.data(), args.size()), c.expected) << c.args[0];
  }
}

TEST_F(ComposeTest, MixedKindsFillPlaceholders) {
  const std::string tmpl = "Slot %, ready: %, mark %";
  EXPECT_EQ(ComposeMessage({ArgStr(tmpl), ArgInt(6), ArgBool(false), ArgChar('!')}),
            "Slot 6, ready: False, mark \"!\"");
}

TEST_F(ComposeTest, NoArgumentsGiveAnEmptyMessage) {
  EXPECT_EQ(ComposeMessage(nullptr, 0), "");
  EXPECT_EQ(ComposeMessage({}), "");
}

TEST(ComposeWithoutTextModule, UsesTheTemplateUnchanged) {
  ASSERT_EQ(CommonPage, nullptr);
  const std::string t = "Registry error 2|%";
  // The % is filled with the template's own text. The bar and the % that come with it stay, as no
  // argument is left.
  EXPECT_EQ(ComposeMessage({ArgStr(t), ArgStr(t)}), "Registry error 2\r\nRegistry error 2|%");
}

}  // namespace
