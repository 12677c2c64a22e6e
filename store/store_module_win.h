// Lifetime of the global RegStore. The program start creates this after the
// text module and destroys it before, so the store can report misuse.
#pragma once

class StoreModule {
 public:
  StoreModule();
  StoreModule(const StoreModule&) = delete;
  StoreModule& operator=(const StoreModule&) = delete;
  ~StoreModule();
};
