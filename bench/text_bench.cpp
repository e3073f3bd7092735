// A text-heavy screen: 40 labels of mixed Chinese, English and emoji on
// one canvas, drawn frame after frame. The first frame lays out and
// rasterises; later frames should only emit quads, and
// "rasterized_after_first" (glyphs rasterised after the first frame) should
// stay 0.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// Counts what it is given, as a stand-in for a renderer's own cost.
class CountingRenderer final : public engine::Renderer {
 public:
  int Width() const override { return 720; }
  int Height() const override { return 1280; }
  void BeginFrame(engine::Color) override {}
  void SetClip(const std::optional<engine::PixelRect>&) override {}
  void DrawTriangles(const engine::Texture*, std::span<const engine::Vertex> vertices,
                     std::span<const int>) override {
    vertices_ += static_cast<int64_t>(vertices.size());
  }
  void EndFrame() override {}
  bool SaveSnapshot(const std::string&) override { return false; }
  int UploadCount() const override { return 0; }

  int64_t vertices_ = 0;
};

void BM_TextHeavyScreenSecondFrame(benchmark::State& state) {
  static const char* const kLines[] = {
      "今日任务 Daily quests",      "<color=yellow>金币</color> x 1200 🪙",
      "合成 Merge ➜ 升级!",         "Stage 12 第十二关 ⚔️",
      "领取奖励 Claim reward 🎁",    "<color=#ff6060>体力不足</color> Not enough energy",
      "🐱 小猫 Kitten Lv.3",         "签到第7天 Day 7 check-in ✅",
      "排行榜 Leaderboard 🏆 No.42",
  };
  engine::Engine engine;
  auto* root = engine::GameObject::Create("CanvasRoot");
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasScaler>();
  for (int i = 0; i < 40; ++i) {
    auto* o = engine::GameObject::Create("Label", root);
    engine::RectTransform* rt = o->AddRectTransform();
    rt->SetSize({320, 60});
    rt->SetAnchoredPosition({static_cast<float>(i % 2 * 340 - 170), static_cast<float>(600 - i / 2 * 62)});
    auto* text = o->AddComponent<engine::Text>();
    text->SetText(kLines[i % std::size(kLines)]);
    text->SetFontSize(24 + i % 3 * 4);
    text->SetAlignment(engine::TextAlignment::MiddleLeft);
  }
  CountingRenderer renderer;
  engine.SetRenderer(&renderer);
  engine.Frame();  // layout and rasterisation happen here
  int rasterized = engine::Font::RasterizedGlyphCount();

  for (auto _ : state) engine.Ui().Render(renderer);

  state.counters["rasterized_after_first"] =
      static_cast<double>(engine::Font::RasterizedGlyphCount() - rasterized);
  state.counters["vertices_per_frame"] =
      static_cast<double>(renderer.vertices_) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_TextHeavyScreenSecondFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
