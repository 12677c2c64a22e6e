// Files as the kit's tools take them from the system and give them back,
// by the names system_text.h describes (UTF-8 on Windows, opened by their
// wide names). Only regular files are read: a folder, a FIFO or a device is
// refused by what it is before it is opened, since opening a FIFO waits for
// a writer and a device may never end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileKind {
  kMissing,
  kFile,  // a regular file
  kFolder,
  kFifo,     // a FIFO (on Windows, a pipe)
  kDevice,   // a character or block device (on Windows, NUL, CON, \\.\...)
  kSocket,
  kOther,    // something else that is not a regular file
  kUnknown,  // the system would not say (no permission to look, ...)
};

// What the name stands for, following links.
FileKind KindOfName(const std::string& path);

// Why a name of that kind is not read or written as a file: "it is a
// folder, not a file", ...; empty for a file, a missing name or an unknown.
std::string NotAFile(FileKind kind);

// The file itself, whatever name reaches it: another spelling, a link, a
// path through "." or "..". On POSIX the device and inode, on Windows the
// volume's serial number and the file's index.
struct FileIdentity {
  bool known = false;  // false when there is no such file, or it cannot be asked
  uint64_t volume = 0, index = 0;
  bool operator==(const FileIdentity& o) const { return known && o.known && volume == o.volume && index == o.index; }
};
FileIdentity IdentityOfName(const std::string& path);

// Whether two names reach the same file: by its identity where it is
// there; for names not there yet, by their folders' identities and the
// names within them.
bool SameFile(const std::string& a, const std::string& b);

// A file the system has open (a handle on Windows, a descriptor
// elsewhere), closed at the end.
class FileHandle {
 public:
#ifdef _WIN32
  using Native = void*;
  static constexpr Native kNone = nullptr;
#else
  using Native = int;
  static constexpr Native kNone = -1;
#endif

  FileHandle() = default;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }

  void Reset(Native native) {
    Close();
    native_ = native;
  }
  Native Get() const { return native_; }
  // false when the system says closing failed (the last error, or errno,
  // tells why); true when there was nothing to close.
  bool Close();

 private:
  Native native_ = kNone;
};

// A regular file open for reading, closed at the end.
class InputFile {
 public:
  struct Fault {
    enum class Kind { kNone, kMissing, kNotAFile, kSystem };
    Kind kind = Kind::kNone;
    std::string text;  // NotAFile's words, or the system's
  };

  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Refuses what is not a regular file before opening it.
  Fault Open(const std::string& path);
  uint64_t Size() const { return size_; }
  // Up to n bytes from the offset; *got is less than n only at the end.
  // false, with the system's words, on a read error.
  bool ReadAt(uint64_t offset, void* into, size_t n, size_t* got, std::string* why = nullptr) const;

 private:
  FileHandle file_;
  uint64_t size_ = 0;
};

// A new file under a short name of its own (".pm-" and six letters or
// digits) in the folder of `target`, for writing before it is moved over
// the target: on the same volume, so the move is one step, and never a name
// longer than the target's folder allows. Removed at the end unless moved.
class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  // Empty, or the system's words. A program is made executable where that
  // is a file's mode.
  std::string Create(const std::string& target, bool program);
  // Writes all the bytes, puts them on disk and closes the file.
  std::string Write(const std::string& bytes);
  const std::string& Path() const { return path_; }
  // The file was moved away: nothing to remove.
  void Forget() { path_.clear(); }

 private:
  FileHandle file_;
  std::string path_;
};

// Moves `from` over `to`, replacing it in one step. Empty, or the system's
// words.
std::string MoveOver(const std::string& from, const std::string& to);

// A second name for an existing file, unique, in its folder (as NewFile's);
// empty when the system makes no such links there.
std::string LinkBeside(const std::string& path);

// Removes a name; true when it is gone.
bool RemoveName(const std::string& path);
