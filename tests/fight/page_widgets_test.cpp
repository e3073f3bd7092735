// The small widgets where the fight world's templates put them: the ring
// that counts down on a new super offer's badge, the sparkles about a new
// hero drawn inside the page, and the money popups that face the camera.
// Snapshots at 720x1280 are left in the temporary folder to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/game_const.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/ui_particles.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "fight/role.h"
#include "framework/change_rotator.h"
#include "framework/circle_work.h"
#include "reward_pages_fixture.h"

namespace {

class PageWidgetsTest : public RewardPagesTest {
 protected:
  // Draws the next frame and leaves it as <name>.png in the temporary folder.
  void Snapshot(const std::string& name) {
    if (!renderer_) {
      renderer_ = engine::SdlRenderer::Offscreen(720, 1280);
      engine_.SetRenderer(renderer_.get());
    }
    engine_.RunFrames(1);
    EXPECT_TRUE(renderer_->SaveSnapshot((std::filesystem::temp_directory_path() / (name + ".png")).string()));
  }
  void TearDown() override {
    if (renderer_) engine_.SetRenderer(nullptr);
    RewardPagesTest::TearDown();
  }
  // A free-play stage with no gold: neither side is affordable. Once the
  // countdown is over, the main page's heartbeat shows a new offer with its
  // badge; the heartbeat after it, 20 s on, finds the offer no longer new.
  engine::GameObject* WaitForNewSuperOffer() {
    Data().userData.gold = 0;
    Board(5, {{GameConst::CellOrder[0], 101}});
    Data().superAdTimeLeft = -0.01f;
    for (int frame = 0; frame < 45 * 21 && Data().superAdOffer.empty(); ++frame) engine_.Frame();
    return Data().superAdOffer == "short" ? page_->shortProgress : page_->longProgress;
  }

  std::unique_ptr<engine::SdlRenderer> renderer_;
};

TEST_F(PageWidgetsTest, ANewSuperOffersBadgeRingDrainsOverTheTwentySecondsTheBadgeShows) {
  engine::GameObject* badge = WaitForNewSuperOffer();
  ASSERT_TRUE(badge->activeInHierarchy());
  engine::GameObject* countdown = badge->FindChild("countdown");
  ASSERT_NE(countdown, nullptr);
  const auto* ring = countdown->GetComponent<CircleWork>();
  ASSERT_NE(ring, nullptr);
  Snapshot("widgets_super_offer_start");
  ASSERT_NE(ring->fillImage.Get(), nullptr) << "the ring is the countdown's first child";
  EXPECT_NEAR(ring->fillImage->fillAmount(), 1, 0.01);

  engine_.RunSeconds(5);
  Snapshot("widgets_super_offer_5s");
  EXPECT_NEAR(ring->fillImage->fillAmount(), 0.75, 0.01);
  engine_.RunSeconds(10);
  Snapshot("widgets_super_offer_15s");
  EXPECT_NEAR(ring->fillImage->fillAmount(), 0.25, 0.01);
  ASSERT_TRUE(badge->activeSelf());
  engine_.RunSeconds(5.1);
  EXPECT_FALSE(badge->activeSelf()) << "the next heartbeat's refresh";
  EXPECT_LT(ring->fillImage->fillAmount(), 0.01) << "run out with it";
}

TEST_F(PageWidgetsTest, TheNewHerosSparklesDrawInsideThePageAndCatchNoTouch) {
  NewRolePage* page = Open<NewRolePage>({int32_t(103)});
  engine::GameObject* stars = page->gameObject()->Find("bg/sparkles/stars");
  ASSERT_NE(stars, nullptr);
  const auto* drawn = stars->GetComponent<engine::UIParticles>();
  ASSERT_NE(drawn, nullptr) << "made an interface graphic";
  EXPECT_FALSE(drawn->raycastTarget());
  engine_.RunSeconds(1);
  Snapshot("widgets_new_role_1s");
  const auto* system = stars->GetComponent<engine::ParticleSystem>();
  EXPECT_TRUE(system->isAlive());
  engine_.RunSeconds(1.5);
  Snapshot("widgets_new_role_2_5s");
  EXPECT_TRUE(system->isPlaying()) << "the sparkles go on while the page is open";
}

// A world canvas is drawn facing the screen, with its children turned as
// they are turned against it. The hero's canvas and its money popup both face
// the camera, so the popup lies flat in its canvas and reads upright on both
// sides, though the enemies are turned round.
TEST_F(PageWidgetsTest, AMoneyPopupFacesTheCameraOnEitherSide) {
  Board(5, {{GameConst::CellOrder[0], 101}});
  ASSERT_FALSE(Data().enemyRoles.empty());
  Role* own = Data().GetRole(GameConst::CellOrder[0]);
  Role* enemy = Data().enemyRoles.front().Get();
  ASSERT_TRUE(own && enemy);
  for (Role* hero : {own, enemy}) hero->ShowMoneyPopup(120);
  engine_.RunSeconds(0.6);
  Snapshot("widgets_money_popups");
  const engine::Quaternion camera = engine::Camera::main()->gameObject()->rotation();
  auto facesCamera = [&](const engine::GameObject& o) {
    return std::abs((camera.Inverse() * o.rotation()).w) > 1 - 1e-4;
  };
  for (Role* hero : {own, enemy}) {
    SCOPED_TRACE(hero->isEnemy ? "enemy" : "own");
    engine::GameObject* canvas = hero->gameObject()->Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* label = canvas->GetChild(canvas->ChildCount() - 1);
    ASSERT_NE(label->GetComponent<ChangeRotator>(), nullptr);
    EXPECT_TRUE(facesCamera(*canvas));
    EXPECT_TRUE(facesCamera(*label));
    EXPECT_NEAR(std::abs(label->localRotation().w), 1, 1e-4) << "the popup is turned against its canvas";
  }
}

// The killing hit's popup rises from a hero that falls flat: it keeps the
// size of a popup over a hero that stands.
TEST_F(PageWidgetsTest, AMoneyPopupKeepsItsSizeAsItsHeroFalls) {
  Board(5, {{GameConst::CellOrder[0], 101}});
  Role* standing = Data().GetRole(GameConst::CellOrder[0]);
  Role* falling = Data().enemyRoles.front().Get();
  ASSERT_TRUE(standing && falling && falling->anim);
  for (Role* hero : {standing, falling}) hero->ShowMoneyPopup(120);
  falling->anim->SetTrigger("die");
  engine_.RunSeconds(0.8);
  Snapshot("widgets_money_popup_falling");
  ASSERT_LT(falling->gameObject()->Find("model")->localScale().y, 0.5f) << "fallen";
  auto popupScale = [](Role* hero) {
    engine::GameObject* canvas = hero->gameObject()->Find("Canvas");
    return canvas->GetChild(canvas->ChildCount() - 1)->lossyScale();
  };
  const engine::Vector3 fallen = popupScale(falling), stood = popupScale(standing);
  EXPECT_NEAR(fallen.x, stood.x, 1e-4);
  EXPECT_NEAR(fallen.y, stood.y, 1e-4);
}

}  // namespace
