/*
 * Offers the same file operations on Windows and on POSIX systems: telling what a name refers to,
 * comparing files by identity, reading at an offset and replacing a file by way of a new one. For
 * a replacement, NewFile creates a randomly named file in the target's folder, Write fills,
 * flushes and closes it, and MoveOver can then put it in the target's place. Create, Write and
 * MoveOver return an empty string on success and the reason otherwise, while an empty string from
 * LinkBeside means failure.
 */
#include "tools/kit/system_files.h"

#include <chrono>
#include <cstdio>
#include <random>

#ifdef _WIN32
#include <windows.h>

#include "tools/kit/system_text.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

// Bounds the search when names keep colliding; an error other than a taken name ends it at once.
constexpr int kNameAttempts = 100;

// The target's folder as written in its name, with its separator: a new
// name made from it lies on the target's volume.
std::string FolderPrefix(const std::string& target) {
#ifdef _WIN32
  const size_t cut = target.find_last_of("/\\");
  if (cut != std::string::npos) return target.substr(0, cut + 1);
  if (target.size() >= 2 && target[1] == ':') return target.substr(0, 2);  // C:name, in C:'s current folder
#else
  const size_t cut = target.rfind('/');
  if (cut != std::string::npos) return target.substr(0, cut + 1);
#endif
  // A bare name has no prefix, which puts the new name in the current folder too.
  return std::string();
}

// Short names to try, different in every process and every call.
class NameSource {
 public:
  explicit NameSource(const std::string& target) : prefix_(FolderPrefix(target)) {
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      // The shift binds tighter than the "|", so one draw fills the upper 32 bits and another the
      // lower.
      seed ^= static_cast<uint64_t>(device()) << 32 | device();
    } catch (...) {
      // The clock alone: a name taken is tried again.
    }
#ifdef _WIN32
    seed ^= GetCurrentProcessId();
#else
    seed ^= static_cast<uint64_t>(getpid()) << 16;
#endif
    random_.seed(seed);
  }
  // This only proposes a name. Whether it is free is settled by the caller's create or link call,
  // which fails on a taken one, so nothing can slip in between a check and the use.
  std::string Next() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = prefix_ + ".pm-";
    // Six places of 36 characters give about 2.18 billion names. They are all lower case, as names
    // differing only in case would clash on Windows.
    for (int i = 0; i < 6; ++i) name += kLetters[random_() % 36];
    return name;
  }

 private:
  std::string prefix_;
  std::mt19937_64 random_;
};

#ifdef _WIN32

std::string SystemWords(DWORD error) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system stores the address of its own buffer in text,
  // hence the cast here and the LocalFree below. FORMAT_MESSAGE_IGNORE_INSERTS leaves placeholders
  // such as %1 alone, since no arguments are passed for them.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = text ? text : L"";
  if (text) LocalFree(text);
  // System messages usually end in a full stop and a line break, which would disturb a sentence
  // built around them.
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ' ||
                            words.back() == L'.'))
    words.pop_back();
  if (words.empty()) return "system error " + std::to_string(error);
  return Utf8Of(words);
}

// These codes mean that the name leads to nothing, ill-formed names included. Open reports them as
// a missing file, and RemoveName takes them as success.
bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_BAD_NETPATH || error == ERROR_INVALID_DRIVE || error == ERROR_BAD_PATHNAME;
}

// \\.\ names, and the DOS device names that name a device in any folder
// (NUL, CON, COM1, ... with any extension): never opened to be read.
bool IsDeviceName(const std::wstring& path) {
  if (path.size() >= 4 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/') &&
      (path[2] == L'.' || path[2] == L'?') && (path[3] == L'\\' || path[3] == L'/'))
    return path[2] == L'.' || path.compare(4, 10, L"GLOBALROOT") == 0;
  // The base is what follows the last separator or colon, up to its first dot, without trailing
  // spaces and in upper case: "C:\out\nul .tar.gz" becomes "NUL".
  const size_t cut = path.find_last_of(L"/\\:");
  std::wstring base = path.substr(cut == std::wstring::npos ? 0 : cut + 1);
  base = base.substr(0, base.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" ||
      base == L"CONOUT$")
    return true;
  // COM1 to COM9 and LPT1 to LPT9 match; COM10 has five characters and does not.
  return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
         base[3] >= L'1' && base[3] <= L'9';
}

// A folder's handle also has the disk type, so Open tests the directory attribute separately.
FileKind KindOfType(DWORD type) {
  switch (type) {
    case FILE_TYPE_DISK: return FileKind::kFile;
    case FILE_TYPE_CHAR: return FileKind::kDevice;
    case FILE_TYPE_PIPE: return FileKind::kFifo;
    default: return FileKind::kOther;
  }
}

#else

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kFile;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISFIFO(mode)) return FileKind::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  if (S_ISSOCK(mode)) return FileKind::kSocket;
  return FileKind::kOther;
}

#endif

}  // namespace

// An empty result means no objection; kFile, kMissing and kUnknown all give it. Open on Windows
// therefore handles kMissing first and lets kUnknown go on to CreateFileW, which supplies the
// actual error.
std::string NotAFile(FileKind kind) {
  switch (kind) {
    case FileKind::kFolder: return "it is a folder, not a file";
    case FileKind::kFifo: return "it is a FIFO (a named pipe), not a file";
    case FileKind::kDevice: return "it is a device, not a file";
    case FileKind::kSocket: return "it is a socket, not a file";
    case FileKind::kOther: return "it is not a regular file";
    default: return std::string();
  }
}

// The file is closed first: Windows removes no name a file is open by.
NewFile::~NewFile() {
  file_.Close();
  // An object with an empty path_ deletes nothing. The result is dropped, as a destructor has no
  // way to return it.
  if (!path_.empty()) RemoveName(path_);
}

bool SameFile(const std::string& a, const std::string& b) {
  const FileIdentity ia = IdentityOfName(a), ib = IdentityOfName(b);
  // One known identity is enough to decide. The spelling is compared only when neither name has
  // one, as with two files that do not exist yet.
  if (ia.known || ib.known) return ia == ib;
  const std::string fa = FolderPrefix(a), fb = FolderPrefix(b);
  std::string na = a.substr(fa.size()), nb = b.substr(fb.size());
#ifdef _WIN32
  // Windows' names differ in case only as spellings of one name.
  for (std::string* n : {&na, &nb})
    for (char& c : *n)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
#endif
  // An empty prefix is looked up as ".", so "a" and "./a" can match through their common folder. A
  // path that ends in a separator has an empty last part and gives false here.
  return !na.empty() && na == nb && IdentityOfName(fa.empty() ? "." : fa) == IdentityOfName(fb.empty() ? "." : fb);
}

#ifdef _WIN32

FileKind KindOfName(const std::string& path) {
  const std::wstring wide = WideOf(path);
  if (IsDeviceName(wide)) return FileKind::kDevice;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // A name refused for another reason, such as denied access, is unknown rather than missing, so
  // that an existing file is not taken for an absent one.
  if (attributes == INVALID_FILE_ATTRIBUTES) return IsMissing(GetLastError()) ? FileKind::kMissing : FileKind::kUnknown;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::kFolder : FileKind::kFile;
}

FileIdentity IdentityOfName(const std::string& path) {
  FileIdentity id;
  const std::wstring wide = WideOf(path);
  if (path.empty() || IsDeviceName(wide)) return id;
  // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open folders, which SameFile needs for its
  // prefixes. Asking for attributes only, with all sharing allowed, avoids conflicts with programs
  // that hold the file open.
  const HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return id;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(h, &info)) {
    id.known = true;
    id.volume = info.dwVolumeSerialNumber;
    id.index = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  }
  CloseHandle(h);
  return id;
}

// A second call does nothing and gives true, because native_ becomes kNone after the first close,
// whether that succeeded or not.
bool FileHandle::Close() {
  if (native_ == kNone) return true;
  const bool closed = CloseHandle(native_) != 0;
  native_ = kNone;
  return closed;
}

// The kind is judged twice: by name, so that a device is refused unopened, and by handle, since
// the name may lead elsewhere by then. Any fault leaves the file closed and size_ as it was.
InputFile::Fault InputFile::Open(const std::string& path) {
  file_.Close();
  Fault fault;
  const FileKind kind = KindOfName(path);
  if (kind == FileKind::kMissing) return {Fault::Kind::kMissing, "no such file"};
  if (!NotAFile(kind).empty()) return {Fault::Kind::kNotAFile, NotAFile(kind)};
  // Shared as the C runtime's fopen shares: a file another program holds
  // open, even for writing, is read as it is.
  const HANDLE h = CreateFileW(WideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (IsMissing(error)) return {Fault::Kind::kMissing, "no such file"};
    return {Fault::Kind::kSystem, SystemWords(error)};
  }
  file_.Reset(h);
  const FileKind opened = KindOfType(GetFileType(h));
  BY_HANDLE_FILE_INFORMATION info;
  if (opened != FileKind::kFile) fault = {Fault::Kind::kNotAFile, NotAFile(opened)};
  else if (!GetFileInformationByHandle(h, &info)) fault = {Fault::Kind::kSystem, SystemWords(GetLastError())};
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) fault = {Fault::Kind::kNotAFile, NotAFile(FileKind::kFolder)};
  else size_ = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  if (fault.kind != Fault::Kind::kNone) file_.Close();
  return fault;
}

// Loops because one call may give less than asked. True with *got below n means that the file
// ended there; on false, *got still counts the bytes read before the error.
bool InputFile::ReadAt(uint64_t offset, void* into, size_t n, size_t* got, std::string* why) const {
  *got = 0;
  while (*got < n) {
    // The offset goes along with each call, so the read does not depend on the handle's current
    // position. An offset of 5 GiB, 0x140000000, splits into Offset 0x40000000 and OffsetHigh 1.
    OVERLAPPED at = {};
    const uint64_t here = offset + *got;
    at.Offset = static_cast<DWORD>(here);
    at.OffsetHigh = static_cast<DWORD>(here >> 32);
    // ReadFile takes a 32-bit count while n may be larger, so one call asks for 1 GiB at most.
    const DWORD want = static_cast<DWORD>(n - *got < (1u << 30) ? n - *got : (1u << 30));
    DWORD read = 0;
    if (!ReadFile(file_.Get(), static_cast<char*>(into) + *got, want, &read, &at)) {
      const DWORD error = GetLastError();
      // A read at or past the end fails with this code when an OVERLAPPED is given; like zero
      // bytes, it is the ordinary end.
      if (error == ERROR_HANDLE_EOF) return true;
      if (why) *why = SystemWords(error);
      return false;
    }
    if (read == 0) return true;
    *got += read;
  }
  return true;
}

// The second parameter is ignored here; the POSIX form uses it to choose the file mode.
std::string NewFile::Create(const std::string& target, bool) {
  NameSource names(target);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = names.Next();
    // CREATE_NEW fails on a taken name, making the test and the creation one step. The zero share
    // mode keeps others from opening the file until it is closed.
    const HANDLE h = CreateFileW(WideOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      file_.Reset(h);
      // Stored only after the file was created here, since the destructor deletes what path_
      // names.
      path_ = name;
      return std::string();
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return SystemWords(error);
  }
  return "no free name for a new file in its folder";
}

// Needs a successful Create and works once, as the file is closed on success and on failure alike.
std::string NewFile::Write(const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    DWORD written = 0;
    const DWORD n = static_cast<DWORD>(bytes.size() - at < (1u << 30) ? bytes.size() - at : (1u << 30));
    if (!WriteFile(file_.Get(), bytes.data() + at, n, &written, nullptr) || written == 0) {
      // The reason is fetched before Close, which could change the thread's last error.
      const std::string why = SystemWords(GetLastError());
      file_.Close();
      return why;
    }
    at += written;
  }
  // Flushing brings errors of the delayed writing to light now, while the target is still
  // untouched.
  if (!FlushFileBuffers(file_.Get())) {
    const std::string why = SystemWords(GetLastError());
    file_.Close();
    return why;
  }
  return file_.Close() ? std::string() : SystemWords(GetLastError());
}

std::string MoveOver(const std::string& from, const std::string& to) {
  const std::wstring wide_from = WideOf(from), wide_to = WideOf(to);
  // Another program may hold the old file for a moment (a scanner, or a
  // second packmaker moving its own file there): a few tries.
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return std::string();
    error = GetLastError();
    // Only these two codes may pass with time. Twenty tries with 25 ms after each make about half
    // a second in all.
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    Sleep(25);
  }
  return SystemWords(error);
}

// Gives the file a second name in its own folder, as a hard link cannot cross volumes. The
// contents then stay reachable when path itself is replaced. The caller learns no reason for a
// failure.
std::string LinkBeside(const std::string& path) {
  NameSource names(path);
  const std::wstring wide = WideOf(path);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = names.Next();
    if (CreateHardLinkW(WideOf(name).c_str(), wide.c_str(), nullptr)) return name;
    if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return std::string();
}

bool RemoveName(const std::string& path) {
  return DeleteFileW(WideOf(path).c_str()) || IsMissing(GetLastError());
}

#else

// stat follows symbolic links: a link has the kind of its target, and a dangling one counts as
// missing.
FileKind KindOfName(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? FileKind::kMissing : FileKind::kUnknown;
  return KindOfMode(st.st_mode);
}

FileIdentity IdentityOfName(const std::string& path) {
  FileIdentity id;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return id;
  id.known = true;
  id.volume = static_cast<uint64_t>(st.st_dev);
  // An inode number is unique only within its device, so both are kept. Hard links to one file
  // share both.
  id.index = static_cast<uint64_t>(st.st_ino);
  return id;
}

bool FileHandle::Close() {
  if (native_ == kNone) return true;
  const bool closed = close(native_) == 0;
  // Cleared also after a failed close, because the number may soon belong to another open file and
  // must not be closed again.
  native_ = kNone;
  return closed;
}

InputFile::Fault InputFile::Open(const std::string& path) {
  file_.Close();
  struct stat st;
  // Checked before opening, as merely opening a device can have effects; fstat then checks what
  // was really opened.
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {Fault::Kind::kMissing, "no such file"};
    return {Fault::Kind::kSystem, std::strerror(errno)};
  }
  if (KindOfMode(st.st_mode) != FileKind::kFile) return {Fault::Kind::kNotAFile, NotAFile(KindOfMode(st.st_mode))};
  // Not waiting, should a FIFO take the file's place in between.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {Fault::Kind::kMissing, "no such file"};
    return {Fault::Kind::kSystem, std::strerror(errno)};
  }
  file_.Reset(fd);
  if (fstat(fd, &st) != 0) {
    // The fault is built before Close, which may change errno.
    const Fault fault{Fault::Kind::kSystem, std::strerror(errno)};
    file_.Close();
    return fault;
  }
  if (KindOfMode(st.st_mode) != FileKind::kFile) {
    file_.Close();
    return {Fault::Kind::kNotAFile, NotAFile(KindOfMode(st.st_mode))};
  }
  // Not waiting mattered only for the opening, so that flag alone is taken off again.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  size_ = static_cast<uint64_t>(st.st_size);
  return Fault();
}

bool InputFile::ReadAt(uint64_t offset, void* into, size_t n, size_t* got, std::string* why) const {
  *got = 0;
  while (*got < n) {
    // pread takes the offset with the call and leaves the descriptor's position alone.
    const ssize_t read = pread(file_.Get(), static_cast<char*>(into) + *got, n - *got, static_cast<off_t>(offset + *got));
    if (read < 0) {
      // A signal came before any byte was read, so the same range is asked for again.
      if (errno == EINTR) continue;
      if (why) *why = std::strerror(errno);
      return false;
    }
    if (read == 0) return true;
    *got += static_cast<size_t>(read);
  }
  return true;
}

// O_EXCL makes open fail on an existing name, even a symbolic link, so no other file is
// overwritten. Under a umask of 022 a program gets mode 755 and another file 644.
std::string NewFile::Create(const std::string& target, bool program) {
  NameSource names(target);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = names.Next();
    // The mode the umask leaves of it, as for any file made here.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, program ? 0777 : 0666);
    if (fd >= 0) {
      file_.Reset(fd);
      path_ = name;
      return std::string();
    }
    if (errno != EEXIST) return std::strerror(errno);
  }
  return "no free name for a new file in its folder";
}

std::string NewFile::Write(const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    // write may take fewer bytes than offered; at moves on by the count taken and the next round
    // offers the rest.
    const ssize_t written = write(file_.Get(), bytes.data() + at, bytes.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const std::string why = written < 0 ? std::strerror(errno) : "nothing could be written";
      file_.Close();
      return why;
    }
    at += static_cast<size_t>(written);
  }
  // EINVAL and EROFS tell that this kind of file does not support syncing, which is no failure of
  // the writing itself.
  if (fsync(file_.Get()) != 0 && errno != EINVAL && errno != EROFS) {
    const std::string why = std::strerror(errno);
    file_.Close();
    return why;
  }
  // close can still report a delayed write error, for instance on a network file system, so its
  // result counts.
  return file_.Close() ? std::string() : std::strerror(errno);
}

std::string MoveOver(const std::string& from, const std::string& to) {
  // rename replaces an existing target in one step, so others find either the old file or the new
  // one. Both names must lie on one file system, which is why Create uses the target's folder.
  return std::rename(from.c_str(), to.c_str()) == 0 ? std::string() : std::strerror(errno);
}

std::string LinkBeside(const std::string& path) {
  NameSource names(path);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = names.Next();
    if (link(path.c_str(), name.c_str()) == 0) return name;
    // Only a taken name is worth another try; a file system without hard links would refuse each
    // one.
    if (errno != EEXIST) break;
  }
  return std::string();
}

bool RemoveName(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

#endif
