// The key index: a value per key, the first one kept, found again after the
// table has grown past the room it was made with.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_index.h"

namespace {

TEST(KeyIndex, KeepsTheFirstValueOfEachKey) {
  TKeyIndex index(4);
  EXPECT_EQ(index.Find("a"), TKeyIndex::npos);
  EXPECT_EQ(index.Add("a", 0), 0u);
  EXPECT_EQ(index.Add("b", 1), 1u);
  EXPECT_EQ(index.Add("a", 2), 0u);
  EXPECT_EQ(index.Add("", 3), 3u);
  EXPECT_EQ(index.Find("a"), 0u);
  EXPECT_EQ(index.Find("b"), 1u);
  EXPECT_EQ(index.Find(""), 3u);
  EXPECT_EQ(index.Find("A"), TKeyIndex::npos);
  EXPECT_EQ(index.Find("ab"), TKeyIndex::npos);
}

TEST(KeyIndex, GrowsPastItsRoom) {
  TKeyIndex index(0);
  for (size_t i = 0; i < 5000; ++i) ASSERT_EQ(index.Add("key" + std::to_string(i), i), i);
  for (size_t i = 0; i < 5000; ++i) {
    ASSERT_EQ(index.Find("key" + std::to_string(i)), i);
    ASSERT_EQ(index.Add("key" + std::to_string(i), i + 1), i);
  }
  EXPECT_EQ(index.Find("key5000"), TKeyIndex::npos);
}

}  // namespace
