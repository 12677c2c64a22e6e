// Little-endian numbers in a file's bytes: one bounded reader, and the
// writers the kit and its tests lay files out with. Portable, no Win32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pe {

// Reads within [0, mapped); Has() guards every one. A file is mapped in
// whole pages: the bytes from its end to the end of its last page read as
// zeros, and a loader reads them as such. The bytes are in memory, or come
// from a Source that reads the file as they are asked for, so that a large
// file is never held whole.
class Bytes {
 public:
  class Source {
   public:
    virtual ~Source() = default;
    // The byte at `at`, below the size the Bytes were given.
    virtual uint8_t At(uint64_t at) const = 0;
  };

  Bytes(const uint8_t* data, size_t size) : Bytes(data, size, size) {}
  Bytes(const uint8_t* data, size_t size, uint64_t mapped) : data_(data), size_(size), mapped_(mapped) {}
  // The file mapped as the system maps a data file, in 4 KiB pages.
  static Bytes Mapped(const uint8_t* data, size_t size) { return Bytes(data, size, PageRounded(size)); }
  static Bytes Mapped(const Source& source, size_t size) {
    Bytes b(nullptr, size, PageRounded(size));
    b.source_ = &source;
    return b;
  }
  // A file held in a string, exactly as long as it is.
  static Bytes Of(const std::string& d) { return Bytes(reinterpret_cast<const uint8_t*>(d.data()), d.size()); }
  size_t Size() const { return size_; }
  uint64_t MappedSize() const { return mapped_; }
  bool Has(uint64_t at, uint64_t n) const { return at <= mapped_ && n <= mapped_ - at; }
  uint8_t U8(uint64_t at) const { return at < size_ ? (data_ ? data_[at] : source_->At(at)) : 0; }
  uint16_t U16(uint64_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
  uint32_t U32(uint64_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
  // Null when the bytes come from a Source.
  const uint8_t* Data() const { return data_; }

 private:
  static uint64_t PageRounded(size_t size) { return (size + 4095ull) / 4096 * 4096; }

  const uint8_t* data_;
  const Source* source_ = nullptr;
  size_t size_;
  uint64_t mapped_;
};

// Writers into a std::string or a std::vector<uint8_t>: Put* over bytes
// that are there, Append* at the end.
template <typename Buffer>
void Put16(Buffer& d, uint64_t at, uint32_t v) {
  using Byte = typename Buffer::value_type;
  d[at] = static_cast<Byte>(v & 0xFF);
  d[at + 1] = static_cast<Byte>(v >> 8 & 0xFF);
}
template <typename Buffer>
void Put32(Buffer& d, uint64_t at, uint32_t v) {
  Put16(d, at, v & 0xFFFF);
  Put16(d, at + 2, v >> 16);
}
template <typename Buffer>
void Append16(Buffer& d, uint32_t v) {
  d.resize(d.size() + 2);
  Put16(d, d.size() - 2, v);
}
template <typename Buffer>
void Append32(Buffer& d, uint32_t v) {
  d.resize(d.size() + 4);
  Put32(d, d.size() - 4, v);
}

// A structure's fields read from, or written to, their offsets from `at`.
// Each structure lists its fields once, in a static Fields(self, io) that
// calls io(offset, field) for each; reading and writing both go through it.
class FieldReader {
 public:
  FieldReader(const Bytes& d, uint64_t at) : d_(d), at_(at) {}
  void operator()(uint64_t offset, uint16_t& v) const { v = d_.U16(at_ + offset); }
  void operator()(uint64_t offset, uint32_t& v) const { v = d_.U32(at_ + offset); }
  void operator()(uint64_t offset, int32_t& v) const { v = static_cast<int32_t>(d_.U32(at_ + offset)); }
  template <size_t N>
  void operator()(uint64_t offset, char (&v)[N]) const {
    for (size_t i = 0; i < N; ++i) v[i] = static_cast<char>(d_.U8(at_ + offset + i));
  }

 private:
  const Bytes& d_;
  uint64_t at_;
};

template <typename Buffer>
class FieldWriter {
 public:
  FieldWriter(Buffer& d, uint64_t at) : d_(d), at_(at) {}
  void operator()(uint64_t offset, uint16_t v) const { Put16(d_, at_ + offset, v); }
  void operator()(uint64_t offset, uint32_t v) const { Put32(d_, at_ + offset, v); }
  void operator()(uint64_t offset, int32_t v) const { Put32(d_, at_ + offset, static_cast<uint32_t>(v)); }
  template <size_t N>
  void operator()(uint64_t offset, const char (&v)[N]) const {
    for (size_t i = 0; i < N; ++i) d_[at_ + offset + i] = static_cast<typename Buffer::value_type>(v[i]);
  }

 private:
  Buffer& d_;
  uint64_t at_;
};

// The fields of *s from the `size` bytes at `at`; false, and nothing read,
// when they are not all there.
template <typename S>
bool ParseFields(const Bytes& d, uint64_t at, uint64_t size, S* s) {
  if (!d.Has(at, size)) return false;
  S::Fields(*s, FieldReader(d, at));
  return true;
}
template <typename S, typename Buffer>
void WriteFields(const S& s, Buffer& d, uint64_t at) {
  S::Fields(s, FieldWriter<Buffer>(d, at));
}
// s's kSize bytes after the end of d, what it holds no field for zero.
template <typename S, typename Buffer>
void AppendFields(const S& s, Buffer& d) {
  d.resize(d.size() + S::kSize);
  WriteFields(s, d, d.size() - S::kSize);
}

// n rounded up to a multiple of `to`.
template <typename Number>
Number Align(Number n, Number to) {
  return (n + to - 1) / to * to;
}

}  // namespace pe
