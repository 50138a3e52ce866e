#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "foundation/flat_hash_table.h"

// Entries entered, found, refused twice, left and entered again, through growth and through a
// long churn that leaves many slots behind; pointers and counted IDs alike.
TEST(FlatHashTable, EntersFindsAndLeavesThroughGrowthAndChurn) {
  FlatHashTable<std::uint32_t, int> ids;
  EXPECT_EQ(ids.Find(7), nullptr);
  EXPECT_FALSE(ids.Erase(7));
  for (std::uint32_t id = 1; id <= 1000; ++id)
    ASSERT_TRUE(ids.Insert(id, static_cast<int>(id) * 2));
  EXPECT_FALSE(ids.Insert(500, 0));
  EXPECT_EQ(*ids.Find(500), 1000);
  EXPECT_EQ(ids.Size(), 1000u);
  for (std::uint32_t id = 1; id <= 1000; id += 2) ASSERT_TRUE(ids.Erase(id));
  EXPECT_FALSE(ids.Erase(1));
  EXPECT_EQ(ids.Find(1), nullptr);
  EXPECT_EQ(*ids.Find(2), 4);
  // Each new ID enters as the oldest leaves: the table holds 500 throughout.
  FlatHashTable<std::uint32_t, int> churn;
  for (std::uint32_t id = 1; id <= 200000; ++id) {
    ASSERT_TRUE(churn.Insert(id, 1));
    if (id > 500) ASSERT_TRUE(churn.Erase(id - 500));
  }
  EXPECT_EQ(churn.Size(), 500u);
  EXPECT_NE(churn.Find(200000), nullptr);
  EXPECT_EQ(churn.Find(199500), nullptr);
  std::set<std::uint32_t> seen;
  churn.ForEach([&](std::uint32_t id, int) { seen.insert(id); });
  EXPECT_EQ(seen.size(), 500u);
  EXPECT_EQ(*seen.begin(), 199501u);

  int things[64];
  FlatHashTable<const int*, bool> pointers;
  for (const int& t : things) ASSERT_TRUE(pointers.Insert(&t, true));
  EXPECT_TRUE(pointers.Contains(&things[63]));
  EXPECT_TRUE(pointers.Erase(&things[0]));
  EXPECT_FALSE(pointers.Contains(&things[0]));
  EXPECT_EQ(pointers.Size(), 63u);
}
