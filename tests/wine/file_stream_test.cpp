// File streams on real files: the two open modes with their sharing, the
// errors they raise, and whole-file copies.
#include "platform/file_stream_win.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/exceptions.h"
#include "platform/handles_win.h"
#include "tests/support/scratch_dir_win.h"

namespace {

// Holds copies of an exception's texts, so a test can compare them after the handler has ended.
struct Raised {
  std::string class_name;
  std::string message;
};

// Runs the call and turns an Exception into plain strings; a throw of another type passes on to
// the test framework. When nothing is thrown, the class name is a marker and the message is empty,
// so a comparison with an expected error text fails.
Raised RaisedBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message()};
  }
  return {"(nothing raised)", ""};
}

// What another program gets when it opens the file.
bool OthersCanOpen(const std::string& path, DWORD access) {
  // The probe itself shares reading and writing, so it does not object to the access the stream
  // already holds. What it measures is the sharing the stream grants.
  const TFileHandle file(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

// GoogleTest builds a new fixture object for each test, so dir is constructed anew every time.
class FileStreamTest : public ::testing::Test {
 protected:
  ScratchDir dir;
};

TEST_F(FileStreamTest, OpenForReadingLetsOthersReadButNotWrite) {
  const std::string path = dir / "source.bin";
  ASSERT_TRUE(WriteWholeFile(path, "0123456789"));
  TFileStream stream(path, fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(stream.Size(), 10);
  EXPECT_TRUE(OthersCanOpen(path, GENERIC_READ));
  EXPECT_FALSE(OthersCanOpen(path, GENERIC_WRITE));
  char buffer[4] = {};
  // Six of the ten bytes are skipped, so the four left fill the buffer exactly. At the end of the
  // file Read returns 0, while ReadBuffer raises for the same shortage.
  EXPECT_EQ(stream.Seek(6, TSeekOrigin::Beginning), 6);
  EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 0u);
  EXPECT_EQ(RaisedBy([&] { stream.ReadBuffer(buffer, 1); }).message, "Stream read error");
  // Opened for reading only: writing fails and says so.
  EXPECT_EQ(RaisedBy([&] { stream.WriteBuffer("x", 1); }).message, "Stream write error");
}

TEST_F(FileStreamTest, CreateEmptiesAnExistingFileAndSharesItWithNobody) {
  const std::string path = dir / "target.bin";
  ASSERT_TRUE(WriteWholeFile(path, std::string(1000, 'o')));
  {
    // The inner scope closes the stream before the file is read back; while it is open, other
    // readers are refused.
    TFileStream stream(path, fmCreate);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_FALSE(OthersCanOpen(path, GENERIC_READ));
    stream.WriteBuffer("new", 3);
    stream.Flush();
  }
  EXPECT_EQ(ReadWholeFile(path), "new");
}

TEST_F(FileStreamTest, FailuresNameTheFile) {
  struct Case {
    std::string name;
    unsigned mode;
    const char* class_name;
    const char* prefix;
  };
  const std::string missing = dir / "missing.bin";
  // Creating a file does not create its parent directories, so this path fails in fmCreate.
  const std::string in_missing_dir = dir / "no\\such\\dir\\target.bin";
  const std::string a_directory = dir.Path();
  const Case cases[] = {
      {missing, fmOpenRead | fmShareDenyWrite, "EFOpenError", "Cannot open file "},
      {in_missing_dir, fmCreate, "EFCreateError", "Cannot create file "},
      {a_directory, fmCreate, "EFCreateError", "Cannot create file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raised raised = RaisedBy([&] { TFileStream stream(c.name, c.mode); });
    EXPECT_EQ(raised.class_name, c.class_name);
    EXPECT_EQ(raised.message, c.prefix + c.name);
  }
  // A failed open for reading must not leave an empty file behind.
  EXPECT_FALSE(FileExists(missing));
}

TEST_F(FileStreamTest, ReadingIsRefusedWhileSomeoneWrites) {
  const std::string path = dir / "busy.bin";
  // This handle shares both reading and writing, so the refusal comes from the stream's side:
  // fmShareDenyWrite cannot be granted while a handle with write access exists.
  TFileHandle writer(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer);
  const Raised raised = RaisedBy([&] { TFileStream stream(path, fmOpenRead | fmShareDenyWrite); });
  writer.Reset();
  EXPECT_EQ(raised.message, "Cannot open file " + path);
}

TEST_F(FileStreamTest, CopyFromZeroCopiesTheWholeSourceFromItsFirstByte) {
  // Not a multiple of the copy buffer, so the last chunk is a short one.
  const std::string data = PatternBytes(200 * 1024 + 17, 1);
  const std::string source_path = dir / "source.bin", target_path = dir / "target.bin";
  ASSERT_TRUE(WriteWholeFile(source_path, data));
  // The old target has 307200 bytes against 204817 in the source. Without truncation, 102383 stale
  // bytes would remain at the end.
  ASSERT_TRUE(WriteWholeFile(target_path, std::string(300 * 1024, 'x')));
  {
    TFileStream source(source_path, fmOpenRead | fmShareDenyWrite);
    // A count of 0 must rewind the source first; copying from here would give only 199817 bytes.
    source.Seek(5000, TSeekOrigin::Beginning);  // wherever it stands
    TFileStream target(target_path, fmCreate);
    EXPECT_EQ(target.CopyFrom(source, 0), static_cast<int64_t>(data.size()));
    EXPECT_EQ(target.Position(), static_cast<int64_t>(data.size()));
  }
  EXPECT_TRUE(ReadWholeFile(target_path) == data);
}

TEST_F(FileStreamTest, CopyFromWithACountStartsAtTheSourcesPositionAndStopsShortOfItsEnd) {
  const std::string source_path = dir / "source.bin", target_path = dir / "target.bin";
  ASSERT_TRUE(WriteWholeFile(source_path, "0123456789"));
  TFileStream source(source_path, fmOpenRead | fmShareDenyWrite);
  {
    TFileStream target(target_path, fmCreate);
    // From position 3 a count of 4 takes "3456" and leaves the source at 7, with three bytes to
    // go, so the next request for 10 cannot be met.
    source.Seek(3, TSeekOrigin::Beginning);
    EXPECT_EQ(target.CopyFrom(source, 4), 4);
    // More than is left: the copy fails and says why.
    EXPECT_EQ(RaisedBy([&] { target.CopyFrom(source, 10); }).message, "Stream read error");
  }
  // Only the first four bytes are compared, because the test does not fix how much the failed copy
  // wrote after them.
  EXPECT_EQ(ReadWholeFile(target_path).substr(0, 4), "3456");
}

}  // namespace
