#include "engine/render/damage_tracker.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/texture.h"

using engine::Color;
using engine::DamageTracker;
using engine::PixelRect;
using engine::Vertex;

namespace {

constexpr int kTile = DamageTracker::kTile;
constexpr int kWidth = 8 * kTile, kHeight = 6 * kTile;
constexpr Color kClear{0, 0, 0, 1};
constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};

std::array<Vertex, 4> Corners(float x0, float y0, float x1, float y1, Color c = {1, 1, 1, 1}) {
  return {{{{x0, y0}, c, {0, 0}}, {{x1, y0}, c, {1, 0}}, {{x1, y1}, c, {1, 1}}, {{x0, y1}, c, {0, 1}}}};
}

// A drawing of one quad, with its clip.
struct Drawing {
  std::array<Vertex, 4> corners;
  std::optional<PixelRect> clip;
};

std::vector<PixelRect> ChangedBetween(DamageTracker& tracker, const std::vector<Drawing>& before,
                                      const std::vector<Drawing>& after, Color clearAfter = kClear) {
  tracker.Begin(kWidth, kHeight, kClear);
  for (const Drawing& d : before) tracker.Add(nullptr, d.clip, d.corners, kIndices);
  tracker.Changed();
  tracker.Begin(kWidth, kHeight, clearAfter);
  for (const Drawing& d : after) tracker.Add(nullptr, d.clip, d.corners, kIndices);
  return tracker.Changed();
}

const PixelRect kWhole{0, 0, kWidth, kHeight};

TEST(DamageTrackerTest, ChangedTilesBecomeRectsAroundWhatChanged) {
  const Drawing a{Corners(40, 40, 50, 50), std::nullopt};
  const Drawing moved{Corners(44, 40, 54, 50), std::nullopt};
  const Drawing faded{Corners(40, 40, 50, 50, {1, 1, 1, 0.5f}), std::nullopt};
  const Drawing far{Corners(200, 150, 210, 160), std::nullopt};
  const Drawing hiddenByClip{Corners(40, 40, 50, 50), PixelRect{100, 100, 10, 10}};
  const Drawing movedUnderClip{Corners(44, 40, 54, 50), PixelRect{100, 100, 10, 10}};
  const Drawing big{Corners(0, 0, kWidth, kHeight), std::nullopt};
  const Drawing bigFaded{Corners(0, 0, kWidth, kHeight, {1, 1, 1, 0.5f}), std::nullopt};
  // The quad at (40..50) with its margin covers the tiles from 32 to 64.
  const PixelRect aTile{kTile, kTile, kTile, kTile};
  struct Case {
    const char* what;
    std::vector<Drawing> before, after;
    Color clear;
    std::vector<PixelRect> want;
  } cases[] = {
      {"the same", {a, far}, {a, far}, kClear, {}},
      {"moved within its tiles", {a, far}, {moved, far}, kClear, {aTile}},
      {"faded", {a}, {faded}, kClear, {aTile}},
      {"appeared", {a}, {a, far}, kClear, {{6 * kTile, 4 * kTile, kTile, 2 * kTile}}},
      {"vanished", {a, far}, {a}, kClear, {{6 * kTile, 4 * kTile, kTile, 2 * kTile}}},
      {"drawn in another order", {a, faded}, {faded, a}, kClear, {aTile}},
      {"hidden by its clip", {hiddenByClip}, {movedUnderClip}, kClear, {}},
      {"another clear colour", {a}, {a}, {1, 0, 0, 1}, {kWhole}},
      {"most of the screen", {big}, {bigFaded}, kClear, {kWhole}},
  };
  for (const Case& c : cases) {
    DamageTracker tracker;
    EXPECT_EQ(ChangedBetween(tracker, c.before, c.after, c.clear), c.want) << c.what;
  }
}

TEST(DamageTrackerTest, TilesInAColumnMergeIntoOneRect) {
  DamageTracker tracker;
  const std::vector<PixelRect> changed = ChangedBetween(
      tracker, {}, {{Corners(40, 40, 50, 130), std::nullopt}, {Corners(200, 40, 210, 50), {}}});
  const std::vector<PixelRect> want{{kTile, kTile, kTile, 4 * kTile}, {6 * kTile, kTile, kTile, kTile}};
  EXPECT_EQ(changed, want);
}

TEST(DamageTrackerTest, ADrawingThatChangedIsNeverCutByTheRects) {
  // Tile runs of other widths in the rows the upright bar crosses would cut
  // it in three.
  DamageTracker tracker;
  const std::vector<PixelRect> changed = ChangedBetween(
      tracker, {}, {{Corners(40, 40, 50, 130), std::nullopt}, {Corners(40, 100, 120, 110), std::nullopt}});
  EXPECT_EQ(changed, (std::vector<PixelRect>{{kTile, kTile, 3 * kTile, 4 * kTile}}));
}

TEST(DamageTrackerTest, APictureMovedInABatchChangesOnlyItsOwnTiles) {
  auto batch = [](float x) {
    std::array<Vertex, 8> v;
    const auto a = Corners(40, 40, 50, 50), b = Corners(x, 150, x + 10, 160);
    std::copy(a.begin(), a.end(), v.begin());
    std::copy(b.begin(), b.end(), v.begin() + 4);
    return v;
  };
  constexpr std::array<int, 12> kTwoQuads{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  DamageTracker tracker;
  for (float x : {200.0f, 204.0f}) {
    tracker.Begin(kWidth, kHeight, kClear);
    tracker.Add(nullptr, std::nullopt, batch(x), kTwoQuads);
    if (x == 200) tracker.Changed();
  }
  EXPECT_EQ(tracker.Changed(), (std::vector<PixelRect>{{6 * kTile, 4 * kTile, kTile, 2 * kTile}}));
}

TEST(DamageTrackerTest, FirstFrameForgottenFrameAndNewSizeAreDrawnWhole) {
  DamageTracker tracker;
  tracker.Begin(kWidth, kHeight, kClear);
  EXPECT_EQ(tracker.Changed(), std::vector<PixelRect>{kWhole}) << "first";
  tracker.Begin(kWidth, kHeight, kClear);
  EXPECT_TRUE(tracker.Changed().empty()) << "the same";
  tracker.Forget();
  tracker.Begin(kWidth, kHeight, kClear);
  EXPECT_EQ(tracker.Changed(), std::vector<PixelRect>{kWhole}) << "forgotten";
  tracker.Begin(kWidth / 2, kHeight, kClear);
  EXPECT_EQ(tracker.Changed(), (std::vector<PixelRect>{{0, 0, kWidth / 2, kHeight}})) << "resized";
}

TEST(DamageTrackerTest, UnsettledPixelsAreDrawnAgainOnceWhateverIsAsked) {
  DamageTracker tracker;
  tracker.Begin(kWidth, kHeight, kClear);
  tracker.Changed();
  tracker.Unsettle({70, 10, 4, 4});
  EXPECT_TRUE(tracker.AnyUnsettled());
  tracker.Begin(kWidth, kHeight, kClear);
  EXPECT_EQ(tracker.Changed(), (std::vector<PixelRect>{{2 * kTile, 0, kTile, kTile}}));
  EXPECT_FALSE(tracker.AnyUnsettled());
  tracker.Begin(kWidth, kHeight, kClear);
  EXPECT_TRUE(tracker.Changed().empty());
}

TEST(DamageTrackerTest, ADrawingReportsThePixelsItMayTouchCutToItsClipAndTheScreen) {
  DamageTracker tracker;
  tracker.Begin(kWidth, kHeight, kClear);
  const auto corners = Corners(10.5f, 20, 30, 40.25f);
  const auto offScreen = Corners(-100, -100, -50, -50);
  tracker.Add(nullptr, std::nullopt, corners, kIndices);
  tracker.Add(nullptr, PixelRect{0, 30, 100, 100}, corners, kIndices);
  tracker.Add(nullptr, PixelRect{0, 30, 0, 0}, corners, kIndices);
  tracker.Add(nullptr, std::nullopt, offScreen, kIndices);
  const std::vector<std::optional<PixelRect>> want{PixelRect{6, 16, 28, 29}, PixelRect{6, 30, 28, 15},
                                                   std::nullopt, std::nullopt};
  EXPECT_EQ(tracker.Bounds(), want);
}

}  // namespace
