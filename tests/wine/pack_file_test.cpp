// The pack file as written on its own: a complete copy in place of whatever
// was there, nothing else left beside it, and an old file kept on failure.
#include "install/pack_file_win.h"

#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "tests/support/scratch_dir_win.h"

namespace {

TEST(PackFileTest, ReplacesWhateverWasThereWithTheWholeSourceAndLeavesNothingElse) {
  struct Case {
    const char* what;
    size_t old_size;  // 0: no old file
  };
  const std::string data = PatternBytes(150 * 1024 + 3, 7);
  const Case cases[] = {{"no old file", 0}, {"a longer old file", data.size() + 4096}, {"a shorter one", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string source = dir / "setup.exe", pack = dir / "Velmorine.zpk";
    ASSERT_TRUE(WriteWholeFile(source, data));
    if (c.old_size) {
      ASSERT_TRUE(WriteWholeFile(pack, PatternBytes(c.old_size, 8)));
    }
    WritePackFile(source, pack);
    EXPECT_TRUE(ReadWholeFile(pack) == data);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Velmorine.zpk", "setup.exe"}));
  }
}

TEST(PackFileTest, AMissingSourceIsNamedAndTheOldPackFileStays) {
  ScratchDir dir;
  const std::string source = dir / "gone.exe", pack = dir / "Velmorine.zpk";
  const std::string old = PatternBytes(5000, 9);
  ASSERT_TRUE(WriteWholeFile(pack, old));
  try {
    WritePackFile(source, pack);
    ADD_FAILURE() << "nothing raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + source);
  }
  EXPECT_TRUE(ReadWholeFile(pack) == old);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Velmorine.zpk"}));
}

}  // namespace
