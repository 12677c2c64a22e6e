// TRegistry against the real registry of the test prefix.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/exceptions.h"
#include "platform/registry_win.h"
#include "tests/support/product_key_win.h"

namespace {

using namespace std::string_literals;

// Each test drives a TRegistry rooted at HKEY_LOCAL_MACHINE and checks it against raw helpers that
// reach the registry without it, so a mistake shared by its reading and writing cannot hide.
// Values to be read are planted raw before the key is opened, and written values are fetched back
// raw. Opening, closing and switching keys are judged by the current handle, the current path and
// whether an earlier handle is still open. Refusals come in two forms: OpenKey returns false,
// while reading and writing strings raise an error whose text is compared.
const std::string kProduct = kProductPath;
// Written without a leading backslash, the form in which CurrentPath reports a path; for OpenKey a
// leading backslash marks a path from the root.
const std::string kPack = kProduct + "\\Pack";

class RegistryTest : public ::testing::Test {
 protected:
  // The tests can open absolute paths straight away; a TRegistry made inside a test has to set its
  // own root.
  RegistryTest() { reg.SetRootKey(HKEY_LOCAL_MACHINE); }

  ProductKeyCleaner cleaner;  // before reg: the key closes before the cleanup
  TRegistry reg;
};

TEST_F(RegistryTest, StartsClosedWithoutLazyWrite) {
  // A separate object, because the fixture has already set a root on reg.
  TRegistry fresh;
  EXPECT_EQ(fresh.CurrentKey(), nullptr);
  EXPECT_EQ(fresh.CurrentPath(), "");
  EXPECT_FALSE(fresh.LazyWrite());
}

TEST_F(RegistryTest, OpenKeyCreatesEveryMissingKeyAlongThePath) {
  // One call has to make both Zorvanel and Pack. The outer backslashes are dropped from the
  // reported path, which becomes SOFTWARE\Zorvanel\Pack.
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel\\Pack\\", true));
  EXPECT_NE(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), kPack);
  EXPECT_TRUE(RawKeyExists(kProduct));
  EXPECT_TRUE(RawKeyExists(kPack));
}

TEST_F(RegistryTest, RelativePathsStartAtTheOpenKeyAbsoluteOnesAtTheRoot) {
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel", true));
  // Kept as a plain handle value, so that it can be tested after reg has moved on to another key.
  const HKEY product = reg.CurrentKey();

  ASSERT_TRUE(reg.OpenKey("Pack", true));
  EXPECT_EQ(reg.CurrentPath(), kPack);
  EXPECT_TRUE(RawKeyExists(kPack));
  // The text after << is printed only on failure and describes the failure; the expected behaviour
  // is that switching keys closes the old one.
  EXPECT_FALSE(HandleIsOpen(product)) << "the previous key stays open";

  // An absolute path replaces the current one instead of being appended to it.
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE", false));
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE");
  // The empty path reopens the open key itself.
  ASSERT_TRUE(reg.OpenKey("", false));
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE");
}

// The table pairs absolute and relative paths with the two refusals: a missing key that may not be
// created, and a name of 300 characters, above the limit of 255 for a key name.
TEST_F(RegistryTest, RefusedOpenReturnsFalseAndKeepsTheOpenKey) {
  const std::string overlong(300, 'k');  // a key name the system refuses
  const struct {
    std::string key;
    bool canCreate;
  } cases[] = {
      {"\\SOFTWARE\\Zorvanel\\Missing", false},
      {"Missing", false},
      {"\\SOFTWARE\\Zorvanel\\" + overlong, true},
      {overlong, true},
  };
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel", true));
  const HKEY product = reg.CurrentKey();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Starts as true so that a call that throws, and so assigns nothing, also fails the check for
    // false.
    bool opened = true;
    EXPECT_NO_THROW(opened = reg.OpenKey(c.key, c.canCreate));
    EXPECT_FALSE(opened);
    // The very same handle must remain, not merely a new one on the same path.
    EXPECT_EQ(reg.CurrentKey(), product);
    EXPECT_EQ(reg.CurrentPath(), kProduct);
  }
  // The absolute and the relative case both lead to this key, so neither attempt may have created
  // it.
  EXPECT_FALSE(RawKeyExists(kProduct + "\\Missing"));
}

TEST_F(RegistryTest, CloseKeyAndDestructionCloseTheHandle) {
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel", true));
  HKEY key = reg.CurrentKey();
  reg.CloseKey();
  EXPECT_FALSE(HandleIsOpen(key));
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), "");

  // Destruction must close the handle under either lazy-write setting. The key still exists from
  // the first half, so it is opened without creation.
  for (bool lazy : {false, true}) {
    auto scoped = std::make_unique<TRegistry>();
    scoped->SetRootKey(HKEY_LOCAL_MACHINE);
    scoped->SetLazyWrite(lazy);
    ASSERT_TRUE(scoped->OpenKey("\\SOFTWARE\\Zorvanel", false));
    key = scoped->CurrentKey();
    // Destroys the object here, and the handle value is tested before another key is opened that
    // might reuse it.
    scoped.reset();
    EXPECT_FALSE(HandleIsOpen(key)) << "lazy " << lazy;
  }
}

// The s suffix keeps embedded zeros, so "abc\0def\0"s stores eight bytes, of which only abc is
// read. The other rows show that a missing terminator or no data at all is accepted, that %TEMP%
// comes back unexpanded, and that 100000 characters are not cut short.
TEST_F(RegistryTest, ReadStringTakesStringTypesUpToTheFirstZero) {
  const struct {
    const char* name;
    DWORD type;
    std::string stored;
    std::string read;
  } cases[] = {
      {"plain", REG_SZ, "C:\\Games\\Zorvanel\\\0"s, "C:\\Games\\Zorvanel\\"},
      {"unterminated", REG_SZ, "abc"s, "abc"},
      {"expand", REG_EXPAND_SZ, "%TEMP%\\x\0"s, "%TEMP%\\x"},
      {"embedded zero", REG_SZ, "abc\0def\0"s, "abc"},
      {"empty", REG_SZ, "\0"s, ""},
      {"no data", REG_SZ, ""s, ""},
      {"cyrillic", REG_SZ, "\xC2\xE5\xEB\xEC\xEE\xF0\xE0\0"s, "\xC2\xE5\xEB\xEC\xEE\xF0\xE0"},
      {"long", REG_SZ, std::string(100000, 'x') + '\0', std::string(100000, 'x')},
  };
  // The raw writes also leave the product key in place, which the open without creation relies on.
  for (const auto& c : cases) SetRawValue(kProduct, c.name, c.type, c.stored);
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel", false));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(reg.ValueExists(c.name));
    EXPECT_EQ(reg.ReadString(c.name), c.read);
  }
}

// A value of the wrong type and a value that cannot be read give different messages. The name with
// percent signs and quotes must appear unchanged, so it may not be treated as a format string.
TEST_F(RegistryTest, ReadStringRaisesForOtherTypesAndFailedReads) {
  SetRawValue(kProduct, "number", REG_DWORD, "\x06\0\0\0"s);
  SetRawValue(kProduct, "binary", REG_BINARY, "ab"s);
  SetRawValue(kProduct, "multi", REG_MULTI_SZ, "a\0b\0\0"s);
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel", false));
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"number", "Invalid data type for 'number'"},
      {"binary", "Invalid data type for 'binary'"},
      {"multi", "Invalid data type for 'multi'"},
      {"missing", "Failed to get data for 'missing'"},
      {"100% 'odd' %s%n", "Failed to get data for '100% 'odd' %s%n'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegistryErrorOf([&] { reg.ReadString(c.name); }), c.message);
  }
  // The value still exists, but with no key open the read itself fails, so the message is no
  // longer the one about its type.
  reg.CloseKey();
  EXPECT_EQ(RegistryErrorOf([&] { reg.ReadString("number"); }),
            "Failed to get data for 'number'");
}

TEST_F(RegistryTest, WriteStringStoresTheTextWithOneTerminatingZero) {
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel\\Pack", true));
  // The same value is overwritten on each pass, from 1 byte to 23 and then down to 8, so stale
  // bytes of a longer text would show up in the raw data.
  for (const std::string& text : {""s, "D:\\Packs\\Velmorine.zpk"s, "\xC2\xE5\xEB\xEC\xEE\xF0\xE0"s}) {
    SCOPED_TRACE(text);
    reg.WriteString("Pack6", text);
    const RawValue raw = GetRawValue(kPack, "Pack6");
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(raw.data, text + '\0');
    EXPECT_EQ(reg.ReadString("Pack6"), text);
  }
}

TEST_F(RegistryTest, RefusedWriteRaisesWithTheValueName) {
  const std::string refusedName(16384, 'n');  // longer than a value name may be
  // No key is open yet, which is the first way to be refused; the second is an overlong name under
  // an open key.
  EXPECT_EQ(RegistryErrorOf([&] { reg.WriteString("Pack6", "x"); }),
            "Failed to set data for 'Pack6'");
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel", true));
  EXPECT_EQ(RegistryErrorOf([&] { reg.WriteString(refusedName, "x"); }),
            "Failed to set data for '" + refusedName + "'");
  // A failed write leaves the key open.
  EXPECT_NE(reg.CurrentKey(), nullptr);
}

TEST_F(RegistryTest, ValueAndKeyExistenceAreAskedOfTheOpenKey) {
  EXPECT_FALSE(reg.ValueExists("Zorvanel")) << "no key open";
  SetRawValue(kPack, "Pack6", REG_SZ, "x"s);
  SetRawValue(kProduct, "Zorvanel", REG_SZ, "x"s);
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zorvanel", false));
  EXPECT_TRUE(reg.ValueExists("Zorvanel"));
  EXPECT_FALSE(reg.ValueExists("Pack6"));
  EXPECT_TRUE(reg.KeyExists(""));
  EXPECT_TRUE(reg.KeyExists("Pack"));
  EXPECT_FALSE(reg.KeyExists("Missing"));
  EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\Zorvanel\\Pack"));
  // The leading backslash makes the search start at the root, where Pack does not exist, although
  // it does exist under the open key.
  EXPECT_FALSE(reg.KeyExists("\\Pack"));
  EXPECT_EQ(reg.CurrentPath(), kProduct) << "KeyExists leaves the open key alone";
}

}  // namespace
