#include "engine/render/pixel_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0xFFFF0000, kClear = 0x00000000;

std::vector<uint32_t> Scale(const std::vector<uint32_t>& pixels, int w, int h, int tw, int th,
                            bool flipX = false, bool flipY = false) {
  std::vector<uint32_t> out(size_t(tw) * size_t(th));
  engine::ScalePixels({pixels.data(), w, 0, 0, w, h}, out, tw, th, flipX, flipY);
  return out;
}

TEST(PixelScaleTest, HalvingAveragesEachBlockOfFour) {
  // Left half red, right half blue; the middle column of 2x2 blocks mixes.
  std::vector<uint32_t> in = {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue};
  EXPECT_EQ(Scale(in, 4, 2, 2, 1), (std::vector<uint32_t>{kRed, kBlue}));
  const uint32_t mixed = Scale(in, 4, 2, 1, 1)[0];
  EXPECT_EQ(mixed >> 24, 0xFFu);
  EXPECT_NEAR(int(mixed & 0xFF), 128, 1);
  EXPECT_NEAR(int(mixed >> 16 & 0xFF), 128, 1);
}

TEST(PixelScaleTest, AClearNeighbourThinsAlphaButKeepsTheColour) {
  // Averaging red with clear black must not darken the red.
  const uint32_t p = Scale({kRed, kClear}, 2, 1, 1, 1)[0];
  EXPECT_NEAR(int(p >> 24), 128, 1);
  EXPECT_EQ(p & 0xFFFFFF, 0x0000FFu);
}

TEST(PixelScaleTest, MirrorsAndGrowsWithinTheRect) {
  std::vector<uint32_t> in = {kRed, kBlue};
  EXPECT_EQ(Scale(in, 2, 1, 2, 1, true), (std::vector<uint32_t>{kBlue, kRed}));
  EXPECT_EQ(Scale({kRed, kBlue}, 1, 2, 1, 2, false, true), (std::vector<uint32_t>{kBlue, kRed}));
  const auto grown = Scale(in, 2, 1, 4, 1);
  EXPECT_EQ(grown.front(), kRed);
  EXPECT_EQ(grown.back(), kBlue);

  // A rect inside a larger picture reads only its own pixels.
  std::vector<uint32_t> picture = {kBlue, kRed, kRed, kBlue};
  std::vector<uint32_t> out(1);
  engine::ScalePixels({picture.data(), 4, 1, 0, 2, 1}, out, 1, 1, false, false);
  EXPECT_EQ(out[0], kRed);
}

}  // namespace
