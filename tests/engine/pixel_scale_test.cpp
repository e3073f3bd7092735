/*
 * Checks the pixel scaler in two ways. Small hand-made pictures pin down averaging, alpha,
 * mirroring, growing and sub-rects with results that can be worked out by hand. Then a generated
 * figure is shrunk at several sizes, and the pixels are compared with a slow reference average
 * computed here straight from the source picture, without the scaler. Both kinds share a helper
 * that scales a whole picture into a buffer of the target size.
 */
#include "engine/render/pixel_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pixels are packed with red in the lowest byte, then green, blue and alpha, so 0xFF0000FF is
// opaque red and kClear is black with no alpha.
constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0xFFFF0000, kClear = 0x00000000;

// Scales the whole picture: the source is described by its pixels, the row length, then the rect's
// x, y, width and height. The output must be allocated first, as the scaler fills a buffer it is
// given.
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
  // Four red and four blue pixels average to 255 * 4 / 8 = 127.5 per channel, so either rounding
  // is accepted.
  const uint32_t mixed = Scale(in, 4, 2, 1, 1)[0];
  EXPECT_EQ(mixed >> 24, 0xFFu);
  EXPECT_NEAR(int(mixed & 0xFF), 128, 1);
  EXPECT_NEAR(int(mixed >> 16 & 0xFF), 128, 1);
}

TEST(PixelScaleTest, AClearNeighbourThinsAlphaButKeepsTheColour) {
  // Averaging red with clear black must not darken the red.
  const uint32_t p = Scale({kRed, kClear}, 2, 1, 1, 1)[0];
  // Alpha is the plain average, 127.5, while colour is weighted by alpha: the clear pixel has
  // weight 0 and red stays 255.
  EXPECT_NEAR(int(p >> 24), 128, 1);
  EXPECT_EQ(p & 0xFFFFFF, 0x0000FFu);
}

TEST(PixelScaleTest, MirrorsAndGrowsWithinTheRect) {
  std::vector<uint32_t> in = {kRed, kBlue};
  EXPECT_EQ(Scale(in, 2, 1, 2, 1, true), (std::vector<uint32_t>{kBlue, kRed}));
  EXPECT_EQ(Scale({kRed, kBlue}, 1, 2, 1, 2, false, true), (std::vector<uint32_t>{kBlue, kRed}));
  // The ends are compared but not the middle, which may blend the two colours.
  const auto grown = Scale(in, 2, 1, 4, 1);
  EXPECT_EQ(grown.front(), kRed);
  EXPECT_EQ(grown.back(), kBlue);

  // A rect inside a larger picture reads only its own pixels.
  std::vector<uint32_t> picture = {kBlue, kRed, kRed, kBlue};
  std::vector<uint32_t> out(1);
  // The rect starts at column 1 of a row of 4 and is 2 wide, so it holds the two reds; a blue
  // leaking in from either side would break the exact match.
  engine::ScalePixels({picture.data(), 4, 1, 0, 2, 1}, out, 1, 1, false, false);
  EXPECT_EQ(out[0], kRed);
}

// The average over a target pixel's footprint, summed pixel by pixel.
uint32_t FootprintAverage(const std::vector<uint32_t>& in, int w, int h, int tw, int th, int tx, int ty) {
  // The source span under one target pixel. Shrinking 40 columns to 29, target column 1 covers
  // 1.379 to 2.759.
  const double x0 = double(tx) * w / tw, x1 = double(tx + 1) * w / tw;
  const double y0 = double(ty) * h / th, y1 = double(ty + 1) * h / th;
  double r = 0, g = 0, b = 0, a = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The overlap of a source pixel with the footprint, zero when they do not meet. In that
      // example column 1 counts for 0.621 and column 2 for 0.759.
      const double cover = std::max(0.0, std::min(x1, x + 1.0) - std::max(x0, double(x))) *
                           std::max(0.0, std::min(y1, y + 1.0) - std::max(y0, double(y)));
      const uint32_t p = in[size_t(y) * size_t(w) + size_t(x)];
      const double alpha = double(p >> 24) * cover;
      r += (p & 0xFF) * alpha, g += (p >> 8 & 0xFF) * alpha, b += (p >> 16 & 0xFF) * alpha, a += alpha;
    }
  // With no alpha at all there is no colour to average, and dividing by it would give NaN.
  if (a <= 0) return 0;
  auto byte = [](double v) { return uint32_t(std::lround(v)); };
  // Colour is divided by the summed alpha but alpha by the footprint's area, so clear pixels thin
  // the result without darkening it.
  return byte(r / a) | byte(g / a) << 8 | byte(b / a) << 16 | byte(a / ((x1 - x0) * (y1 - y0))) << 24;
}

struct ShrinkCase {
  int width, height, targetWidth, targetHeight;
  bool flipX, flipY;
};

class FigureInClearMarginTest : public ::testing::TestWithParam<ShrinkCase> {};

// A figure with soft edges in a wide clear margin, as a sprite's picture is:
// every shrunk pixel is the average over its footprint, in the margin too.
TEST_P(FigureInClearMarginTest, ShrinksToTheFootprintAverages) {
  const ShrinkCase c = GetParam();
  std::vector<uint32_t> in(size_t(c.width) * size_t(c.height), kClear);
  // At 40x90 the figure fills rows 30 to 59 and columns 11 to 19.
  for (int y = c.height / 3; y < c.height * 2 / 3; ++y)
    for (int x = c.width / 4 + 1; x < c.width / 2; ++x) {
      // Half-transparent diagonals among opaque pixels make a missing alpha weighting show up
      // inside the figure too.
      const uint32_t alpha = (x + y) % 3 == 0 ? 0x80 : 0xFF;
      in[size_t(y) * size_t(c.width) + size_t(x)] =
          alpha << 24 | uint32_t(x * 9 & 0xFF) << 8 | uint32_t(y * 5);
    }
  const auto out = Scale(in, c.width, c.height, c.targetWidth, c.targetHeight, c.flipX, c.flipY);
  for (int ty = 0; ty < c.targetHeight; ++ty)
    for (int tx = 0; tx < c.targetWidth; ++tx) {
      // Flipping mirrors the result, so at 20 columns target column 0 is compared with the
      // unflipped column 19.
      const int sx = c.flipX ? c.targetWidth - 1 - tx : tx, sy = c.flipY ? c.targetHeight - 1 - ty : ty;
      const uint32_t want = FootprintAverage(in, c.width, c.height, c.targetWidth, c.targetHeight, sx, sy);
      const uint32_t got = out[size_t(ty) * size_t(c.targetWidth) + size_t(tx)];
      for (int shift = 0; shift < 32; shift += 8)
        ASSERT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), 1)
            << "pixel (" << tx << "," << ty << ") 0x" << std::hex << got << ", want 0x" << want;
    }
}

// 40x90 to 20x45 is an exact halving; the other ratios are fractional, so footprint edges cut
// through source pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, FigureInClearMarginTest,
                         ::testing::Values(ShrinkCase{40, 90, 29, 71, false, false},
                                           ShrinkCase{40, 90, 20, 45, true, false},
                                           ShrinkCase{37, 61, 23, 50, false, true},
                                           ShrinkCase{24, 30, 7, 11, true, true}));

}  // namespace
