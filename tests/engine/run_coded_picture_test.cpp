// A kept tinted picture blitted by hand must give the pixels SDL's own
// modulated blend gives, whether its tint was kept with it or is applied on
// the way; an untinted one those of SDL's run-length coded blit.
#include "engine/render/run_coded_picture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using engine::PixelRect;
using engine::RunCodedPicture;

namespace {

// The frame is larger than the picture, so a picture at (5, 7) fits whole, ending at (45, 31),
// while one at (40, 30) runs over both far edges.
constexpr int kW = 40, kH = 24, kFrameW = 64, kFrameH = 48;

// Clear, opaque and partly clear pixels in runs of every length, as the
// edges of sprites have, in the frame's layout (0xAARRGGBB).
std::vector<uint32_t> Picture() {
  std::vector<uint32_t> pixels(size_t(kW) * kH);
  uint32_t seed = 12345;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Unsigned arithmetic wraps around, so the sequence is well defined and gives the same pixels
    // on every call.
    seed = seed * 1103515245u + 12345u;
    const uint32_t rgb = seed >> 8 & 0xFFFFFFu;
    const int x = int(i % kW);
    // Columns 0 to 5 are clear, 6 to 19 opaque and 20 to 29 of varying alpha. From column 30 on,
    // each clear pixel is followed by two opaque ones: 30 is clear, 31 and 32 are opaque, 33 is
    // clear again.
    const uint32_t alpha = x < 6 ? 0 : x < 20 ? 255 : x < 30 ? (seed >> 3) & 0xFF : (x % 3 ? 255 : 0);
    pixels[i] = alpha << 24 | rgb;
  }
  return pixels;
}

// Gives the same pixels for the same argument, which lets the tests build it again to see whether
// anything was drawn. When not opaque, alpha climbs by 7 per pixel and wraps, so pixel 37 gets 259
// % 256 = 3, and any 256 pixels in a row hold every level.
std::vector<uint32_t> Backdrop(bool opaque) {
  std::vector<uint32_t> pixels(size_t(kFrameW) * kFrameH);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] =
        (opaque ? 0xFF000000u : uint32_t(i * 7 % 256) << 24) | uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
  return pixels;
}

// The surface uses the vector's memory without copying it, so a blit into the surface changes the
// vector. The vector must not be resized or destroyed while the surface exists, and freeing the
// surface leaves the pixels in place.
SDL_Surface* SurfaceOf(std::vector<uint32_t>& pixels, int w, int h) {
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
}

// One tint and placement. The position is the picture's top left corner in the frame and may be
// negative; the clip is in frame coordinates too. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct Case {
  const char* what;
  uint8_t r, g, b, a;
  int x, y;
  PixelRect clip;
  bool opaqueBackdrop;
};

class RunCodedPictureTest : public ::testing::TestWithParam<Case> {};

TEST_P(RunCodedPictureTest, BlitsThePixelsOfSdlsModulatedBlend) {
  const Case& c = GetParam();
  std::vector<uint32_t> picture = Picture();
  // All three start from the same backdrop, so any later difference comes from the blits.
  std::vector<uint32_t> expected = Backdrop(c.opaqueBackdrop), kept = expected, live = expected;

  SDL_Surface* src = SurfaceOf(picture, kW, kH);
  SDL_Surface* dst = SurfaceOf(expected, kFrameW, kFrameH);
  ASSERT_TRUE(src && dst) << SDL_GetError();
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceColorMod(src, c.r, c.g, c.b);
  SDL_SetSurfaceAlphaMod(src, c.a);
  const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
  SDL_SetClipRect(dst, &clip);
  // SDL takes only the position from this rectangle and writes the clipped area back into it, so
  // it cannot be const.
  SDL_Rect at{c.x, c.y, kW, kH};
  ASSERT_EQ(SDL_BlitSurface(src, nullptr, dst, &at), 0) << SDL_GetError();
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);

  // The row length is given in pixels here, 64, where the SDL surface over the same layout was
  // given 256 bytes.
  RunCodedPicture::Tinted(picture, kW, kH, c.r, c.g, c.b, c.a)
      .BlitOnto(kept.data(), kFrameW, c.x, c.y, c.clip);
  RunCodedPicture::Untinted(picture, kW, kH)
      .BlitTintedOnto(live.data(), kFrameW, c.x, c.y, c.clip, c.r, c.g, c.b, c.a);
  int wrong = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    // The counter moves only on a mismatch, because && stops early otherwise. Both comparisons
    // share it, so at most three pixels are printed while the total stays complete.
    if (kept[i] != expected[i] && wrong++ < 3)
      ADD_FAILURE() << "kept tint, pixel " << i << ": " << std::hex << kept[i] << " for " << expected[i];
    if (live[i] != expected[i] && wrong++ < 3)
      ADD_FAILURE() << "tinted on the way, pixel " << i << ": " << std::hex << live[i] << " for "
                    << expected[i];
  }
  EXPECT_EQ(wrong, 0);
  // If the blit left the backdrop unchanged, all the buffers would agree without proving anything.
  EXPECT_NE(expected, Backdrop(c.opaqueBackdrop)) << "the case draws something";
}

constexpr PixelRect kWholeFrame{0, 0, kFrameW, kFrameH};

// The off-frame cases leave part of the picture visible: at (-9, -5) its last 31 columns and 19
// rows, at (40, 30) its first 24 columns and 18 rows. In the clipped case, frame columns 11 to 27
// show picture columns 8 to 24.
INSTANTIATE_TEST_SUITE_P(
    Tints, RunCodedPictureTest,
    ::testing::Values(Case{"colour", 255, 128, 40, 255, 5, 7, kWholeFrame, true},
                      Case{"fading", 255, 255, 255, 100, 5, 7, kWholeFrame, true},
                      Case{"colourAndFade", 200, 30, 250, 180, 5, 7, kWholeFrame, false},
                      Case{"black", 0, 0, 0, 255, 5, 7, kWholeFrame, false},
                      Case{"almostClear", 90, 255, 10, 1, 5, 7, kWholeFrame, true},
                      Case{"pastTheTopLeft", 255, 128, 40, 200, -9, -5, kWholeFrame, false},
                      Case{"pastTheBottomRight", 255, 128, 40, 200, 40, 30, kWholeFrame, true},
                      Case{"cutByAClip", 120, 220, 80, 230, 3, 4, PixelRect{11, 9, 17, 8}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.what; });

}  // namespace

namespace {

constexpr int kOddW = 37, kOddH = 24;

// Every alpha level, in see-through runs of many lengths broken by clear and
// opaque pixels, on an odd width.
std::vector<uint32_t> EveryAlphaPicture() {
  std::vector<uint32_t> pixels(size_t(kOddW) * kOddH);
  for (int y = 0; y < kOddH; ++y)
    for (int x = 0; x < kOddW; ++x) {
      const uint32_t rgb = uint32_t(x * 2654435761u + y * 40503u) >> 8 & 0xFFFFFFu;
      // Columns 11 to 30 count alpha upwards, 20 levels per row, so 24 rows give 480 steps and
      // pass through all 256 levels. The count wraps in the middle of row 12: column 26 gets 255
      // and column 27 gets 0, which also breaks that run.
      const uint32_t alpha = x < 4    ? 0
                             : x < 11 ? 255
                             : x < 31 ? uint32_t(y * 20 + x - 11) % 256
                                      : (x % 3 ? 255 : 0);
      pixels[size_t(y) * kOddW + size_t(x)] = alpha << 24 | rgb;
    }
  return pixels;
}

struct PlainCase {
  const char* what;
  int x, y;
  PixelRect clip;
  bool opaqueBackdrop;
};

class RunCodedPlainTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(RunCodedPlainTest, BlitsThePixelsOfSdlsRunLengthCodedBlit) {
  const PlainCase& c = GetParam();
  const std::vector<uint32_t> picture = EveryAlphaPicture();
  std::vector<uint32_t> expected = Backdrop(c.opaqueBackdrop), got = expected;

  // SDL owns these pixels and chooses the pitch, which may exceed the 148 bytes of a row, so the
  // picture is copied in row by row.
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kOddW, kOddH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SurfaceOf(expected, kFrameW, kFrameH);
  ASSERT_TRUE(src && dst) << SDL_GetError();
  for (int y = 0; y < kOddH; ++y)
    std::memcpy(static_cast<uint8_t*>(src->pixels) + size_t(y) * size_t(src->pitch),
                &picture[size_t(y) * kOddW], kOddW * 4);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  // This only requests the coding; SDL encodes the surface when it is blitted, so the request has
  // to come first.
  SDL_SetSurfaceRLE(src, 1);
  const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
  SDL_SetClipRect(dst, &clip);
  SDL_Rect at{c.x, c.y, kOddW, kOddH};
  ASSERT_EQ(SDL_BlitSurface(src, nullptr, dst, &at), 0) << SDL_GetError();
  // The flag shows that the coding really took place. Without it the expected pixels would come
  // from SDL's ordinary blend, and the comparison would be with the wrong blit. It has to be read
  // before the surface is freed.
  EXPECT_TRUE(src->flags & SDL_RLEACCEL) << "SDL blitted it run-length coded";
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);

  RunCodedPicture::Untinted(picture, kOddW, kOddH).BlitUntintedOnto(got.data(), kFrameW, c.x, c.y, c.clip);
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(got[i], expected[i]) << "pixel " << i << std::hex << ": " << got[i] << " for " << expected[i];
  EXPECT_NE(expected, Backdrop(c.opaqueBackdrop)) << "the case draws something";
}

// The single-column case shows picture column 20, which lies inside the see-through columns, so
// each row blends one pixel with both neighbours cut away.
INSTANTIATE_TEST_SUITE_P(Plain, RunCodedPlainTest,
                         ::testing::Values(PlainCase{"inside", 5, 7, kWholeFrame, true},
                                           PlainCase{"overSeeThrough", 5, 7, kWholeFrame, false},
                                           PlainCase{"pastTheTopLeft", -9, -5, kWholeFrame, false},
                                           PlainCase{"pastTheBottomRight", 40, 30, kWholeFrame, true},
                                           // Its edges cut the see-through runs one, two and three
                                           // pixels past a group of four.
                                           PlainCase{"runsCrossingTheClip", 3, 4, PixelRect{17, 9, 18, 8},
                                                     false},
                                           PlainCase{"oneColumn", 0, 0, PixelRect{20, 0, 1, kFrameH}, true}),
                         [](const ::testing::TestParamInfo<PlainCase>& info) { return info.param.what; });

}  // namespace

namespace {

// One colour and area to fill. The rectangle is in frame coordinates.
struct FillCase {
  const char* what;
  uint8_t r, g, b, a;
  PixelRect rect;
  bool opaqueBackdrop;
};

class BlendFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(BlendFillTest, BlendsThePixelsOfSdlsBlendedFill) {
  const FillCase& c = GetParam();
  std::vector<uint32_t> expected = Backdrop(c.opaqueBackdrop), got = expected;
  SDL_Surface* dst = SurfaceOf(expected, kFrameW, kFrameH);
  // The renderer draws straight into the expected pixels through the surface. If the surface could
  // not be made, the renderer stays null and the one assertion below covers both failures.
  SDL_Renderer* renderer = dst ? SDL_CreateSoftwareRenderer(dst) : nullptr;
  ASSERT_TRUE(renderer) << SDL_GetError();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  const SDL_Rect rect{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
  SDL_RenderFillRect(renderer, &rect);
  // The renderer may queue its drawing, so the fill has to be flushed before the pixels are
  // compared. The renderer is then destroyed before the surface it draws on.
  SDL_RenderFlush(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(dst);

  // No clip or frame height is passed, so the rectangles in the cases stay within the 64 by 48
  // frame.
  engine::BlendFill(got.data(), kFrameW, c.rect, c.r, c.g, c.b, c.a);
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(got[i], expected[i]) << "pixel " << i << std::hex << ": " << got[i] << " for " << expected[i];
  EXPECT_NE(expected, Backdrop(c.opaqueBackdrop)) << "the case draws something";
}

// The areas include the whole frame, a strip one pixel wide, and a rectangle that ends exactly at
// the frame's far corner: 20 + 44 = 64 and 20 + 28 = 48.
INSTANTIATE_TEST_SUITE_P(Fills, BlendFillTest,
                         ::testing::Values(FillCase{"half", 255, 128, 40, 128, {3, 5, 30, 20}, true},
                                           FillCase{"faint", 10, 200, 90, 3, {0, 0, kFrameW, kFrameH}, false},
                                           FillCase{"nearlyOpaque", 0, 0, 0, 254, {10, 1, 1, 40}, false},
                                           FillCase{"white", 255, 255, 255, 77, {20, 20, 44, 28}, true}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.what; });

}  // namespace
