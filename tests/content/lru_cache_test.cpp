/*
 * Fills a cache to its capacity and checks which entry the next Put() drops. Both Get() and Put()
 * make a key the most recent, so the victim depends on the order of the calls.
 */
#include "content/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Path(int i) { return "Prefab/Hero/" + std::to_string(i) + ".prefab"; }

// 25 paths, the first put first; values are i + 1000, never the default 0.
class LruCacheTest : public ::testing::Test {
 protected:
  LruCacheTest() {
    for (int i = 1; i <= 25; ++i) cache_.Put(Path(i), i + 1000);
  }
  LruCache<std::string, int> cache_{25};
};

TEST_F(LruCacheTest, AFullCacheEvictsTheLeastRecentlyUsedNotTheOneJustRead) {
  EXPECT_EQ(cache_.Get(Path(1)), 1001);
  // Reading path 1 made path 2 the oldest, so the 26th key pushes out 2, and reading 2 gives the
  // default 0.
  cache_.Put(Path(26), 1026);
  EXPECT_EQ(cache_.Get(Path(2)), 0);
  EXPECT_EQ(cache_.Get(Path(1)), 1001);
  EXPECT_EQ(cache_.Get(Path(26)), 1026);
  for (int i = 3; i <= 25; ++i) EXPECT_EQ(cache_.Get(Path(i)), i + 1000) << i;
}

TEST_F(LruCacheTest, PuttingAKeyAgainReplacesItsValueAndEvictsNothing) {
  cache_.Put(Path(1), 7);
  EXPECT_EQ(cache_.Get(Path(1)), 7);
  for (int i = 2; i <= 25; ++i) EXPECT_EQ(cache_.Get(Path(i)), i + 1000) << i;
}

TEST_F(LruCacheTest, ReplacingAKeyMakesItTheMostRecent) {
  cache_.Put(Path(1), 7);
  cache_.Put(Path(26), 1026);
  EXPECT_EQ(cache_.Get(Path(1)), 7);
  EXPECT_EQ(cache_.Get(Path(2)), 0);
}

TEST(LruCacheAlone, AnAbsentKeyGivesTheDefaultAndEvictionFreesTheValue) {
  LruCache<int, std::shared_ptr<int>> cache(1);
  EXPECT_EQ(cache.Get(1), nullptr);
  auto first = std::make_shared<int>(1);
  cache.Put(1, first);
  cache.Put(2, std::make_shared<int>(2));
  EXPECT_EQ(cache.Get(1), nullptr);
  // Only the local pointer is left: the cache dropped its copy when key 2 took its one place.
  EXPECT_EQ(first.use_count(), 1);
  EXPECT_EQ(*cache.Get(2), 2);
}

}  // namespace
