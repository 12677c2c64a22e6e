// The registry store against the real registry of the test prefix. Boxes it
// shows for misuse are found, read and closed by a watcher thread.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/application_win.h"
#include "platform/exceptions.h"
#include "platform/handles_win.h"
#include "store/reg_store_win.h"
#include "store/store_module_win.h"
#include "tests/support/box_answerer_win.h"
#include "tests/support/product_key_win.h"
#include "tests/support/wait_win.h"
#include "text/text_module.h"

namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// Checks the registry store from both sides: values put into the registry raw are read through the
// store, and values written through the store are read back as raw bytes. One environment keeps
// the application, the dictionary and the box watcher for the whole run, while each fixture test
// builds its own module and so gets a new global RegStore. Besides results, the tests follow the
// store's state: the current key must be null again after a completed call, and the watcher must
// have seen exactly the expected boxes. The later tests leave a key open through a write that
// raises, then check how the next call, on the same thread or another, deals with it.
const std::string kProduct = kProductPath;
const std::string kPack = kProduct + "\\Pack";
// One character over the registry's limit of 16383, so the key itself still opens and only setting
// the value fails. That is what leaves a key open for the later tests.
const std::string kRefusedValueName(16384, 'n');  // longer than a value name may be
const std::string kRefusedKeyName(300, 'k');      // longer than a key name may be

// The store reports through the application's boxes and the dictionary.
// One watcher serves the whole run: threads are costly under the emulator.
class StoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    app_ = std::make_unique<TApplication>();
    text_ = std::make_unique<TextModule>();
    boxes_ = std::make_unique<BoxWatcher>();
  }
  void TearDown() override {
    // The reverse of SetUp: the watcher goes first, while the dictionary and the application still
    // exist.
    boxes_.reset();
    text_.reset();
    app_.reset();
  }
  // Both accessors dereference pointers that SetUp fills and TearDown empties, so they may be
  // called only while tests are running, not during static initialisation.
  BoxWatcher& Boxes() { return *boxes_; }
  TErrorSink& Errors() { return app_->Errors(); }

 private:
  std::unique_ptr<TApplication> app_;
  std::unique_ptr<TextModule> text_;
  std::unique_ptr<BoxWatcher> boxes_;
};

// gtest owns the registered environment and deletes it after the run, so nothing here may delete
// it.
StoreEnvironment* const kEnvironment = static_cast<StoreEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new StoreEnvironment));

class RegStoreTest : public ::testing::Test {
 protected:
  // The watcher outlives the single test; without this, boxes from an earlier test would still be
  // in Texts().
  void SetUp() override { boxes.Clear(); }

  // The order of these members matters: the module must be built before store, which dereferences
  // the RegStore it sets. Destruction runs backwards, so the store is gone before the cleaner is.
  ProductKeyCleaner cleaner;
  StoreModule module{kEnvironment->Errors()};  // a fresh RegStore for every test
  tCipherReg& store = *RegStore;
  BoxWatcher& boxes = kEnvironment->Boxes();
};

TEST(StoreModuleTest, OwnsTheGlobalStoreRootedAtTheLocalMachine) {
  // Holds in any test order, because a fixture's module is destroyed together with its test.
  ASSERT_EQ(RegStore, nullptr);
  {
    StoreModule module(kEnvironment->Errors());
    ASSERT_NE(RegStore, nullptr);
    EXPECT_EQ(RegStore->RootKey(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(RegStore->CurrentKey(), nullptr);
    EXPECT_EQ(RegStore->CurrentPath(), "");
    EXPECT_FALSE(RegStore->LazyWrite());
  }
  EXPECT_EQ(RegStore, nullptr);
}

TEST_F(RegStoreTest, MissingProductKeyReadsAsAbsentAndCreatesNothing) {
  EXPECT_FALSE(store.HasSubKey(""));
  EXPECT_FALSE(store.HasSubKey("Pack"));
  EXPECT_EQ(store.ReadValue("", "Zorvanel", "C:\\Temp\\"), "C:\\Temp\\");
  EXPECT_EQ(store.ReadValue("Pack", "Pack6", ""), "");
  EXPECT_FALSE(RawKeyExists(kProduct));
  EXPECT_EQ(boxes.Texts(), Texts{});
  EXPECT_FALSE(store.LazyWrite()) << "nothing was opened, so nothing was released";
}

TEST_F(RegStoreTest, ReadValueGivesTheStoredTextOrTheDefault) {
  // The s suffix keeps the zero bytes, so the terminator counts as part of the stored data; a
  // plain literal would be cut at the first zero.
  SetRawValue(kProduct, "Zorvanel", REG_SZ, "C:\\Games\\Zorvanel\\\0"s);
  SetRawValue(kProduct, "Empty", REG_SZ, "\0"s);
  // No bytes at all, not even the terminator that "Empty" has. The value still exists, so both
  // must read as empty text and not as the default.
  SetRawValue(kProduct, "NoData", REG_SZ, ""s);
  SetRawValue(kProduct, "Expand", REG_EXPAND_SZ, "%TEMP%\\packs\0"s);
  // 14 bytes are stored, but the text ends at the first zero, which leaves the 8 characters of
  // D:\a.zpk.
  SetRawValue(kProduct, "Embedded", REG_SZ, "D:\\a.zpk\0junk\0"s);
  const struct {
    const char* subKey;
    const char* name;
    const char* expected;
  } cases[] = {
      {"", "Zorvanel", "C:\\Games\\Zorvanel\\"},
      {"", "Missing", "default"},
      {"", "Empty", ""},
      {"", "NoData", ""},
      {"", "Expand", "%TEMP%\\packs"},
      {"", "Embedded", "D:\\a.zpk"},
      {"Pack", "Pack6", "default"},  // sub-key missing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.subKey) + "|" + c.name);
    EXPECT_EQ(store.ReadValue(c.subKey, c.name, "default"), c.expected);
    EXPECT_EQ(store.CurrentKey(), nullptr) << "key not released";
  }
  EXPECT_EQ(boxes.Texts(), Texts{});
}

TEST_F(RegStoreTest, HasSubKeyOpensTheProductKeyAndAsksBelowIt) {
  // The value sits in Pack, so the product key exists as its parent, and the empty name, which
  // stands for the product key itself, must be found.
  SetRawValue(kPack, "Pack6", REG_SZ, "x\0"s);
  const struct {
    const char* name;
    bool expected;
  } cases[] = {{"", true}, {"Pack", true}, {"Missing", false}, {"Pack\\Missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.HasSubKey(c.name), c.expected);
    EXPECT_EQ(store.CurrentKey(), nullptr) << "key not released";
  }
  EXPECT_EQ(boxes.Texts(), Texts{});
}

TEST_F(RegStoreTest, ValueOfAnotherTypeRaisesAfterReleasingTheKey) {
  // Four bytes, the proper size for a REG_DWORD, so it is the type alone that the store objects
  // to.
  SetRawValue(kProduct, "Zorvanel", REG_DWORD, "\x06\0\0\0"s);
  SetRawValue(kProduct, "Other", REG_SZ, "fine\0"s);
  EXPECT_EQ(RegistryErrorOf([&] { store.ReadValue("", "Zorvanel", "d"); }),
            "Invalid data type for 'Zorvanel'");
  EXPECT_EQ(store.CurrentKey(), nullptr);
  // The flag turns on when a key is released, so it shows that the key was opened and then let go
  // in spite of the raise. A failed write behaves differently and keeps its key.
  EXPECT_TRUE(store.LazyWrite());
  EXPECT_EQ(store.ReadValue("", "Other", "d"), "fine");
  EXPECT_EQ(boxes.Texts(), Texts{}) << "the raise left no key open";
}

TEST_F(RegStoreTest, WriteValueCreatesTheKeysAndStoresStrings) {
  // Bytes above 0x7F, which must reach the registry and come back unchanged.
  const std::string cyrillic = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0";
  store.WriteValue("Pack", "Pack6", "D:\\Packs\\Velmorine.zpk");
  store.WriteValue("Pack", "Comm6", "Velmorine");
  store.WriteValue("Pack", "Cir6", cyrillic);
  store.WriteValue("", "Zorvanel", "");

  const struct {
    std::string path, name, text;
  } expected[] = {
      {kPack, "Pack6", "D:\\Packs\\Velmorine.zpk"},
      {kPack, "Comm6", "Velmorine"},
      {kPack, "Cir6", cyrillic},
      {kProduct, "Zorvanel", ""},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const RawValue raw = GetRawValue(e.path, e.name);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    // The terminator is stored too: "Velmorine" takes 10 bytes, and the empty text is one zero
    // byte rather than no data.
    EXPECT_EQ(raw.data, e.text + '\0');
  }
  EXPECT_EQ(store.CurrentKey(), nullptr);
  EXPECT_TRUE(store.HasSubKey("Pack"));
  EXPECT_EQ(store.ReadValue("Pack", "Cir6", ""), cyrillic);
  EXPECT_EQ(boxes.Texts(), Texts{});
}

// What an install that cannot complete its registration uses to put the
// entries back: only the named value goes, and the key only when empty.
TEST_F(RegStoreTest, DeletingRemovesOnlyTheNamedValueAndOnlyAnEmptyKey) {
  EXPECT_TRUE(store.DeleteValue("Pack", "Pack6")) << "no key, no value";
  store.WriteValue("Pack", "Pack6", "D:\\Packs\\Velmorine.zpk");
  store.WriteValue("Pack", "Comm6", "Velmorine");
  store.WriteValue("", "Zorvanel", "C:\\Games\\");

  EXPECT_TRUE(store.DeleteValue("Pack", "Pack6"));
  EXPECT_TRUE(store.DeleteValue("Pack", "Pack6")) << "a missing value is no failure";
  EXPECT_FALSE(GetRawValue(kPack, "Pack6").exists);
  EXPECT_TRUE(GetRawValue(kPack, "Comm6").exists);

  // The call's outcome is judged from the registry itself: the key must survive here and vanish
  // only after Comm6 is gone as well.
  store.DeleteEmptyKey("Pack");
  EXPECT_TRUE(RawKeyExists(kPack)) << "it still holds Comm6";
  EXPECT_TRUE(store.DeleteValue("Pack", "Comm6"));
  store.DeleteEmptyKey("Pack");
  EXPECT_FALSE(RawKeyExists(kPack));
  EXPECT_TRUE(GetRawValue(kProduct, "Zorvanel").exists);
  EXPECT_EQ(store.CurrentKey(), nullptr);
  EXPECT_EQ(boxes.Texts(), Texts{});
}

TEST_F(RegStoreTest, RefusedKeyWritesNothingAndSaysNothing) {
  // A key name may have at most 255 characters, so this one fails at opening the key, before any
  // value is touched. That failure is silent, unlike a refused value name, which raises.
  EXPECT_NO_THROW(store.WriteValue(kRefusedKeyName, "Pack6", "x"));
  EXPECT_EQ(store.ReadValue(kRefusedKeyName, "Pack6", "default"), "default");
  EXPECT_FALSE(store.HasSubKey(kRefusedKeyName));
  EXPECT_EQ(store.CurrentKey(), nullptr);
  EXPECT_FALSE(store.LazyWrite()) << "nothing was opened, so nothing was released";
  EXPECT_EQ(boxes.Texts(), Texts{});
}

// A write that raised keeps its key open; whatever runs next closes it,
// reports both paths and then does its own work.
TEST_F(RegStoreTest, KeyLeftOpenByAFailedWriteIsReportedByTheNextOperation) {
  const struct {
    const char* operation;
    std::function<void(tCipherReg&)> next;
    // The path the finding call was about to open, which is the last line of the box. Reading and
    // asking open the product key, even when asking about Pack; writing opens the sub-key
    // directly.
    const char* openedKey;
  } cases[] = {
      {"ReadValue",
       [](tCipherReg& s) { EXPECT_EQ(s.ReadValue("", "Zorvanel", "d"), "C:\\Games\\"); },
       "\\SOFTWARE\\Zorvanel\\"},
      {"HasSubKey", [](tCipherReg& s) { EXPECT_TRUE(s.HasSubKey("Pack")); },
       "\\SOFTWARE\\Zorvanel\\"},
      {"WriteValue",
       [](tCipherReg& s) {
         s.WriteValue("Pack", "Comm6", "Velmorine");
         EXPECT_EQ(GetRawValue(kPack, "Comm6").data, "Velmorine\0"s);
       },
       "\\SOFTWARE\\Zorvanel\\Pack"},
  };
  SetRawValue(kProduct, "Zorvanel", REG_SZ, "C:\\Games\\\0"s);
  // Boxes pile up over the cases, so each case must add exactly one. This also proves that the
  // failing write shows no box of its own.
  size_t seen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(RegistryErrorOf([&] { store.WriteValue("Pack", kRefusedValueName, "x"); }),
              "Failed to set data for '" + kRefusedValueName + "'");
    ASSERT_NE(store.CurrentKey(), nullptr);
    EXPECT_EQ(store.CurrentPath(), kPack);

    c.next(store);
    const Texts texts = boxes.Texts();
    ASSERT_EQ(texts.size(), seen + 1);
    EXPECT_EQ(texts.back(), "Registry error 1\r\n" + kPack + "\r\n" + c.openedKey);
    seen = texts.size();
    EXPECT_EQ(store.CurrentKey(), nullptr);
  }
}

// What the three operations give on a thread of their own.
struct OtherThreadResults {
  tCipherReg* store;
  std::string read;
  // Starts as the opposite of the expected answer, so a call that never ran cannot pass for one
  // that returned false.
  bool hasSubKey = true;
  bool raised = false;
};

DWORD WINAPI CallStoreFromOtherThread(LPVOID param) {
  auto* r = static_cast<OtherThreadResults*>(param);
  // An exception must not leave a thread procedure, so it is noted here and checked by the test.
  try {
    r->read = r->store->ReadValue("", "Zorvanel", "default");
    r->hasSubKey = r->store->HasSubKey("");
    r->store->WriteValue("Pack", "Pack6", "x");
  } catch (...) {
    r->raised = true;
  }
  return 0;
}

// A key that a failed write left open is closed and reported by whichever
// call finds it, one from another thread too; that thread is turned away
// only then, and opens nothing.
TEST_F(RegStoreTest, AnotherThreadReportsAKeyLeftOpenThenIsTurnedAway) {
  SetRawValue(kProduct, "Zorvanel", REG_SZ, "C:\\Games\\\0"s);
  EXPECT_THROW(store.WriteValue("Pack", kRefusedValueName, "x"), ERegistryException);
  // Kept because the store forgets the handle once it closes it, and the test later asks whether
  // this very handle is still open.
  const HKEY leftOpen = store.CurrentKey();
  ASSERT_NE(leftOpen, nullptr);

  // The other thread fills this in, and the test reads it only after seeing that thread end, so no
  // lock is needed.
  OtherThreadResults results{&store, {}};
  const TKernelHandle thread(CreateThread(nullptr, 0, CallStoreFromOtherThread, &results, 0, nullptr));
  ASSERT_TRUE(thread);
  // Waits like a user-interface thread: handling its messages meanwhile.
  ASSERT_TRUE(WaitUntil(
      [&] {
        PumpMessages();
        // A zero timeout only asks whether the thread has ended, so messages are handled between
        // the polls.
        return WaitForSingleObject(thread.Get(), 0) == WAIT_OBJECT_0;
      },
      30000, "the other thread's calls to end"));

  EXPECT_FALSE(results.raised);
  EXPECT_EQ(results.read, "default");
  EXPECT_FALSE(results.hasSubKey);
  EXPECT_FALSE(GetRawValue(kPack, "Pack6").exists) << "the write went through";
  // Four boxes for three calls. ReadValue finds the open key and reports it (error 1), then is
  // refused for its thread (error 2); HasSubKey and WriteValue find nothing open and give only the
  // refusal.
  EXPECT_EQ(boxes.Texts(), (Texts{"Registry error 1\r\n" + kPack + "\r\n\\SOFTWARE\\Zorvanel\\",
                                  "Registry error 2\r\n\\SOFTWARE\\Zorvanel\\",
                                  "Registry error 2\r\n\\SOFTWARE\\Zorvanel\\",
                                  "Registry error 2\r\n\\SOFTWARE\\Zorvanel\\Pack"}));
  EXPECT_EQ(store.CurrentKey(), nullptr);
  EXPECT_EQ(store.CurrentPath(), "");
  EXPECT_FALSE(HandleIsOpen(leftOpen));
  EXPECT_FALSE(store.LazyWrite()) << "closed as found, nothing released";

  // The main thread is still served, and finds nothing left open.
  boxes.Clear();
  EXPECT_EQ(store.ReadValue("", "Zorvanel", "default"), "C:\\Games\\");
  EXPECT_EQ(boxes.Texts(), Texts{});
}

TEST_F(RegStoreTest, LazyWriteTurnsOnWithTheFirstReleaseAndStaysOn) {
  SetRawValue(kProduct, "Zorvanel", REG_SZ, "x\0"s);
  EXPECT_FALSE(store.LazyWrite());
  EXPECT_TRUE(store.HasSubKey(""));
  EXPECT_TRUE(store.LazyWrite());
  // Neither a later write nor a later read may turn the flag off again.
  store.WriteValue("Pack", "Pack6", "x");
  EXPECT_EQ(store.ReadValue("", "Zorvanel", ""), "x");
  EXPECT_TRUE(store.LazyWrite());
}

}  // namespace
