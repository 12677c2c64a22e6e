// The certificate table an Authenticode signature lives in: where the
// security entry of the data directory points (a file offset, not an
// address), after everything the loader maps, the file's last bytes. Read
// for its bounds and structure only; whether the signature matches the
// file and whom it names is for the system (WinVerifyTrust) or
// `osslsigncode verify` to say. Portable, written for hostile input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/pe/pe_data_file.h"

struct SignatureTable {
  enum class State {
    kUnreadable,  // no PE headers to find it by
    kUnsigned,    // no table
    kSigned,      // a sound table of `entries` signatures
    kDamaged,     // `fault` says how
  };
  State state = State::kUnreadable;
  uint32_t entries = 0;
  std::string fault;
};

SignatureTable ReadSignatureTable(const uint8_t* data, size_t size);
// The same for a file as pe::Bytes::Mapped gives it.
SignatureTable ReadSignatureTable(const pe::Bytes& mapped);
