// A renderer that draws only the changed parts of each frame must give the
// pixels a whole redraw gives, frame after frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/platform/window.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"

using engine::Color;
using engine::PixelRect;
using engine::SdlRenderer;
using engine::Texture;
using engine::Vertex;

namespace {

constexpr int kWidth = 400, kHeight = 320;
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

uint32_t Rgba(int r, int g, int b, int a = 255) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         static_cast<uint32_t>(a) << 24;
}

// Corners from the top left, clockwise, with the given texture coordinates.
std::array<Vertex, 4> Corners(float x0, float y0, float x1, float y1, Color c, float u0 = 0, float v0 = 0,
                              float u1 = 1, float v1 = 1) {
  return {
      {{{x0, y0}, c, {u0, v0}}, {{x1, y0}, c, {u1, v0}}, {{x1, y1}, c, {u1, v1}}, {{x0, y1}, c, {u0, v1}}}};
}

// A picture with soft, half-clear edges and a pattern, as the interface's are.
void Paint(Texture& t, int seed) {
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const bool edge = x < 2 || y < 2 || x >= t.width() - 2 || y >= t.height() - 2;
      t.At(x, y) = Rgba((x * 37 + seed * 50) & 0xFF, (y * 23 + seed * 90) & 0xFF, (x * y + seed) & 0xFF,
                        edge ? 90 : 255);
    }
}

struct Scene {
  Texture backdrop{16, 16}, sprite{24, 20}, panel{30, 30}, glyphs{40, 8}, growing{20, 20}, cover{8, 8};
  Scene() {
    int seed = 0;
    for (Texture* t : {&backdrop, &sprite, &panel, &glyphs, &growing, &cover}) Paint(*t, ++seed);
    for (int y = 0; y < cover.height(); ++y)
      for (int x = 0; x < cover.width(); ++x) cover.At(x, y) |= 0xFF000000u;
  }

  void Quad(engine::Renderer& r, const Texture* t, const std::array<Vertex, 4>& v) const {
    r.DrawTriangles(t, v, kQuadIndices);
  }

  // Frame f: moving, fading, appearing and vanishing quads, a turning one,
  // plain triangles, a growing picture, a flipped one and a scrolled list
  // under a moving clip, over a scaled backdrop and a sliced panel.
  void Draw(engine::Renderer& r, int f) const {
    const Color white{1, 1, 1, 1};
    r.BeginFrame(f < 30 ? Color{0.1f, 0.1f, 0.2f, 1} : Color{0.2f, 0.1f, 0.1f, 1});
    // Now and then the first drawing hides the clear colour: an opaque
    // picture, then an opaque fill.
    if (f % 20 >= 15)
      Quad(r, f < 40 ? &cover : nullptr, Corners(0, 0, kWidth, kHeight, {0.3f, 0.6f, 0.2f, 1}));
    if (f % 20 < 15) Quad(r, &backdrop, Corners(0, 0, kWidth, kHeight, white));
    // Three slices of a panel, meeting at fractions.
    const std::array<Vertex, 12> slices{{{{20.5f, 90}, white, {0, 0}},
                                         {{30.25f, 90}, white, {0.3f, 0}},
                                         {{30.25f, 130}, white, {0.3f, 1}},
                                         {{20.5f, 130}, white, {0, 1}},
                                         {{30.25f, 90}, white, {0.3f, 0}},
                                         {{80.75f, 90}, white, {0.7f, 0}},
                                         {{80.75f, 130}, white, {0.7f, 1}},
                                         {{30.25f, 130}, white, {0.3f, 1}},
                                         {{80.75f, 90}, white, {0.7f, 0}},
                                         {{95, 90}, white, {1, 0}},
                                         {{95, 130}, white, {1, 1}},
                                         {{80.75f, 130}, white, {0.7f, 1}}}};
    const std::array<int, 18> sliceIndices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
    r.DrawTriangles(&panel, slices, sliceIndices);
    // A rect whose mapping is skewed: SDL takes the two triangles for a
    // stretched copy.
    const float skew = f < 40 ? 0.7f : 0.6f;
    Quad(r, &panel,
         {{{{30, 135}, white, {0.3f, 0}},
           {{90, 135}, white, {skew, 0}},
           {{90, 158}, white, {skew, 1}},
           {{30, 158}, white, {skew, 1}}}});
    // Moving by a fraction of a pixel a frame, at its own size and scaled.
    const float x = 10 + 2.7f * float(f);
    Quad(r, &sprite, Corners(x, 10, x + 24, 30, white));
    Quad(r, &sprite, Corners(150 - x / 2, 40, 150 - x / 2 + 37, 40 + 29, white));
    // Fading, tinted.
    Quad(r, &sprite, Corners(120, 100, 170, 140, {1, 0.8f, 0.6f, std::max(0.0f, 1 - float(f) / 25)}));
    if (f >= 8 && f < 22) Quad(r, &panel, Corners(60, 20, 110, 70, {1, 1, 1, 0.7f}));
    // Tinted at its own size and scaled: a tint that holds, then one that
    // changes every frame, then the first again.
    const Color tint =
        f < 20 || f >= 30 ? Color{1, 0.5f, 0.25f, 0.8f} : Color{1, 0.5f, float(f % 4) / 4, 0.8f};
    Quad(r, &sprite, Corners(200, 60, 224, 80, tint));
    Quad(r, &sprite, Corners(230, 60, 266, 90, tint));
    Quad(r, &panel, Corners(270, 60, 300, 90, {0.5f, 1, 1, 1}));
    // Turning: not upright, so rasterised.
    const float angle = 0.05f * float(f), c = std::cos(angle) * 18, s = std::sin(angle) * 18;
    const std::array<Vertex, 4> turned{{{{140 - c + s, 120 - s - c}, white, {0, 0}},
                                        {{140 + c + s, 120 + s - c}, white, {1, 0}},
                                        {{140 + c - s, 120 + s + c}, white, {1, 1}},
                                        {{140 - c - s, 120 - s + c}, white, {0, 1}}}};
    Quad(r, &sprite, turned);
    const std::array<Vertex, 3> triangle{{{{5, 150}, {0, 1, 0, 0.5f}, {0, 0}},
                                          {{40 + float(f % 7), 140}, {0, 1, 0, 0.5f}, {0, 0}},
                                          {{20, 110}, {1, 1, 0, 0.5f}, {0, 0}}}};
    const std::array<int, 3> triangleIndices{0, 1, 2};
    r.DrawTriangles(nullptr, triangle, triangleIndices);
    Quad(r, nullptr, Corners(100, 150, 130, 158, {0, 0, 1, 1}));
    // Growing for a while, then holding its size.
    const float size = 30 + float(std::min(f, 14)) * 1.5f;
    Quad(r, &growing, Corners(100, 70, 100 + size, 70 + size, white));
    Quad(r, &sprite, Corners(170, 5, 194, 25, white, 1, 0, 0, 1));  // mirrored
    // Never the same size two frames running: a see-through picture and a
    // tinted one.
    const float wobble = float((f * 7) % 13);
    Quad(r, &sprite, Corners(300, 100, 330 + wobble, 124 + wobble / 2, white));
    Quad(r, &sprite, Corners(340, 100, 370 + wobble / 2, 130 + wobble, {0.9f, 0.7f, 1, 1}));
    // Hidden wholly under an opaque picture until it slides off, and under
    // an opaque fill.
    Quad(r, &growing, Corners(300, 200, 330 + wobble, 230 + wobble, white));
    const float slide = f < 30 ? 0 : float(f - 30) * 2;
    Quad(r, &cover, Corners(295 + slide, 195, 350 + slide, 250, white));
    Quad(r, &sprite, Corners(300, 260, 340, 290, white));
    Quad(r, nullptr, Corners(298, 258, 342, 292, {0.2f, 0.4f, 0.9f, 1}));
    // A list scrolled under a clip that moves, rows reaching past it.
    r.SetClip(PixelRect{5 + f % 5, 35, 50, 50});
    const float scroll = -1.5f * float(f % 16);
    for (int row = 0; row < 6; ++row) {
      const float y = 35 + scroll + float(row) * 14;
      for (int glyph = 0; glyph < 5; ++glyph)
        Quad(r, &glyphs,
             Corners(8 + float(glyph) * 8, y, 16 + float(glyph) * 8, y + 8, {1, 1, 1, 1}, float(glyph) / 5, 0,
                     float(glyph + 1) / 5, 1));
    }
    r.SetClip(PixelRect{0, 0, 0, 0});  // hides what follows
    Quad(r, &sprite, Corners(0, 0, 50, 50, white));
    r.SetClip(std::nullopt);
    r.EndFrame();
  }
};

// Every pixel of the two frames alike; false after a few differences shown.
bool SamePixels(const SdlRenderer& got, const SdlRenderer& whole, int frame) {
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (whole.PixelAt(x, y) != got.PixelAt(x, y) && wrong++ < 5)
        ADD_FAILURE() << "frame " << frame << ", pixel (" << x << "," << y << "): 0x" << std::hex
                      << got.PixelAt(x, y) << ", drawn whole 0x" << whole.PixelAt(x, y);
  return wrong == 0;
}

// Draws the scene's frames into both, still now and then, comparing them.
void DrawBoth(SdlRenderer& partial, SdlRenderer& whole) {
  whole.DrawWholeFrames(true);
  Scene scene;
  for (int f = 0; f < 60; ++f) {
    // Still now and then: the frames after it compare with the last drawn.
    const int shown = f % 9 == 8 ? f - 1 : f;
    scene.Draw(whole, shown);
    scene.Draw(partial, shown);
    ASSERT_TRUE(SamePixels(partial, whole, f));
  }
  EXPECT_EQ(partial.DrawnFrameCount(), whole.DrawnFrameCount()) << "the same frames left out as still";
  EXPECT_LT(partial.DrawnPixelCount(), whole.DrawnPixelCount() * 3 / 4) << "drawn in part";
}

class PartialRedrawTest : public ::testing::Test {
 protected:
  PartialRedrawTest() { engine::Log::SetEchoToStderr(false); }
  ~PartialRedrawTest() override { engine::Log::SetEchoToStderr(true); }
};

TEST_F(PartialRedrawTest, ChangingFramesDrawnInPartGiveThePixelsOfWholeRedraws) {
  auto whole = SdlRenderer::Offscreen(kWidth, kHeight), partial = SdlRenderer::Offscreen(kWidth, kHeight);
  ASSERT_TRUE(whole && partial);
  DrawBoth(*partial, *whole);
}

// A window's back buffer is not kept after the present: its kept copy is.
TEST_F(PartialRedrawTest, ASoftwareWindowDrawnInPartShowsThePixelsOfWholeRedraws) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  std::string error;
  auto first = engine::Window::Open({"test", 720, 1280, kWidth, kHeight}, error);
  auto second = engine::Window::Open({"test", 720, 1280, kWidth, kHeight}, error);
  ASSERT_TRUE(first && second) << error;
  {
    auto partial = SdlRenderer::ForWindow(first->Handle(), error);
    auto whole = SdlRenderer::ForWindow(second->Handle(), error);
    ASSERT_TRUE(partial && whole) << error;
    DrawBoth(*partial, *whole);
  }
  first.reset();
  second.reset();
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
