// Lifetime of the global RegStore. The program start creates this after the
// text module and destroys it before, so the store can report misuse.
#pragma once

class TErrorSink;

class StoreModule {
 public:
  // The store reports through errors, which outlives it.
  explicit StoreModule(TErrorSink& errors);
  StoreModule(const StoreModule&) = delete;
  StoreModule& operator=(const StoreModule&) = delete;
  ~StoreModule();
};
