/*
 * Draws small scenes and reads pixels back, first with the renderer alone on an offscreen surface,
 * then through the engine's canvas, and last through a real window on SDL's dummy driver. A frame
 * is bracketed by BeginFrame and EndFrame, and pixels and counters are read after it ends. The
 * counters for uploads, scaled copies and drawn frames show work that the picture itself cannot,
 * such as a copy being reused or a hidden drawing being skipped. The window tests push SDL events,
 * pump them into the engine and check its input state.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/platform/window.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine_fixture.h"

using engine::Color;
using engine::PixelRect;
using engine::SdlRenderer;
using engine::Texture;

namespace {

// Same packing as a texture's pixels, red lowest and alpha highest. Each value must lie in 0 to
// 255, or it spills into the next channel.
uint32_t Rgba(int r, int g, int b, int a = 255) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         static_cast<uint32_t>(a) << 24;
}

::testing::AssertionResult ColourNear(uint32_t got, uint32_t want, int tolerance) {
  // Channels are compared one by one, since a difference of 1 in alpha would be a huge one between
  // the packed numbers.
  for (int shift = 0; shift < 32; shift += 8) {
    int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
    if (std::abs(g - w) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want << " (±"
                                           << std::dec << tolerance << " per channel)";
  }
  return ::testing::AssertionSuccess();
}

// An axis-aligned quad in pixels from the top left, the whole texture on it.
struct Quad {
  // Two triangles sharing the diagonal from the top left to the bottom right corner.
  static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
  std::array<engine::Vertex, 4> vertices;

  Quad(float x0, float y0, float x1, float y1, Color color)
      : vertices{{{{x0, y0}, color, {0, 0}},
                  {{x1, y0}, color, {1, 0}},
                  {{x1, y1}, color, {1, 1}},
                  {{x0, y1}, color, {0, 1}}}} {}
  void Draw(engine::Renderer& r, const Texture* texture = nullptr) const {
    r.DrawTriangles(texture, vertices, kIndices);
  }
};

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() { engine::Log::SetEchoToStderr(false); }
  ~RenderTest() override { engine::Log::SetEchoToStderr(true); }

  std::string TempPath(const std::string& name) const {
    return (std::filesystem::path(::testing::TempDir()) / name).string();
  }

  // Every pixel: `inside` within the rect [x0, x1) x [y0, y1), `outside` elsewhere.
  void ExpectFilled(int x0, int y0, int x1, int y1, uint32_t inside, uint32_t outside) const {
    // Counts all wrong pixels but prints just the first five, so a wholly wrong picture does not
    // flood the output.
    int wrong = 0;
    for (int y = 0; y < r_->Height(); ++y)
      for (int x = 0; x < r_->Width(); ++x) {
        uint32_t want = x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside;
        if (r_->PixelAt(x, y) != want && wrong++ < 5)
          ADD_FAILURE() << "pixel (" << x << "," << y << ") is 0x" << std::hex << r_->PixelAt(x, y)
                        << ", want 0x" << want;
      }
    EXPECT_EQ(wrong, 0);
  }

  // Fresh for each test, so its upload, copy and frame counts start from nothing.
  std::unique_ptr<SdlRenderer> r_ = SdlRenderer::Offscreen(32, 24);
};

TEST_F(RenderTest, OffscreenReportsItsSize) {
  ASSERT_TRUE(r_);
  EXPECT_EQ(r_->Width(), 32);
  EXPECT_EQ(r_->Height(), 24);
}

TEST_F(RenderTest, PlainTrianglePairFillsExactlyItsPixels) {
  r_->BeginFrame(kBlack);
  // Spans 8x4 pixels. The comparison is exact, so neither soft edges nor a row or column too many
  // would pass.
  Quad(4, 6, 12, 10, kRed).Draw(*r_);
  r_->EndFrame();
  ExpectFilled(4, 6, 12, 10, Rgba(255, 0, 0), Rgba(0, 0, 0));
}

TEST_F(RenderTest, TexturedQuadMultipliesTexelsByVertexColourWithTheTopRowAtVZero) {
  Texture t(2, 2);
  t.At(0, 0) = t.At(1, 0) = Rgba(200, 100, 40);  // top row
  t.At(0, 1) = t.At(1, 1) = Rgba(20, 60, 240);
  r_->BeginFrame(kBlack);
  // Texels times colour: the top row gives 200 * 0.5 = 100, 100 * 1 = 100 and 40 * 0.25 = 10; the
  // bottom row gives 10, 60 and 60.
  Quad(8, 8, 10, 10, {0.5f, 1, 0.25f, 1}).Draw(*r_, &t);
  r_->EndFrame();
  for (int x : {8, 9}) {
    EXPECT_TRUE(ColourNear(r_->PixelAt(x, 8), Rgba(100, 100, 10), 1)) << "top row, x " << x;
    EXPECT_TRUE(ColourNear(r_->PixelAt(x, 9), Rgba(10, 60, 60), 1)) << "bottom row, x " << x;
  }
}

TEST_F(RenderTest, AlphaBlendsOverTheBackground) {
  struct Case {
    const char* what;
    uint32_t texel;  // 0: no texture
    Color color;
  };
  // A quarter of red over blue, however the alpha is made up.
  const Case cases[] = {
      {"plain colour", 0, {1, 0, 0, 0.25f}},
      {"texture alpha", Rgba(255, 0, 0, 64), {1, 1, 1, 1}},
      {"texture alpha times vertex alpha", Rgba(255, 0, 0, 128), {1, 1, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture t(1, 1);
    t.At(0, 0) = c.texel;
    r_->BeginFrame({0, 0, 1, 1});
    // A texel of 0 stands for no texture, so the first case takes the untextured path.
    Quad(0, 0, 32, 24, c.color).Draw(*r_, c.texel ? &t : nullptr);
    r_->EndFrame();
    // Red is 255 * 0.25 = 64 and blue 255 * 0.75 = 191. The result stays opaque.
    EXPECT_TRUE(ColourNear(r_->PixelAt(16, 12), Rgba(64, 0, 191, 255), 2));
  }
}

// Upright quads are filled or copied; anything else goes through the
// triangle rasteriser. Both must draw the same picture.
TEST_F(RenderTest, UprightQuadsAndTurnedOnesDrawAlike) {
  Texture t(2, 1);
  t.At(0, 0) = Rgba(255, 0, 0);
  t.At(1, 0) = Rgba(0, 0, 255);
  t.MarkChanged();
  Texture flat(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) flat.At(x, y) = Rgba(200, 200, 200, 128);
  flat.MarkChanged();

  // Mirrored by its uv: blue on the left, red on the right.
  Quad mirrored(0, 0, 16, 8, {1, 1, 1, 1});
  std::swap(mirrored.vertices[0].uv, mirrored.vertices[1].uv);
  std::swap(mirrored.vertices[2].uv, mirrored.vertices[3].uv);
  // The same quad with its corners in another order is no longer a fast
  // quad, and must still look the same.
  std::array<int, 6> turned{0, 1, 2, 2, 3, 0};
  r_->BeginFrame(kBlack);
  mirrored.Draw(*r_, &t);
  Quad shifted = mirrored;
  // Moves the copy to rows 12 to 19, clear of the first quad, so row 4 samples one path and row 16
  // the other.
  for (auto& v : shifted.vertices) v.position.y += 12;
  r_->DrawTriangles(&t, shifted.vertices, turned);
  // A stretched texture of one colour, half transparent, tinted green.
  Quad(16, 0, 32, 8, {0, 1, 0, 1}).Draw(*r_, &flat);
  r_->EndFrame();

  for (int y : {4, 16}) {
    // Columns 2 and 13 lie well away from column 8, where the two stretched texels meet and may
    // blend.
    EXPECT_TRUE(ColourNear(r_->PixelAt(2, y), Rgba(0, 0, 255), 2)) << "left, row " << y;
    EXPECT_TRUE(ColourNear(r_->PixelAt(13, y), Rgba(255, 0, 0), 2)) << "right, row " << y;
  }
  // Green is 200 * 128 / 255 = 100 over black; the tint removes red and blue.
  EXPECT_TRUE(ColourNear(r_->PixelAt(24, 4), Rgba(0, 100, 0), 2));
}

TEST_F(RenderTest, ClipCutsDrawingToItsRectangle) {
  r_->BeginFrame(kBlack);
  // Given as x, y, width and height, so it lets through columns 10 to 15 and rows 5 to 8.
  r_->SetClip(PixelRect{10, 5, 6, 4});
  Quad(0, 0, 32, 24, kRed).Draw(*r_);
  r_->EndFrame();
  ExpectFilled(10, 5, 16, 9, Rgba(255, 0, 0), Rgba(0, 0, 0));
}

TEST_F(RenderTest, ZeroAreaClipDrawsNothingUntilTheClipIsLifted) {
  // Zero width, zero height and both: an empty clip must hide everything and not be taken for no
  // clip at all.
  for (PixelRect empty : {PixelRect{10, 5, 0, 4}, PixelRect{10, 5, 6, 0}, PixelRect{0, 0, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << empty.width << "x" << empty.height);
    r_->BeginFrame(kBlack);
    r_->SetClip(empty);
    Quad(0, 0, 32, 24, kRed).Draw(*r_);
    r_->EndFrame();
    // The inside rect is empty, so the whole surface must show the background.
    ExpectFilled(0, 0, 0, 0, Rgba(0, 0, 0), Rgba(0, 0, 0));
  }
  r_->BeginFrame(kBlack);
  r_->SetClip(PixelRect{0, 0, 0, 0});
  // The empty clip set just before must not linger; no value, unlike an empty rect, means the full
  // surface.
  r_->SetClip(std::nullopt);
  Quad(0, 0, 32, 24, kRed).Draw(*r_);
  r_->EndFrame();
  ExpectFilled(0, 0, 32, 24, Rgba(255, 0, 0), Rgba(255, 0, 0));
}

TEST_F(RenderTest, ASteadyScaledPictureDrawsAlikeEveryFrameInOrderAndClipped) {
  // Left half half-transparent green, right half clear: scaled 2x, over red,
  // then a blue bar drawn after it over its middle row.
  Texture t(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) t.At(x, y) = x < 2 ? Rgba(0, 255, 0, 128) : 0;
  std::vector<uint32_t> frames[3];
  for (auto& frame : frames) {
    r_->BeginFrame(kRed);
    r_->SetClip(PixelRect{0, 0, 6, 24});
    Quad(0, 0, 8, 4, {1, 1, 1, 1}).Draw(*r_, &t);
    // Lifted between the two drawings, so the bar must ignore a clip that still applies to the
    // picture drawn before it.
    r_->SetClip(std::nullopt);
    Quad(0, 2, 32, 3, {0, 0, 1, 1}).Draw(*r_);
    r_->EndFrame();
    // One row and one column more than the 8x4 picture, so its edges and the clip's edge at x 6
    // are compared as well.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x) frame.push_back(r_->PixelAt(x, y));
  }
  // Later frames draw the steady copy another way, alike within rounding
  // (the frame's own alpha is not shown).
  for (size_t i = 0; i < frames[0].size(); ++i)
    for (int later : {1, 2})
      EXPECT_TRUE(ColourNear(frames[later][i] | 0xFF000000u, frames[0][i] | 0xFF000000u, 2)) << "pixel " << i;
  // Green at 128 / 255 over red leaves 255 - 128 = 127 of the red.
  EXPECT_TRUE(ColourNear(r_->PixelAt(1, 0), Rgba(127, 128, 0), 2)) << "green over red";
  EXPECT_EQ(r_->PixelAt(5, 0), Rgba(255, 0, 0)) << "the clear half";
  EXPECT_EQ(r_->PixelAt(1, 2), Rgba(0, 0, 255)) << "drawn after the picture";
  EXPECT_EQ(r_->PixelAt(7, 0), Rgba(255, 0, 0));
  // Clipped at x 6 even where the picture would cover: a narrower clip.
  r_->BeginFrame(kRed);
  r_->SetClip(PixelRect{0, 0, 1, 24});
  Quad(0, 0, 8, 4, {1, 1, 1, 1}).Draw(*r_, &t);
  r_->EndFrame();
  EXPECT_EQ(r_->PixelAt(1, 0), Rgba(255, 0, 0)) << "outside the clip";
}

TEST_F(RenderTest, APictureGrowingEveryFrameReusesNearbyCopiesUntilItsSizeHolds) {
  // An opaque green square growing by a pixel a frame, then holding.
  Texture t(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t.At(x, y) = Rgba(0, 255, 0);
  // The fixture's 32x24 surface is too small for a square that grows to 110.
  auto r = SdlRenderer::Offscreen(128, 128);
  auto frame = [&](float size) {
    r->BeginFrame(kBlack);
    Quad(0, 0, size, size, {1, 1, 1, 1}).Draw(*r, &t);
    r->EndFrame();
  };
  for (int size = 100; size < 110; ++size) frame(float(size));
  EXPECT_LE(r->ScaledCopyCount(), 5u) << "ten sizes, a few copies";
  // Repeating one size is what lets the renderer settle on an exact copy; a nearby size from the
  // growing frames would miss the last column or overrun it.
  for (int i = 0; i < 3; ++i) frame(110);
  // Held, it is drawn at exactly its size: green up to the last pixel.
  EXPECT_EQ(r->PixelAt(109, 109), Rgba(0, 255, 0));
  EXPECT_EQ(r->PixelAt(110, 109), Rgba(0, 0, 0));
  EXPECT_EQ(r->PixelAt(109, 110), Rgba(0, 0, 0));
}

TEST_F(RenderTest, AnOpaquePictureResizedEveryFrameIsStretchedOntoTheFrameAsItsHeldCopyDraws) {
  // A red ramp across, reaching past the frame on every side, a pixel
  // larger each frame: no copies, and alike within rounding the copy it
  // gets once its size holds.
  Texture t(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t.At(x, y) = Rgba(x * 4, 0, 255 - y * 4);
  auto frame = [&](int size) {
    r_->BeginFrame(kBlack);
    Quad(-10, -6, float(size - 10), float(size - 6), {1, 1, 1, 1}).Draw(*r_, &t);
    r_->EndFrame();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < r_->Height(); ++y)
      for (int x = 0; x < r_->Width(); ++x) pixels.push_back(r_->PixelAt(x, y));
    return pixels;
  };
  std::vector<uint32_t> stretched;
  // The last size, 100, is the one kept, to be compared with the held copy of the same size.
  for (int size = 40; size <= 100; size += 20) stretched = frame(size);
  EXPECT_EQ(r_->ScaledCopyCount(), 0u);
  std::vector<uint32_t> held;
  for (int i = 0; i < 3; ++i) held = frame(100);
  // The first count was 0, so this copy was made while the size held.
  EXPECT_EQ(r_->ScaledCopyCount(), 1u) << "held, it has its copy";
  for (size_t i = 0; i < held.size(); ++i) ASSERT_TRUE(ColourNear(stretched[i], held[i], 3)) << "pixel " << i;
  // The surface's corner pixel has its centre 10.5 columns and 6.5 rows into a picture of 100.
  // That is 10.5 * 0.64 - 0.5 = 6.22 texels across and 3.66 down, so red is 6.22 * 4 = 25 and blue
  // 255 - 3.66 * 4 = 240.
  EXPECT_TRUE(ColourNear(held[0], Rgba(25, 0, 240), 3)) << "the ramp's tenth column and sixth row of 100";
}

TEST_F(RenderTest, ASeeThroughPictureResizedEveryFrameReusesACopyWithinItsStepAndMakesOneBeyond) {
  Texture t(64, 64);
  // Half transparent all over, so it is not stretched straight onto the frame as the opaque
  // picture above is, and needs a copy from its first frame.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t.At(x, y) = Rgba(0, 255, x * 4, 128);
  auto r = SdlRenderer::Offscreen(128, 128);
  auto frame = [&](int size) {
    r->BeginFrame(kBlack);
    Quad(0, 0, float(size), float(size), {1, 1, 1, 1}).Draw(*r, &t);
    r->EndFrame();
  };
  // Steps of 3 pixels at this size: 99 and 100 share one, 101 is the next.
  frame(99);
  EXPECT_EQ(r->ScaledCopyCount(), 1u);
  frame(100);
  EXPECT_EQ(r->ScaledCopyCount(), 1u) << "within the step";
  frame(101);
  EXPECT_EQ(r->ScaledCopyCount(), 2u) << "beyond it";
}

// A scaled see-through picture at (20, 20)-(60, 60) and, drawn before or
// after it, a plain fill or an uncoloured opaque picture: one that hides
// all the picture may touch (its rect and a few pixels around, where a
// copy at a nearby size may reach) leaves it undrawn, so no copy is scaled
// for it.
struct HiddenCase {
  // The name becomes the test's name suffix, so it must be unique and hold letters, digits or
  // underscores.
  const char* name;
  bool coverIsPicture, coverFirst;
  float alpha, x0, y0, x1, y1;
  // Scaled copies expected after the one frame: the sprite's if it is drawn, and the cover's own
  // if that is a see-through picture, hence 2 in that case.
  size_t copies;
};

class HiddenDrawingTest : public ::testing::TestWithParam<HiddenCase> {
 protected:
  HiddenDrawingTest() { engine::Log::SetEchoToStderr(false); }
  ~HiddenDrawingTest() override { engine::Log::SetEchoToStderr(true); }
};

TEST_P(HiddenDrawingTest, ADrawingWhollyUnderALaterOpaqueOneIsLeftOut) {
  const HiddenCase c = GetParam();
  Texture sprite(16, 16), cover(8, 8);
  // Alpha 160 makes the sprite see-through, so drawing it costs a copy and skipping it costs none.
  // That makes the copy count a witness for whether it was drawn.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) sprite.At(x, y) = Rgba(x * 16, y * 16, 90, 160);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) cover.At(x, y) = Rgba(200, x * 30, y * 30);
  auto r = SdlRenderer::Offscreen(96, 96);
  const Color fill{0.2f, 0.6f, 1, c.alpha};
  const Quad over(c.x0, c.y0, c.x1, c.y1, c.coverIsPicture ? Color{1, 1, 1, c.alpha} : fill);
  r->BeginFrame(kBlack);
  // The cover is drawn on one side of the sprite or the other, never both; a cover drawn first can
  // hide nothing.
  if (c.coverFirst) over.Draw(*r, c.coverIsPicture ? &cover : nullptr);
  Quad(20, 20, 60, 60, {1, 1, 1, 1}).Draw(*r, &sprite);
  if (!c.coverFirst) over.Draw(*r, c.coverIsPicture ? &cover : nullptr);
  r->EndFrame();
  EXPECT_EQ(r->ScaledCopyCount(), c.copies);
  // Checked where the colour is known: an opaque fill on top gives 0.2 * 255 = 51, 0.6 * 255 = 153
  // and 255.
  if (!c.coverIsPicture && !c.coverFirst && c.alpha == 1) {
    EXPECT_EQ(r->PixelAt(40, 40), Rgba(51, 153, 255)) << "the fill shows";
  }
}

// The sprite spans 20 to 60. A fill from 16 to 64 leaves 4 pixels around it and hides it; moving
// one edge to 17 leaves 3 there, and the sprite must be drawn. Alpha 0.99 shows that nearly opaque
// does not count as opaque.
INSTANTIATE_TEST_SUITE_P(
    Covers, HiddenDrawingTest,
    ::testing::Values(HiddenCase{"FillOverAll", false, false, 1, 10, 10, 70, 70, 0},
                      HiddenCase{"FillJustOverItsReach", false, false, 1, 16, 16, 64, 64, 0},
                      HiddenCase{"FillShortOfItsReach", false, false, 1, 17, 16, 64, 64, 1},
                      HiddenCase{"FillUnderIt", false, true, 1, 10, 10, 70, 70, 1},
                      HiddenCase{"SeeThroughFill", false, false, 0.99f, 10, 10, 70, 70, 1},
                      HiddenCase{"PictureOverAll", true, false, 1, 10, 10, 70, 70, 0},
                      HiddenCase{"SeeThroughPicture", true, false, 0.99f, 10, 10, 70, 70, 2},
                      // Scaled, it may be drawn from a copy a few pixels
                      // smaller: its own edges are not trusted.
                      HiddenCase{"PictureJustOverItsReach", true, false, 1, 16, 16, 64, 64, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, SlicesOfAGrowingPictureStillMeet) {
  // Two halves of an opaque green picture in one drawing, growing by a
  // pixel a frame: no column between them is left black.
  Texture t(64, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) t.At(x, y) = Rgba(0, 255, 0);
  auto r = SdlRenderer::Offscreen(128, 32);
  for (int width = 100; width < 110; ++width) {
    // At odd widths the seam falls inside a pixel: 101 puts it at 50.5. Rounding the halves apart
    // would leave a black column there.
    const float half = float(width) / 2;
    std::array<engine::Vertex, 8> v{{{{0, 0}, {1, 1, 1, 1}, {0, 0}},
                                     {{half, 0}, {1, 1, 1, 1}, {0.5f, 0}},
                                     {{half, 20}, {1, 1, 1, 1}, {0.5f, 1}},
                                     {{0, 20}, {1, 1, 1, 1}, {0, 1}},
                                     {{half, 0}, {1, 1, 1, 1}, {0.5f, 0}},
                                     {{float(width), 0}, {1, 1, 1, 1}, {1, 0}},
                                     {{float(width), 20}, {1, 1, 1, 1}, {1, 1}},
                                     {{half, 20}, {1, 1, 1, 1}, {0.5f, 1}}}};
    // The corners at the seam are repeated, so the halves are two separate quads in one call.
    const std::array<int, 12> indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    r->BeginFrame(kBlack);
    r->DrawTriangles(&t, v, indices);
    r->EndFrame();
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(r->PixelAt(x, 10), Rgba(0, 255, 0)) << "width " << width << ", x " << x;
    // The right edge must also follow the true width, not that of a copy made for another size.
    EXPECT_EQ(r->PixelAt(width, 10), Rgba(0, 0, 0)) << "width " << width;
  }
}

TEST_F(RenderTest, TextureIsUploadedOnceAndAgainAfterItChanged) {
  Texture a(1, 1), b(1, 1);
  a.At(0, 0) = Rgba(0, 255, 0);
  b.At(0, 0) = Rgba(0, 0, 255);
  r_->BeginFrame(kBlack);
  Quad(0, 0, 4, 4, kRed).Draw(*r_, &a);
  Quad(4, 0, 8, 4, kRed).Draw(*r_, &a);
  r_->EndFrame();
  r_->BeginFrame(kBlack);
  Quad(0, 0, 4, 4, {1, 1, 1, 1}).Draw(*r_, &a);
  Quad(4, 0, 8, 4, {1, 1, 1, 1}).Draw(*r_, &b);
  r_->EndFrame();
  // One upload for each texture: the first serves both quads of frame one and is reused in frame
  // two.
  EXPECT_EQ(r_->UploadCount(), 2);

  a.At(0, 0) = Rgba(255, 255, 0);
  // The size and address stay the same, so this mark is what tells the renderer that its uploaded
  // pixels are out of date.
  a.MarkChanged();
  r_->BeginFrame(kBlack);
  Quad(0, 0, 4, 4, {1, 1, 1, 1}).Draw(*r_, &a);
  r_->EndFrame();
  EXPECT_EQ(r_->UploadCount(), 3);
  EXPECT_EQ(r_->PixelAt(1, 1), Rgba(255, 255, 0)) << "the new pixels are drawn";
}

TEST_F(RenderTest, UploadNotDrawnForAWhileIsDroppedAndMadeAgainWhenNeeded) {
  Texture kept(1, 1), dropped(1, 1);
  // Draws one frame with just the given textures; one left out counts as not drawn in that frame.
  auto frameDrawing = [&](std::initializer_list<const Texture*> textures) {
    r_->BeginFrame(kBlack);
    for (const Texture* t : textures) Quad(0, 0, 1, 1, kRed).Draw(*r_, t);
    r_->EndFrame();
  };
  frameDrawing({&kept, &dropped});
  // One frame short of the limit, so the unused upload must still be there; the next frame reaches
  // the limit and drops it.
  for (int64_t i = 1; i < SdlRenderer::kFramesUntilEvicted; ++i) frameDrawing({&kept});
  EXPECT_EQ(r_->CachedTextureCount(), 2u) << "not yet";
  frameDrawing({&kept});
  EXPECT_EQ(r_->CachedTextureCount(), 1u);
  frameDrawing({&kept, &dropped});
  // One upload for the texture kept and two for the one that was dropped and came back.
  EXPECT_EQ(r_->UploadCount(), 3);
}

TEST_F(RenderTest, AFrameThatAsksForWhatTheLastOneDrewIsNotDrawnAgain) {
  Texture picture(4, 2), changing(1, 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) picture.At(x, y) = x < 2 ? Rgba(0, 255, 0, 128) : 0;
  changing.At(0, 0) = Rgba(0, 0, 255);
  // Returns the running total of frames really drawn, so an unchanged total means the frame was
  // recognised as a repeat. Clip, colour, clear and texture contents all belong to what is
  // compared.
  auto frame = [&](Color tint, Color clear = kBlack) {
    r_->BeginFrame(clear);
    Quad(0, 0, 4, 4, tint).Draw(*r_, &changing);
    r_->SetClip(PixelRect{8, 0, 16, 24});
    Quad(8, 0, 16, 4, {1, 1, 1, 1}).Draw(*r_, &picture);  // scaled twice over
    r_->EndFrame();
    return r_->DrawnFrameCount();
  };
  // The steps depend on each other: each is compared with the frame the one before it asked for,
  // and `drawn` is the total so far. They must run in this order.
  struct Step {
    const char* what;
    std::function<int64_t()> run;
    int64_t drawn;
  } steps[] = {
      {"the first frame",
       [&] {
         return frame({1, 1, 1, 1});
       },
       1},
      // The scaled picture goes through a coded copy from its second frame.
      {"the same again, once",
       [&] {
         return frame({1, 1, 1, 1});
       },
       2},
      {"then still",
       [&] {
         return frame({1, 1, 1, 1});
       },
       2},
      {"another colour",
       [&] {
         return frame({1, 0, 0, 1});
       },
       3},
      {"another clear",
       [&] {
         return frame({1, 0, 0, 1}, kRed);
       },
       4},
      {"changed pixels",
       [&] {
         changing.At(0, 0) = Rgba(255, 255, 0);
         changing.MarkChanged();
         return frame({1, 1, 1, 1}, kRed);
       },
       5},
      {"still again",
       [&] {
         return frame({1, 1, 1, 1}, kRed);
       },
       5},
  };
  for (const Step& step : steps) EXPECT_EQ(step.run(), step.drawn) << step.what;
  // Read after a skipped frame, so skipping must leave the earlier pixels readable.
  EXPECT_EQ(r_->PixelAt(1, 1), Rgba(255, 255, 0)) << "the last frame drawn stays";
  EXPECT_EQ(r_->PixelAt(20, 1), Rgba(255, 0, 0)) << "beside the picture: the clear";
}

TEST_F(RenderTest, SnapshotIsAPngThatLoadsBackWithTheSamePixels) {
  Texture t(2, 1);
  t.At(0, 0) = Rgba(10, 200, 30);
  t.At(1, 0) = Rgba(250, 5, 128);
  r_->BeginFrame({0.2f, 0.4f, 0.6f, 1});
  Quad(3, 2, 9, 20, {1, 1, 1, 1}).Draw(*r_, &t);
  // A half-transparent quad gives blended colours, so the file is checked with more than pure
  // values.
  Quad(20, 10, 30, 12, {0, 1, 0, 0.5f}).Draw(*r_);
  r_->EndFrame();

  std::string path = TempPath("render_snapshot.png");
  ASSERT_TRUE(r_->SaveSnapshot(path));
  // A finished save must leave no partial file beside the picture.
  EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
  auto loaded = Texture::Load(path);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->width(), 32);
  ASSERT_EQ(loaded->height(), 24);
  // PNG loses nothing, so the pixels must match exactly, alpha included.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(loaded->At(x, y), r_->PixelAt(x, y)) << x << "," << y;
  std::filesystem::remove(path);
}

TEST_F(RenderTest, SnapshotFailsWithAnErrorBeforeAnyFrameOrIntoAMissingFolder) {
  engine::LogCapture log;
  // Nothing has been drawn yet, so there is no picture to save, and no empty file may be left
  // either.
  EXPECT_FALSE(r_->SaveSnapshot(TempPath("never.png")));
  EXPECT_FALSE(std::filesystem::exists(TempPath("never.png")));
  r_->BeginFrame(kBlack);
  // An empty frame is enough for a snapshot, so the second failure comes from the missing folder
  // alone.
  r_->EndFrame();
  EXPECT_FALSE(r_->SaveSnapshot(TempPath("no/such/folder/x.png")));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(RenderTest, LoadOfAMissingOrUndecodableFileIsNullWithOneErrorNamingIt) {
  std::string garbage = TempPath("render_garbage.png");
  std::ofstream(garbage) << "not a picture";
  for (const std::string& path : {TempPath("render_missing.png"), garbage}) {
    SCOPED_TRACE(path);
    // A new capture for each path, so the count of one applies to that load by itself.
    engine::LogCapture log;
    EXPECT_EQ(Texture::Load(path), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
  }
  std::filesystem::remove(garbage);
}

// A filled rect, the simplest thing an interface draws.
class SolidQuad : public engine::Graphic {
 public:
  void PopulateMesh(engine::UiMesh& mesh) override { mesh.AddRect(rectTransform()->rect(), color()); }
};

class RenderEngineTest : public EngineTest {
 protected:
  // The renderer belongs to the test body and is gone by now, while the engine was given a plain
  // pointer to it. Clearing the pointer keeps teardown from reaching a dead object if the body
  // left early.
  ~RenderEngineTest() override { engine_.SetRenderer(nullptr); }
};

TEST_F(RenderEngineTest, ScreenCanvasDrawsScaledToTheSurfaceFromTheLowerLeft) {
  struct Case {
    int width, height;
    int x0, x1;  // the rect's columns [x0, x1) and, from the bottom, rows
  };
  // Reference (100,100)-(200,200) on a 720x1280 layout.
  for (Case c : {Case{720, 1280, 100, 200}, Case{360, 640, 50, 100}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    auto renderer = SdlRenderer::Offscreen(c.width, c.height);
    engine_.SetRenderer(renderer.get());
    engine_.clearColor = kBlack;
    auto* root = engine::GameObject::Create("CanvasRoot");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    auto* box = engine::GameObject::Create("box", root);
    engine::RectTransform* rt = box->AddRectTransform();
    // Anchors and pivot both at the lower left make the position count from that corner of the
    // canvas.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({100, 100});
    rt->SetSizeDelta({100, 100});
    box->AddComponent<SolidQuad>()->SetColor({0, 1, 0, 1});
    engine_.Frame();

    const uint32_t green = Rgba(0, 255, 0), black = Rgba(0, 0, 0);
    // Pixels count rows from the top and the layout from the bottom. On 1280 rows, 100 to 200 from
    // the bottom is rows 1080 to 1179.
    const int top = c.height - c.x1, bottom = c.height - c.x0;  // rows from the top, [top, bottom)
    EXPECT_EQ(renderer->PixelAt(c.x0, top), green);
    EXPECT_EQ(renderer->PixelAt(c.x1 - 1, bottom - 1), green);
    EXPECT_EQ(renderer->PixelAt((c.x0 + c.x1) / 2, (top + bottom) / 2), green);
    // Just outside each of the four edges, so a rect one pixel too large or shifted by one fails.
    EXPECT_EQ(renderer->PixelAt(c.x0 - 1, top), black);
    EXPECT_EQ(renderer->PixelAt(c.x0, top - 1), black);
    EXPECT_EQ(renderer->PixelAt(c.x1, bottom - 1), black);
    EXPECT_EQ(renderer->PixelAt(c.x1 - 1, bottom), black);

    engine::GameObject::Destroy(root);
    // The renderer is freed when this pass ends, so the engine must let go of it first. The frame
    // after that runs without one.
    engine_.SetRenderer(nullptr);
    engine_.Frame();
  }
}

// SDL's dummy video driver gives a real window without a display, so events
// can be pushed through the same path the desktop takes.
class RenderWindowTest : public EngineTest {
 protected:
  RenderWindowTest() {
    // SDL reads the hint when video starts, so it must be set before the window opens.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::string error;
    window_ = engine::Window::Open({"test", 720, 1280, 200, 400}, error);
    EXPECT_TRUE(window_) << error;
  }
  ~RenderWindowTest() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

  // SDL copies the event into its queue and returns 1 when it was added, so a local event is fine.
  // 0 means filtered out, and a negative value is an error.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Coordinates are window pixels from the top left, as SDL reports them. `which` names the mouse
  // that sent the event.
  void PushButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.button = {type, 0, 0, which, button, Uint8(type == SDL_MOUSEBUTTONDOWN), 1, 0, x, y};
    Push(e);
  }
  // Finger positions are fractions of the window, 0 to 1 from the top left, not pixels.
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    Push(e);
  }
  void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    Push(e);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  // Events are pumped first, so what was pushed before this call is seen by this very frame.
  void Frame() {
    window_->PumpEvents(engine_);
    engine_.Frame();
  }
  engine::InputState& input() { return engine_.GetInput(); }

  std::unique_ptr<engine::Window> window_;
};

TEST_F(RenderWindowTest, WindowFitsTheDisplayAtTheReferenceAspectUnlessGivenASize) {
  int w = 0, h = 0;
  // The explicit 200x400 wins although its 1:2 shape differs from the reference 720:1280.
  SDL_GetWindowSize(window_->Handle(), &w, &h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 400);

  std::string error;
  auto fitted = engine::Window::Open({"fitted", 720, 1280, {}, {}}, error);
  ASSERT_TRUE(fitted) << error;
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  SDL_GetWindowSize(fitted->Handle(), &w, &h);
  EXPECT_LE(w, usable.w);
  EXPECT_LE(h, usable.h);
  // Whole pixels cannot hit the ratio exactly, hence the tolerance.
  EXPECT_NEAR(static_cast<double>(w) / h, 720.0 / 1280.0, 0.01);
}

TEST_F(RenderWindowTest, LeftButtonDrivesThePointerFromTheLowerLeft) {
  PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  // Press and release wait in the queue together and are pumped at once, yet the input shows them
  // in successive frames, so a quick click is not lost.
  PushButton(SDL_MOUSEBUTTONUP, 30, 40);
  Frame();
  EXPECT_TRUE(input().pressedThisFrame());
  // The pointer sits at the pixel's centre with y turned upward: 10 + 0.5 across, and 400 - 20.5
  // from the bottom.
  EXPECT_EQ(input().position(), (engine::Vector2{10.5f, 400 - 20.5f}));
  // Runs the engine without pumping, so the release seen next was already held back from the first
  // frame.
  engine_.Frame();
  EXPECT_TRUE(input().releasedThisFrame());
  EXPECT_EQ(input().position(), (engine::Vector2{30.5f, 400 - 40.5f}));
}

TEST_F(RenderWindowTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
  PushButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT);
  // SDL marks mouse events it makes from touches with this id. The finger events arrive as well,
  // so taking both would handle one touch twice.
  PushButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  Frame();
  EXPECT_FALSE(input().down());
}

TEST_F(RenderWindowTest, FirstFingerDrivesThePointerAndOthersAreIgnored) {
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  Frame();
  EXPECT_TRUE(input().pressedThisFrame());
  // 0.5 * 200 = 100 across and 400 - 0.25 * 400 = 300 up. The second finger's position must not
  // replace it.
  EXPECT_EQ(input().position(), (engine::Vector2{100, 300}));
  PushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  Frame();
  EXPECT_TRUE(input().down()) << "the second finger lifting does not release";
  PushFinger(SDL_FINGERUP, 7, 0.75f, 0.5f);
  Frame();
  EXPECT_TRUE(input().releasedThisFrame());
  EXPECT_EQ(input().position(), (engine::Vector2{150, 200}));
}

TEST_F(RenderWindowTest, KeysFocusAndQuit) {
  PushKey(SDLK_ESCAPE);
  PushKey(SDLK_q);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_TRUE(input().KeyDown("Escape"));
  EXPECT_TRUE(input().KeyDown("Q"));
  EXPECT_FALSE(engine_.HasFocus());
  EXPECT_FALSE(engine_.QuitRequested()) << "Q alone does not quit";

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // With Ctrl held, Q becomes the quit request and must not reach the game as a key press, which
  // the last check confirms.
  PushKey(SDLK_q, KMOD_LCTRL);
  Frame();
  EXPECT_TRUE(engine_.HasFocus());
  EXPECT_TRUE(engine_.QuitRequested());
  EXPECT_FALSE(input().KeyDown("Q"));
}

TEST_F(RenderWindowTest, ClosingTheWindowQuits) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  Frame();
  EXPECT_TRUE(engine_.QuitRequested());
}

TEST_F(RenderWindowTest, ShakeMovesTheWindowToEitherSideOfWhereItStood) {
  auto position = [&] {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_->Handle(), &x, &y);
    return std::pair{x, y};
  };
  const auto rest = position();
  // A shake of no length must leave the window where it is.
  window_->Shake(0);
  Frame();
  EXPECT_EQ(position(), rest);
  window_->Shake(60'000);  // far longer than this test
  Frame();
  const auto first = position();
  Frame();
  const auto second = position();
  EXPECT_EQ(first.second, rest.second);
  EXPECT_EQ(second.second, rest.second);
  // Successive frames land at equal distances on opposite sides: if the first is 5 right of rest,
  // the second must be 5 left. The row stays the same.
  EXPECT_EQ(first.first - rest.first, rest.first - second.first);
  // Without this, a window that never moved would pass the mirror check.
  EXPECT_NE(first.first, rest.first);
}

TEST_F(RenderWindowTest, WindowRendererKeepsTheLastFrameForSnapshots) {
  std::string error;
  auto r = SdlRenderer::ForWindow(window_->Handle(), error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->Width(), 200);
  EXPECT_EQ(r->Height(), 400);
  r->BeginFrame(kBlack);
  Quad(10, 10, 20, 30, kRed).Draw(*r);
  r->EndFrame();
  // Read after the frame has been presented to the window, so the renderer must hold on to a copy
  // it can read back.
  EXPECT_EQ(r->PixelAt(15, 20), Rgba(255, 0, 0));
  EXPECT_EQ(r->PixelAt(25, 20), Rgba(0, 0, 0));
}

}  // namespace
