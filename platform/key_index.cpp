/*
 * An open-addressing hash table with linear probing over two parallel vectors. A free slot is
 * marked by npos in values_, so npos cannot serve as a stored value. Find and Add both probe
 * through Slot, whose loop ends because Add grows the table before the free slots run out.
 */
#include "platform/key_index.h"

#include <utility>

namespace {

// A power of two at least twice n: the table stays at most half full.
size_t TableSize(size_t n) {
  size_t size = 8;
  while (size < 2 * n + 2) size *= 2;
  return size;
}

// FNV-1a over the key's bytes.
size_t Hash(const std::string& key) {
  size_t h = 2166136261u;
  for (unsigned char c : key) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

TKeyIndex::TKeyIndex(size_t expected) : keys_(TableSize(expected)), values_(keys_.size(), npos) {}

size_t TKeyIndex::Slot(const std::string& key) const {
  const size_t mask = keys_.size() - 1;
  size_t i = Hash(key) & mask;
  while (values_[i] != npos && keys_[i] != key) i = (i + 1) & mask;
  return i;
}

size_t TKeyIndex::Find(const std::string& key) const { return values_[Slot(key)]; }

size_t TKeyIndex::Add(std::string key, size_t value) {
  size_t i = Slot(key);
  if (values_[i] != npos) return values_[i];
  // Counts the key about to go in: 8 slots take 3 keys, and the fourth (2 * 4 + 2 = 10) grows the
  // table first.
  if (2 * (count_ + 1) + 2 > keys_.size()) {
    Grow();
    // The new table has another mask, so the slot found before is stale.
    i = Slot(key);
  }
  keys_[i] = std::move(key);
  values_[i] = value;
  ++count_;
  return value;
}

void TKeyIndex::Grow() {
  TKeyIndex bigger(2 * count_ + 2);
  for (size_t i = 0; i < keys_.size(); ++i)
    if (values_[i] != npos) bigger.Add(std::move(keys_[i]), values_[i]);
  *this = std::move(bigger);
}
