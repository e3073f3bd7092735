// The rate page, opened directly (nothing in the game opens it): its stars,
// the rating that closes it, and the feedback panel a low rating shows.
#include "fight/rate_page.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_fixture.h"
#include "engine/automation/node_paths.h"
#include "engine/ui/toggle.h"
#include "fight/start_scene.h"
#include "framework/ui_manager.h"

namespace {

// Each test starts from the start scene with its first page up, so that a pushed page has a live
// canvas under it.
class RatePageTest : public GameTest {
 protected:
  void SetUp() override {
    engine_.Scenes().LoadSceneNow(kStartSceneName);
    // Steps at most 225 frames and stops at the first one that shows the page.
    for (int i = 0; i < 45 * 5 && !UIManager::Instance().FindActivePage("ShowInfoPage"); ++i) engine_.Frame();
  }
  RatePage& Open() {
    RatePage* page = UIManager::Instance().PushPageOnce<RatePage>();
    EXPECT_NE(page, nullptr);
    engine_.RunFrames(2);
    return *page;
  }
  static size_t FeedBackPanels() { return engine::FindNodesByPath("Canvas/FeedBackPanel(Clone)").size(); }
  // Spells the toggles in their order, so three lit stars from the left read "***..", and a gap or
  // a wrong star shows up in the string.
  static std::string Stars(const RatePage& page) {
    std::string stars;
    for (const engine::Toggle* star : page.toggles) stars += star->isOn() ? '*' : '.';
    return stars;
  }
};

TEST_F(RatePageTest, ItOpensWithNoStarAndShowsTheFirstNStars) {
  RatePage& page = Open();
  EXPECT_EQ(page.GetPageName(), "RatePage");
  EXPECT_EQ(Stars(page), ".....");
  // Counting down from five makes each step turn a star off; the zero at the end must clear the
  // last one.
  const std::pair<int, const char*> cases[] = {{5, "*****"}, {4, "****."}, {3, "***.."},
                                               {2, "**..."}, {1, "*...."}, {0, "....."}};
  for (auto [n, stars] : cases) {
    page.ShowStars(n);
    EXPECT_EQ(Stars(page), stars) << n;
  }
}

TEST_F(RatePageTest, ARatingClosesThePageAndThreeOrFewerAskForFeedback) {
  // All five ratings share one scene, so a pass must leave neither the page nor the panel behind,
  // or the next count would be off.
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    Open();
    Tap("b" + std::to_string(n) + "@");
    EXPECT_EQ(UIManager::Instance().FindActiveOf<RatePage>(), nullptr);
    ASSERT_EQ(FeedBackPanels(), n <= 3 ? 1u : 0u);
    if (n > 3) continue;
    // The panel has no code of its own, but its button closes it.
    Tap("FeedBackPanel(Clone)/bg/okBtn");
    engine_.RunFrames(1);
    EXPECT_EQ(FeedBackPanels(), 0u);
  }
}

TEST_F(RatePageTest, CloseLeavesWithoutARating) {
  RatePage& page = Open();
  // The tap destroys the page, so it is watched through a weak reference that then reads null; the
  // plain reference must not be used after it.
  engine::Weak<RatePage> open = &page;
  Tap("RatePage/bg/closeBtn@");
  EXPECT_EQ(open.Get(), nullptr);
  EXPECT_EQ(FeedBackPanels(), 0u);
}

}  // namespace
