// A file opened as a stream of bytes; the handle is closed with the object.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/handles_win.h"

// Open modes. fmOpenRead opens an existing file for reading only; with
// fmShareDenyWrite others may still read it but not write it.
constexpr unsigned fmOpenRead = 0x0000;
constexpr unsigned fmShareDenyWrite = 0x0020;
// Creates the file, or empties an existing one; read and write, not shared.
constexpr unsigned fmCreate = 0xFF00;

enum class TSeekOrigin { Beginning, Current, End };

class TFileStream {
 public:
  // Raises EFOpenError "Cannot open file <name>", or for fmCreate
  // EFCreateError "Cannot create file <name>", with the system's reason.
  TFileStream(const std::string& file_name, unsigned mode);
  // A name the ANSI code page cannot spell; FileName() and the messages
  // show it in ANSI.
  TFileStream(const std::wstring& file_name, unsigned mode);
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  const std::string& FileName() const { return file_name_; }
  HANDLE Handle() const { return handle_.Get(); }

  int64_t Size() const;
  int64_t Position() const;
  // Returns the new position; -1 when the system refuses the move.
  int64_t Seek(int64_t offset, TSeekOrigin origin);

  // Bytes actually moved; fewer than asked at the end of the file or on a
  // failure.
  size_t Read(void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count);
  // The whole count or EReadError "Stream read error", with the system's
  // reason when the system refused.
  void ReadBuffer(void* buffer, size_t count);
  // The whole count or EWriteError "Stream write error", likewise.
  void WriteBuffer(const void* buffer, size_t count);

  // Copies count bytes from the source's position; a count of 0 copies the
  // whole source from its first byte. Returns the bytes copied.
  int64_t CopyFrom(TFileStream& source, int64_t count);

  // Waits until the written data is on the disk; EWriteError when the
  // system cannot confirm it.
  void Flush();

 private:
  template <class E>
  [[noreturn]] void RaiseStreamError(const char* message) const;

  std::string file_name_;
  TFileHandle handle_;
  // Why the last Read or Write moved nothing; ERROR_SUCCESS at the end of
  // the file.
  DWORD last_error_ = ERROR_SUCCESS;
};
