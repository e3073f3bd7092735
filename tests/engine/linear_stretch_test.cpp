// A picture stretched onto the frame by hand must give the pixels of SDL's
// own bilinear stretch, growing or shrinking, from part of a picture and
// onto part of a frame.
#include "engine/render/linear_stretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using engine::PixelRect;

namespace {

constexpr int kPictureW = 61, kPictureH = 47, kFrameW = 130, kFrameH = 90;

// The seed steps through a wrapping 32-bit product, and its high bits are folded into the low
// ones. Equal arguments give equal pixels, so a frame can be built again later just to compare
// with it.
std::vector<uint32_t> Noise(int width, int height, uint32_t seed) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (uint32_t& p : pixels) {
    seed = seed * 1103515245u + 12345u;
    p = seed ^ seed >> 15;
  }
  return pixels;
}

// The surface borrows the vector's memory: freeing it leaves the pixels in place, and the vector
// must not be resized or destroyed before then. The pitch is in bytes, hence w * 4.
SDL_Surface* SurfaceOf(std::vector<uint32_t>& pixels, int w, int h) {
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
}

struct Case {
  const char* what;
  PixelRect from, to;
};

class LinearStretchTest : public ::testing::TestWithParam<Case> {};

TEST_P(LinearStretchTest, GivesThePixelsOfSdlsBilinearStretch) {
  const Case& c = GetParam();
  std::vector<uint32_t> picture = Noise(kPictureW, kPictureH, 7);
  // Both frames begin as the same noise, so the comparison also covers the pixels around the
  // target rect: a write outside it shows up as a difference.
  std::vector<uint32_t> expected = Noise(kFrameW, kFrameH, 99), got = expected;
  SDL_Surface* src = SurfaceOf(picture, kPictureW, kPictureH);
  SDL_Surface* dst = SurfaceOf(expected, kFrameW, kFrameH);
  ASSERT_TRUE(src && dst) << SDL_GetError();
  const SDL_Rect from{c.from.x, c.from.y, c.from.width, c.from.height};
  SDL_Rect to{c.to.x, c.to.y, c.to.width, c.to.height};
  ASSERT_EQ(SDL_SoftStretchLinear(src, &from, dst, &to), 0) << SDL_GetError();
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);

  // Row strides here count pixels, not bytes as in the surfaces above.
  engine::StretchLinear(picture.data(), kPictureW, c.from, got.data(), kFrameW, c.to);
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(got[i], expected[i]) << "pixel " << i << std::hex << ": " << got[i] << " for " << expected[i];
  // Two stretches that both drew nothing would agree, so the frame must also differ from its
  // starting noise. An index in the loop above is y * 130 + x: pixel 653 is (3, 5), the first one
  // the growing case writes.
  EXPECT_NE(expected, Noise(kFrameW, kFrameH, 99)) << "the case draws something";
}

constexpr PixelRect kWhole{0, 0, kPictureW, kPictureH};

// The `what` strings become the test name suffixes, so they have to be unique and made of letters,
// digits or underscores. The first target ends at column 130, the right edge of the frame.
INSTANTIATE_TEST_SUITE_P(Stretches, LinearStretchTest,
                         ::testing::Values(Case{"growing", kWhole, {3, 5, 127, 83}},
                                           Case{"shrinking", kWhole, {0, 0, 29, 23}},
                                           Case{"slightlySmaller", kWhole, {10, 20, 59, 46}},
                                           Case{"slightlyLarger", kWhole, {1, 1, 62, 48}},
                                           Case{"samePixels", kWhole, {4, 4, kPictureW, kPictureH}},
                                           Case{"wideAndFlat", kWhole, {0, 40, 130, 3}},
                                           Case{"partOfThePicture", {13, 7, 22, 30}, {50, 10, 37, 41}},
                                           // Past the last column, SDL weighs its left neighbour by
                                           // nothing: the source rect keeps one on its left.
                                           Case{"oneColumnAndRow", {20, 30, 1, 1}, {5, 6, 9, 7}},
                                           Case{"oneColumn", {20, 3, 1, 40}, {60, 2, 5, 80}}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.what; });

}  // namespace
