// Reading what the system writes into the caller's buffer, when the buffer
// may turn out too small. Portable: the calls themselves are the caller's.
#pragma once

#include <algorithm>
#include <cstddef>

// How one read into a buffer of a given size went.
struct TBufferRead {
  enum Status { Read, TooSmall, Failed };
  Status status;
  // TooSmall: the size the system asks for, or 0 when it does not say (the
  // buffer then doubles).
  size_t wanted = 0;
};

// Calls read(size) with first_size, and again with a larger size while it
// answers TooSmall; read makes its buffer of that size and keeps what it
// read. The text may grow between two calls, so the size asked for is only
// a hint. False when a read failed, or when the text would need more than
// max_size or kept growing.
template <class Read>
bool ReadIntoGrowingBuffer(size_t first_size, size_t max_size, Read read) {
  size_t size = first_size;
  for (int attempt = 0; attempt < 32 && size <= max_size; ++attempt) {
    const TBufferRead result = read(size);
    if (result.status != TBufferRead::TooSmall) return result.status == TBufferRead::Read;
    size = std::max(result.wanted, size * 2);
  }
  return false;
}
