/*
 * Checks the seeded generator: equal seeds must give equal sequences, and draws must respect their
 * range, whose upper end is left out for ints and allowed for floats. Seeds are fixed, so a run
 * repeats exactly. The last test compares the engine's shared generator with a separate one given
 * the same seed.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <set>
#include <vector>

#include "engine/engine.h"

namespace {

using engine::Random;

// A mixed run of every kind of draw, to compare generators by.
std::vector<float> Draws(Random& random) {
  std::vector<float> out;
  // Mixing the kinds in one run also shows whether one kind of draw disturbs the next. The ints
  // are small enough to be exact as floats.
  for (int i = 0; i < 50; ++i) {
    out.push_back(static_cast<float>(random.Range(-1000, 1000)));
    out.push_back(random.Range(-5.0f, 5.0f));
    out.push_back(random.Value());
  }
  return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
  Random a(12345), b(12345), other(12346);
  const std::vector<float> first = Draws(a);
  EXPECT_EQ(first, Draws(b));
  EXPECT_NE(first, Draws(other));

  // By now this generator is 150 draws in; seeding must take it back to the start.
  a.Seed(12345);
  EXPECT_EQ(first, Draws(a));
}

TEST(RandomTest, IntRangeExcludesMaxAndReachesBothEnds) {
  struct Case {
    int min, max;
  };
  for (const Case c : {Case{0, 2}, Case{3, 7}, Case{-10, -5}, Case{-3, 3}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.max);
      seen.insert(value);
    }
    // The draws were all in range, so a count equal to the width means each value came up: [3, 7)
    // must give 3, 4, 5 and 6.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
  }
}

TEST(RandomTest, IntRangeAcrossTheWholeIntType) {
  Random random(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // This width is 2^32 - 1, so computing max - min as an int would overflow.
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    negative |= value < 0;
    positive |= value > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, EmptyOrReversedRangeReturnsMin) {
  Random random(1);
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(4, -2), 4);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(random.Range(2.5f, -1.0f), 2.5f);
}

TEST(RandomTest, FloatRangesStayWithinBothEnds) {
  struct Case {
    float min, max;
  };
  for (const Case c : {Case{0.0f, 1.0f}, Case{-7.5f, -7.25f}, Case{0.1f, 0.3f}, Case{-FLT_MAX, FLT_MAX}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    Random random(11);
    // Each starts at the opposite end, so the first draw replaces it. The midpoint below is built
    // from halves because max - min overflows to infinity for the widest case.
    float lowest = c.max, highest = c.min;
    for (int i = 0; i < 2000; ++i) {
      const float value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LE(value, c.max);
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LT(lowest, c.min + (c.max / 2 - c.min / 2));
    EXPECT_GT(highest, c.min + (c.max / 2 - c.min / 2));
  }
}

TEST(RandomTest, ValueStaysInUnitInterval) {
  Random random(5);
  for (int i = 0; i < 2000; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
  }
}

TEST(RandomTest, GetReachesTheEnginesSeededGenerator) {
  engine::Engine::Options options;
  options.seed = 99;
  // Must stay alive while Random::Get() is used below.
  engine::Engine running(std::move(options));
  Random expected(99);
  EXPECT_EQ(Draws(Random::Get()), Draws(expected));
}

}  // namespace
