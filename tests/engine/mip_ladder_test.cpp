/*
 * Tests a ladder of ever smaller copies of a picture, and a cache of such ladders. A ladder is
 * built once from its pixels and then asked for the level that suits a drawn size. The cache makes
 * a ladder through a callback when its key is new, and uses the frame numbers passed in to decide
 * which ones to let go, by a pixel budget or by age.
 */
#include "engine/render/mip_ladder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::MipLadder;
using engine::MipLadderCache;

constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0xFFFF0000;

// A width x height picture of red and blue 1-pixel columns.
MipLadder Stripes(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % size_t(width)) % 2 ? kBlue : kRed;
  return MipLadder(std::move(pixels), width, height);
}

TEST(MipLadderTest, EachLevelAveragesTheOneAboveDownToTwoPixels) {
  const MipLadder ladder = Stripes(64, 16);
  EXPECT_EQ(ladder.LevelCount(), 6u) << "64, 32, 16, 8, 4, 2 across";
  // A side that has reached 1 stays there while the other goes on halving, so the last two levels
  // are 4x1 and 2x1. The sum is 1366.
  EXPECT_EQ(ladder.PixelCount(), 64 * 16 + 32 * 8 + 16 * 4 + 8 * 2 + 4 * 1 + 2 * 1);
  const engine::PixelRectView second = ladder.Nearest(32, 8);
  ASSERT_EQ(second.width, 32);
  ASSERT_EQ(second.height, 8);
  // Red and blue columns halve into even purple.
  const uint32_t p = second.pixels[0];
  EXPECT_EQ(p >> 24, 0xFFu);
  // The mean of 255 and 0 is 127.5, so either neighbour will do.
  EXPECT_NEAR(int(p & 0xFF), 128, 1);
  EXPECT_NEAR(int(p >> 16 & 0xFF), 128, 1);
  EXPECT_EQ(ladder.Nearest(64, 16).pixels[1], kBlue) << "the first level is the picture";
}

TEST(MipLadderTest, NearestIsTheSmallestLevelStillCoveringTheSize) {
  const MipLadder ladder = Stripes(64, 64);
  struct Case {
    int width, height, want;
  };
  // Both sides must be covered: 33x10 needs 64 because 32 is too narrow, and 5x40 needs 64 for its
  // height alone. A size beyond the picture, 100x20, gets the full picture, and 1x1 gets the last
  // level, 2.
  for (const Case c : {Case{64, 64, 64}, Case{100, 20, 64}, Case{63, 63, 64}, Case{33, 10, 64},
                       Case{32, 32, 32}, Case{17, 17, 32}, Case{16, 5, 16}, Case{5, 40, 64}, Case{1, 1, 2}}) {
    const engine::PixelRectView level = ladder.Nearest(c.width, c.height);
    EXPECT_EQ(level.width, c.want) << c.width << "x" << c.height;
    EXPECT_EQ(level.height, c.want) << c.width << "x" << c.height;
  }
}

TEST(MipLadderTest, OddSizesAndThinPicturesEndToo) {
  const MipLadder ladder = Stripes(1, 9);
  // Odd sides round up when halved, and the width stays 1. A height of 4 then takes the 5 level,
  // since 3 would fall short.
  EXPECT_EQ(ladder.LevelCount(), 4u) << "9, 5, 3, 2 down";
  EXPECT_EQ(ladder.Nearest(1, 4).height, 5);
}

class MipLadderCacheTest : public ::testing::Test {
 protected:
  // Gets a 16x16 ladder (340 pixels with its halvings) by key, counting makes.
  const MipLadder& Get(uint64_t id, uint64_t version, int64_t frame) {
    // The callback runs only when the cache has no ladder for the key, so made_ counts the misses.
    return cache_.Get({id, version, 0, 0, 16, 16}, frame, [&] {
      ++made_;
      return Stripes(16, 16);
    });
  }
  static constexpr int64_t kLadder = 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2;
  MipLadderCache cache_{3 * kLadder};
  int made_ = 0;
};

TEST_F(MipLadderCacheTest, ALadderIsMadeOnceAndAgainForANewVersion) {
  const MipLadder* first = &Get(1, 1, 0);
  EXPECT_EQ(&Get(1, 1, 1), first);
  EXPECT_EQ(made_, 1);
  Get(1, 2, 2);
  EXPECT_EQ(made_, 2) << "a changed texture";
  // The ladder of the old version isn't replaced at once: both stay, 680 pixels within the budget
  // of 1020.
  EXPECT_EQ(cache_.PixelCount(), 2 * kLadder);
}

TEST_F(MipLadderCacheTest, OverBudgetTheLadderUsedLongestAgoGoesButNoneOfThisFrame) {
  Get(1, 1, 0), Get(2, 1, 1), Get(3, 1, 2);
  Get(1, 1, 3);  // used again: 2 is now the oldest
  // A fourth ladder would bring 1020 pixels to 1360, so number 2, last used in frame 1, goes.
  Get(4, 1, 4);
  EXPECT_EQ(cache_.Count(), 3u);
  EXPECT_LE(cache_.PixelCount(), 3 * kLadder);
  made_ = 0;
  Get(1, 1, 4), Get(3, 1, 4), Get(4, 1, 4);
  EXPECT_EQ(made_, 0) << "the three used last are kept";
  Get(2, 1, 4);
  EXPECT_EQ(made_, 1);
  EXPECT_EQ(cache_.Count(), 4u) << "all four drawn in this frame stay, over budget for it";
  // Now the four ladders of frame 4 are old enough to go: with the new one there are five, and two
  // must leave to get back to 1020.
  Get(5, 1, 5);
  EXPECT_EQ(cache_.Count(), 3u) << "and the next frame brings it back within";
}

TEST_F(MipLadderCacheTest, ALadderNotUsedForAWhileIsDropped) {
  Get(1, 1, 0), Get(2, 1, 10);
  // The limit is inclusive: ladder 1, last used in frame 0, survives at one frame under
  // kUnusedFrames and goes at exactly that age. Ladder 2 is ten frames younger and stays.
  cache_.DropUnused(MipLadderCache::kUnusedFrames - 1);
  EXPECT_EQ(cache_.Count(), 2u);
  cache_.DropUnused(MipLadderCache::kUnusedFrames);
  EXPECT_EQ(cache_.Count(), 1u);
  EXPECT_EQ(cache_.PixelCount(), kLadder);
}

}  // namespace
