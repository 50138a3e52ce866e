#include "platform/gdi/internal/advance_cache.h"

#include <gtest/gtest.h>

#include <string>

// Within a set the text used longest ago makes room, and a text asked for again counts as used.
TEST(AdvanceCache, AFullSetLetsItsLeastRecentlyUsedTextGo) {
  AdvanceCache cache(AdvanceCache::kWays);  // one set
  ASSERT_EQ(cache.Capacity(), AdvanceCache::kWays);
  for (int i = 0; i < 8; ++i) cache.Insert(1, "t" + std::to_string(i), i);
  ASSERT_NE(cache.Find(1, "t0"), nullptr);  // t1 is now the one used longest ago
  cache.Insert(1, "new", 100);
  EXPECT_EQ(cache.Find(1, "t1"), nullptr);
  for (const char* kept : {"t0", "t2", "t7", "new"}) EXPECT_NE(cache.Find(1, kept), nullptr) << kept;
  EXPECT_EQ(*cache.Find(1, "new"), 100);
  EXPECT_EQ(cache.size(), 8u);
}

// Texts are kept by face and text, long texts too, each with its own advance.
TEST(AdvanceCache, KeepsEachFaceAndTextApart) {
  AdvanceCache cache(1024);
  const std::string longText(300, 'w');
  cache.Insert(1, "word ", 10);
  cache.Insert(2, "word ", 20);
  cache.Insert(1, longText, 30);
  EXPECT_EQ(*cache.Find(1, "word "), 10);
  EXPECT_EQ(*cache.Find(2, "word "), 20);
  EXPECT_EQ(*cache.Find(1, longText), 30);
  EXPECT_EQ(cache.Find(1, "word"), nullptr);
  EXPECT_EQ(cache.Find(3, "word "), nullptr);
  EXPECT_EQ(cache.Find(2, longText), nullptr);
}

// Many more texts than the cache holds pass through: it fills up and then stays full, each new
// text taking one old one's place; a text in constant use and the newest texts stay.
TEST(AdvanceCache, EvictsOneTextAtATimeAndKeepsWhatIsInUse) {
  AdvanceCache cache(4096);
  cache.Insert(7, "often", 1);
  size_t previous = 0;
  for (int i = 0; i < 40000; ++i) {
    cache.Insert(7, "w" + std::to_string(i), i);
    ASSERT_GE(cache.size(), previous);
    ASSERT_LE(cache.size(), cache.Capacity());
    previous = cache.size();
    if (i % 100 == 0) {
      ASSERT_NE(cache.Find(7, "often"), nullptr) << i;
    }
  }
  EXPECT_GT(cache.size(), cache.Capacity() * 9 / 10);
  EXPECT_EQ(*cache.Find(7, "w39999"), 39999);
  int gone = 0;
  for (int i = 0; i < 1000; ++i) gone += cache.Find(7, "w" + std::to_string(i)) == nullptr;
  EXPECT_EQ(gone, 1000);
}
