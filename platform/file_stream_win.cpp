#include "platform/file_stream_win.h"

#include <algorithm>
#include <vector>

#include "platform/exceptions.h"

namespace {

// Large enough to keep the number of system calls low, small enough for
// the stack of any caller: the buffer lives on the heap anyway.
constexpr size_t kCopyBufferSize = 64 * 1024;

// ReadFile and WriteFile take 32-bit counts.
constexpr size_t kMaxChunk = 0x7FFFFFFF;

HANDLE OpenHandle(const std::string& name, unsigned mode) {
  if (mode == fmCreate)
    return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD share = (mode & fmShareDenyWrite) ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return CreateFileA(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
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
  if (handle_) return;
  if (mode == fmCreate) throw EFCreateError("Cannot create file " + file_name);
  throw EFOpenError("Cannot open file " + file_name);
}

int64_t TFileStream::Size() const {
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(handle_.Get(), &size)) return -1;
  return size.QuadPart;
}

int64_t TFileStream::Position() const { return MovePointer(handle_.Get(), 0, FILE_CURRENT); }

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  return MovePointer(handle_.Get(), offset, MoveMethod(origin));
}

size_t TFileStream::Read(void* buffer, size_t count) {
  DWORD done = 0;
  if (!ReadFile(handle_.Get(), buffer, static_cast<DWORD>(std::min(count, kMaxChunk)), &done, nullptr)) return 0;
  return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  DWORD done = 0;
  if (!WriteFile(handle_.Get(), buffer, static_cast<DWORD>(std::min(count, kMaxChunk)), &done, nullptr)) return 0;
  return done;
}

void TFileStream::ReadBuffer(void* buffer, size_t count) {
  for (char* at = static_cast<char*>(buffer); count > 0;) {
    const size_t done = Read(at, count);
    if (done == 0) throw EReadError("Stream read error");
    at += done;
    count -= done;
  }
}

void TFileStream::WriteBuffer(const void* buffer, size_t count) {
  for (const char* at = static_cast<const char*>(buffer); count > 0;) {
    const size_t done = Write(at, count);
    if (done == 0) throw EWriteError("Stream write error");
    at += done;
    count -= done;
  }
}

int64_t TFileStream::CopyFrom(TFileStream& source, int64_t count) {
  if (count == 0) {
    source.Seek(0, TSeekOrigin::Beginning);
    count = source.Size();
  }
  if (count < 0) throw EReadError("Stream read error");
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(count, kCopyBufferSize)));
  for (int64_t left = count; left > 0;) {
    const size_t chunk = static_cast<size_t>(std::min<int64_t>(left, kCopyBufferSize));
    source.ReadBuffer(buffer.data(), chunk);
    WriteBuffer(buffer.data(), chunk);
    left -= static_cast<int64_t>(chunk);
  }
  return count;
}

void TFileStream::Flush() {
  if (!FlushFileBuffers(handle_.Get())) throw EWriteError("Stream write error");
}
