/*
 * Opens files and moves bytes through them with the Win32 file calls. Read and Write make one
 * system call each and leave its error in last_error_; ReadBuffer and WriteBuffer repeat them
 * until the whole count is moved, and turn a call that moves nothing into an exception. CopyFrom
 * is built on that pair, so a short copy raises instead of returning less.
 */
#include "platform/file_stream_win.h"

#include <algorithm>
#include <vector>

#include "platform/exceptions.h"
#include "platform/system_error_win.h"
#include "platform/system_path.h"

namespace {

// Large enough to keep the number of system calls low, small enough for
// the stack of any caller: the buffer lives on the heap anyway.
constexpr size_t kCopyBufferSize = 64 * 1024;

// ReadFile and WriteFile take 32-bit counts.
constexpr size_t kMaxChunk = 0x7FFFFFFF;

struct OpenArguments {
  DWORD access;
  DWORD share;
  DWORD disposition;
};

// fmCreate is compared as a whole value and every other mode opens an existing file for reading.
// The deny bit then only narrows the sharing: 0x0020 gives FILE_SHARE_READ, 0x0000 lets others
// write as well.
OpenArguments ArgumentsFor(unsigned mode) {
  if (mode == fmCreate) return {GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS};
  const DWORD share = (mode & fmShareDenyWrite) ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return {GENERIC_READ, share, OPEN_EXISTING};
}

HANDLE OpenHandle(const std::string& name, unsigned mode) {
  const OpenArguments a = ArgumentsFor(mode);
  return CreateFileA(name.c_str(), a.access, a.share, nullptr, a.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenHandle(const std::wstring& name, unsigned mode) {
  const OpenArguments a = ArgumentsFor(mode);
  return CreateFileW(name.c_str(), a.access, a.share, nullptr, a.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

[[noreturn]] void RaiseOpenFailed(const std::string& name, unsigned mode, DWORD error) {
  if (mode == fmCreate) RaiseSystemError<EFCreateError>("Cannot create file " + name, error);
  RaiseSystemError<EFOpenError>("Cannot open file " + name, error);
}

DWORD MoveMethod(TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::Current: return FILE_CURRENT;
    case TSeekOrigin::End: return FILE_END;
    default: return FILE_BEGIN;
  }
}

// The new position, or -1 when the system refuses the move.
int64_t MovePointer(HANDLE file, int64_t offset, DWORD method) {
  LARGE_INTEGER distance, result = {};
  distance.QuadPart = offset;
  if (!SetFilePointerEx(file, distance, &result, method)) return -1;
  return result.QuadPart;
}

}  // namespace

TFileStream::TFileStream(const std::string& file_name, unsigned mode)
    : file_name_(file_name), handle_(OpenHandle(file_name, mode)) {
  if (!handle_) RaiseOpenFailed(file_name_, mode, GetLastError());
}

// file_name_ is declared before handle_, so the ANSI conversion runs before the file is opened and
// cannot overwrite the error code read below.
TFileStream::TFileStream(const std::wstring& file_name, unsigned mode)
    : file_name_(AnsiPath(TSystemPath{file_name})), handle_(OpenHandle(file_name, mode)) {
  if (!handle_) RaiseOpenFailed(file_name_, mode, GetLastError());
}

int64_t TFileStream::Size() const {
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(handle_.Get(), &size)) return -1;
  return size.QuadPart;
}

// A move by 0 from the current place changes nothing and reports where the pointer stands.
int64_t TFileStream::Position() const { return MovePointer(handle_.Get(), 0, FILE_CURRENT); }

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  return MovePointer(handle_.Get(), offset, MoveMethod(origin));
}

size_t TFileStream::Read(void* buffer, size_t count) {
  DWORD done = 0;
  last_error_ = ERROR_SUCCESS;
  // A larger count is cut, not refused: asked for 3221225472 bytes, one call moves at most
  // 2147483647, and ReadBuffer's loop asks for the rest.
  if (!ReadFile(handle_.Get(), buffer, static_cast<DWORD>(std::min(count, kMaxChunk)), &done, nullptr)) {
    last_error_ = GetLastError();
    return 0;
  }
  return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  DWORD done = 0;
  last_error_ = ERROR_SUCCESS;
  if (!WriteFile(handle_.Get(), buffer, static_cast<DWORD>(std::min(count, kMaxChunk)), &done, nullptr)) {
    last_error_ = GetLastError();
    return 0;
  }
  return done;
}

template <class E>
[[noreturn]] void TFileStream::RaiseStreamError(const char* message) const {
  // The end of the file is no system error: no reason to add.
  if (last_error_ == ERROR_SUCCESS) throw E(message);
  RaiseSystemError<E>(message, last_error_);
}

void TFileStream::ReadBuffer(void* buffer, size_t count) {
  for (char* at = static_cast<char*>(buffer); count > 0;) {
    const size_t done = Read(at, count);
    // Zero means the end of the file or a failure; last_error_ tells which. Bytes read before that
    // stay in the buffer, and the file position stays past them.
    if (done == 0) RaiseStreamError<EReadError>("Stream read error");
    at += done;
    count -= done;
  }
}

void TFileStream::WriteBuffer(const void* buffer, size_t count) {
  for (const char* at = static_cast<const char*>(buffer); count > 0;) {
    const size_t done = Write(at, count);
    if (done == 0) RaiseStreamError<EWriteError>("Stream write error");
    at += done;
    count -= done;
  }
}

int64_t TFileStream::CopyFrom(TFileStream& source, int64_t count) {
  if (count == 0) {
    source.Seek(0, TSeekOrigin::Beginning);
    // A size that cannot be read comes back as -1 and raises below; an empty source leaves 0, so
    // the loop is skipped and 0 returned.
    count = source.Size();
  }
  if (count < 0) throw EReadError("Stream read error");
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(count, kCopyBufferSize)));
  // With 150000 bytes the chunks are 65536, 65536 and 18928. When the source ends early, the
  // chunks already written stay in this file.
  for (int64_t left = count; left > 0;) {
    const size_t chunk = static_cast<size_t>(std::min<int64_t>(left, kCopyBufferSize));
    source.ReadBuffer(buffer.data(), chunk);
    WriteBuffer(buffer.data(), chunk);
    left -= static_cast<int64_t>(chunk);
  }
  return count;
}

void TFileStream::Flush() {
  // The system flushes only handles opened for writing, so this raises on a stream opened with
  // fmOpenRead.
  if (!FlushFileBuffers(handle_.Get())) RaiseSystemError<EWriteError>("Stream write error", GetLastError());
}
