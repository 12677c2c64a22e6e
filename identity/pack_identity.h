// The identity of the pack this installer carries. The program start sets
// it before the window exists; everything else only reads it. It sits below
// every layer that reads it and depends on nothing.
#pragma once

#include <string>

extern int PackNumber;
extern std::string PackTitle;
extern std::string PackTitleCyr;

// Owns the identity's storage; releases the names when the program ends.
// Comes up after the store and goes down before it.
class PackIdentityModule {
 public:
  PackIdentityModule() = default;
  PackIdentityModule(const PackIdentityModule&) = delete;
  PackIdentityModule& operator=(const PackIdentityModule&) = delete;
  ~PackIdentityModule();
};
