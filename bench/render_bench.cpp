// One off-screen frame at the reference resolution: about a screenful of
// widgets, each its own textured quad with soft edges, as the interface
// draws them; and the same frame again, unchanged.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"

namespace {

// A frame that asks for just what the last one drew is not drawn again;
// `still` times that, otherwise every other frame has another clear colour.
void DrawFrames(benchmark::State& state, bool still) {
  constexpr int kQuads = 200, kSize = 64;
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine::Texture texture(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      bool edge = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
      texture.At(x, y) = edge ? 0x80C0A060u : 0xFF4080E0u;
    }
  constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    renderer->BeginFrame({0.1f, odd && !still ? 0.2f : 0.1f, 0.15f, 1});
    for (int i = 0; i < kQuads; ++i) {
      // A grid of 10 columns, overlapping a little, like cells and buttons.
      float x = static_cast<float>(i % 10) * 70, y = static_cast<float>(i / 10) * 62;
      engine::Color c{1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f};
      std::array<engine::Vertex, 4> quad{{{{x, y}, c, {0, 0}},
                                          {{x + kSize, y}, c, {1, 0}},
                                          {{x + kSize, y + kSize}, c, {1, 1}},
                                          {{x, y + kSize}, c, {0, 1}}}};
      renderer->DrawTriangles(&texture, quad, kIndices);
    }
    renderer->EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_OffscreenFrame720x1280(benchmark::State& state) { DrawFrames(state, false); }
void BM_OffscreenStillFrame720x1280(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_OffscreenFrame720x1280)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffscreenStillFrame720x1280)->Unit(benchmark::kMicrosecond);

}  // namespace
