// The three reward pages drawn off-screen at 720x1280 over the fight scene:
// each shows its panel and its parts where the template puts them. The
// pictures are left in the temporary folder to be looked at.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/sdl_renderer.h"
#include "reward_pages_fixture.h"

namespace {

using Rgb = std::array<int, 3>;
class RewardSnapshotTest;

struct SnapshotCase {
  const char* name;
  std::function<void(RewardSnapshotTest&)> open;
  // Points in pixels from the top left and what must be drawn there.
  std::array<int, 2> panel, green, extra;
  std::function<bool(Rgb)> extraLooks;
};

class RewardSnapshotTest : public RewardPagesTest, public ::testing::WithParamInterface<SnapshotCase> {
 public:
  // The page's own frames, shown after the thanks button has come and the
  // shine has turned.
  template <class T>
  T* Show(const PageArgs& args = {}) {
    T* page = Open<T>(args);
    engine_.RunSeconds(2.2);
    return page;
  }
  // Collected with videos off: the box open and the gold in flight.
  void ShowOpenedBox() {
    Data().rewardedAdsEnabled = false;
    Press(Show<ExtraCashPage>()->collectBtn);
    engine_.RunSeconds(0.4);
  }
};

bool Cream(Rgb p) { return p[0] > 220 && p[1] > 200 && p[2] > 160; }
bool Green(Rgb p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; }

TEST_P(RewardSnapshotTest, ThePageDrawsItsPanelAndParts) {
  const SnapshotCase& c = GetParam();
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine_.SetRenderer(renderer.get());
  Data().userData.stage = 5;
  c.open(*this);
  engine_.RunFrames(1);
  const auto out = std::filesystem::temp_directory_path() / ("reward_" + std::string(c.name) + ".png");
  ASSERT_TRUE(renderer->SaveSnapshot(out.string()));
  auto pixel = [&](std::array<int, 2> at) {
    const uint32_t p = renderer->PixelAt(at[0], at[1]);
    return Rgb{int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF)};
  };
  EXPECT_TRUE(Cream(pixel(c.panel))) << "panel";
  EXPECT_TRUE(Green(pixel(c.green))) << "video button";
  EXPECT_TRUE(c.extraLooks(pixel(c.extra))) << "the page's own picture";
  engine_.SetRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RewardSnapshotTest,
    ::testing::Values(SnapshotCase{"NewRolePage",
                                   [](RewardSnapshotTest& t) { t.Show<NewRolePage>({int32_t(103)}); },
                                   {60, 640},
                                   {560, 1040},
                                   {360, 1200},
                                   // the thanks button, grey, below the panel
                                   [](Rgb p) { return p[0] > 120 && std::abs(p[0] - p[2]) < 40; }},
                      SnapshotCase{"OffLinePage",
                                   [](RewardSnapshotTest& t) { t.Show<OffLinePage>({int32_t(3)}); },
                                   {70, 640},
                                   {620, 920},
                                   {215, 920},
                                   // the collect button, blue
                                   [](Rgb p) { return p[2] > p[0] + 60; }},
                      SnapshotCase{"ExtraCashPage",
                                   [](RewardSnapshotTest& t) { t.Show<ExtraCashPage>(); },
                                   {70, 640},
                                   {560, 910},
                                   {300, 600},
                                   // the closed box, red
                                   [](Rgb p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }},
                      SnapshotCase{"ExtraCashPageOpened",
                                   [](RewardSnapshotTest& t) { t.ShowOpenedBox(); },
                                   {70, 640},
                                   {560, 910},
                                   {360, 440},
                                   // the gold thrown up out of the open box
                                   [](Rgb p) { return p[0] > 200 && p[1] > 120 && p[2] < 120; }}),
    [](const ::testing::TestParamInfo<SnapshotCase>& info) { return std::string(info.param.name); });

}  // namespace
