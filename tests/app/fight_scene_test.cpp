// The fight world's scene booted headless on the compiled content: the
// board, the heroes of the record and the stage, the loading view, the way
// back to the merge world, and an off-screen snapshot of what a player sees.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/game_fixture.h"
#include "content/game_data_manager.h"
#include "engine/animation/animator.h"
#include "engine/preferences.h"
#include "engine/render/sdl_renderer.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/sprite_renderer.h"
#include "fight/floor.h"
#include "fight/role.h"
#include "fight/show_info_page.h"
#include "fight/start_scene.h"
#include "framework/game_utils.h"
#include "framework/ui_manager.h"

namespace {

// Each test gets a freshly booted game from GameTest; the helpers here load the fight world into
// it and look up its nodes.
class FightSceneTest : public GameTest {
 protected:
  // The default runs half a second past the minimum loading time, so the loading view has closed
  // and the board is filled. A test that passes less stops while that view is still up.
  void EnterFight(double seconds = StartScene::kMinLoadSeconds + 0.5) {
    engine_.Scenes().LoadSceneNow(kStartSceneName);
    engine_.RunSeconds(seconds);
  }
  engine::GameObject* Find(const std::string& path) { return engine_.GetWorld().Find(path); }
  // Searches only the top level of the active scene and returns the first exact match or null, so
  // the scene has to be loaded first.
  engine::GameObject* Root(const std::string& name) {
    for (engine::GameObject* root : engine_.GetWorld().ActiveScene().GetRootGameObjects())
      if (root->name() == name) return root;
    return nullptr;
  }
  // Valid only after EnterFight: each step of the path is dereferenced without a check.
  StartScene* LoadingPage() { return Root("Canvas")->Find("StartScene")->GetComponent<StartScene>(); }
};

TEST_F(FightSceneTest, TheBoardHasFifteenCellsPerSideAndOnlyTheOwnOnesTakeTouches) {
  // A tenth of a second is enough, because the cells have to stand while the loading view is still
  // up.
  EnterFight(0.1);
  for (const char* name : {"CameraRoot", "actorNode", "SceneNode", "airplane", "Canvas"})
    EXPECT_NE(Root(name), nullptr) << name << " is a root object of the scene";
  engine::GameObject* actors = Root("actorNode");
  for (int cell = 1; cell <= 15; ++cell) {
    SCOPED_TRACE("cell " + std::to_string(cell));
    engine::GameObject* own = actors->Find("self/grid" + std::to_string(cell));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->layer(), 9);
    EXPECT_NE(own->GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(own->GetComponent<Floor>(), nullptr);
    EXPECT_EQ(own->GetComponent<Floor>()->CellNumber(), cell);
    ASSERT_NE(own->FindChild("select"), nullptr);
    EXPECT_FALSE(own->FindChild("select")->activeSelf());
    // Cell positions are two-dimensional: their y becomes the local z and the board lies at height
    // 0. The hero on cell 3, for example, rests at (0, 0, -12).
    const engine::Vector2 at = GameUtils::GetCellPosition(false, cell);
    EXPECT_EQ(own->localPosition(), (engine::Vector3{at.x, 0, at.y}));
    engine::GameObject* enemy = actors->Find("enemy/grid" + std::to_string(cell));
    ASSERT_NE(enemy, nullptr);
    // A missing Floor is what sets an enemy cell apart here; its layer and collider are not
    // checked.
    EXPECT_EQ(enemy->GetComponent<Floor>(), nullptr);
    const engine::Vector2 far = GameUtils::GetCellPosition(true, cell);
    EXPECT_EQ(enemy->localPosition(), (engine::Vector3{far.x, 0, far.y}));
  }
  EXPECT_EQ(Root("airplane")->layer(), 10);
  auto* camera = Root("CameraRoot")->GetComponent<engine::Animator>();
  ASSERT_NE(camera, nullptr);
  for (const char* trigger : {"newstage", "reset", "start", "upgrade1", "upgrade15"})
    EXPECT_TRUE(camera->controller()->HasTrigger(trigger)) << trigger;
  // Pins the upper end of the upgrade triggers: 1 and 15 exist, 16 does not.
  EXPECT_FALSE(camera->controller()->HasTrigger("upgrade16"));
}

TEST_F(FightSceneTest, ANewPlayerSeesTheirHeroOnCellThreeAgainstStageOne) {
  EnterFight();
  GameDataManager& data = GameDataManager::Instance();
  ASSERT_EQ(data.roles.size(), 1u);
  Role* own = data.roles[0].Get();
  ASSERT_NE(own, nullptr);
  // The name ends in the cell number, the same 3 that brickIndex holds.
  EXPECT_EQ(own->gameObject()->name(), "self_1_101|3");
  EXPECT_EQ(own->gameObject()->parent(), Root("actorNode"));
  EXPECT_EQ(own->brickIndex, 3);
  EXPECT_EQ(own->originalPos, (engine::Vector3{0, 0, -12}));
  EXPECT_FLOAT_EQ(own->gameObject()->localPosition().z, -12) << "its idle bob only lifts it";
  ASSERT_EQ(data.enemyRoles.size(), 1u);
  Role* enemy = data.enemyRoles[0].Get();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->gameObject()->name(), "enemy_1_101|13");
  EXPECT_TRUE(enemy->isEnemy);
  EXPECT_FLOAT_EQ(enemy->gameObject()->localEulerAngles().y, 180);
  EXPECT_EQ(Root("SceneNode")->ChildCount(), 1) << "the stage's scenery";
  // The file is tested first, so Preferences opens it only if it exists. Both a missing file and a
  // file without the key pass.
  EXPECT_FALSE(std::filesystem::exists(engine_.App().PreferencesPath()) &&
               engine::Preferences(engine_.App().PreferencesPath()).HasKey("USER_DATA"))
      << "a new player's record waits for the first change";
}

TEST_F(FightSceneTest, TheLoadingViewStaysThreeSecondsAndItsBarNeverGoesBack) {
  EnterFight(0.05);
  StartScene* page = LoadingPage();
  engine::GameObject* loading = page->loadingNode;
  ASSERT_NE(loading, nullptr);
  float last = page->shownProgress;
  // The page counts from its first frame; stop a step short of 3 s.
  const float start = engine::Time::TimeSinceStart();
  // The loop ends at 2.7 s or slightly later, with the view still up. The 0.05 s spent before
  // `start` and the 0.3 s run afterwards bring the total to at least 3.05 s, past the minimum. A
  // smaller margin could let the last five-frame step cross the limit inside the loop.
  while (engine::Time::TimeSinceStart() - start < StartScene::kMinLoadSeconds - 0.3f) {
    engine_.RunFrames(5);
    EXPECT_TRUE(loading->activeSelf()) << "at " << engine::Time::TimeSinceStart() - start << " s";
    // Equal values pass, since the bar may stand still between samples but may not fall.
    EXPECT_GE(page->shownProgress, last);
    last = page->shownProgress;
  }
  // The bar is full while the view is still shown, so it is the minimum time and not the loading
  // that keeps it open.
  EXPECT_FLOAT_EQ(page->progress->fillAmount(), 1) << "everything loaded well before 3 s";
  engine_.RunSeconds(0.3);
  EXPECT_FALSE(loading->activeSelf());
}

TEST_F(FightSceneTest, TheReturnButtonLeadsBackAndASecondVisitReusesTheOpenBundle) {
  GameDataManager::Instance().userData.stage = 3;  // past the guide, which hides the way back
  EnterFight();
  Tap("info@/returnBtn@");
  engine_.RunFrames(2);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), kGameSceneName);
  EXPECT_TRUE(GameManager::Instance().fightSceneVisited);
  // Leaving has to empty the list. If the old hero stayed in it, the second visit below would
  // count two roles instead of one.
  EXPECT_TRUE(GameDataManager::Instance().roles.empty());

  EnterFight();
  EXPECT_EQ(GameDataManager::Instance().roles.size(), 1u) << "the board again, from the open bundle";
  EXPECT_EQ(UIManager::Instance().scenePages.count(kStartSceneName), 1u);
}

TEST_F(FightSceneTest, OffscreenSnapshotShowsTheLitBoardWithBothSides) {
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine_.SetRenderer(renderer.get());
  GameDataManager::Instance().userData.stage = 3;  // past the guide's dark cover
  EnterFight();
  engine_.RunFrames(1);
  const auto out = std::filesystem::temp_directory_path() / "fight_scene.png";
  ASSERT_TRUE(renderer->SaveSnapshot(out.string()));
  auto* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // Tiles lie where their cells are: cool on the player's side, warm on the
  // enemy's, with the green ground of the scenery between the two sides.
  auto pixel = [&](engine::Vector3 world) {
    // Screen y grows upwards while the snapshot's rows count from the top, hence the flip: y =
    // 1000 is read from row 280.
    const engine::Vector2 at = camera->WorldToScreenPoint(world);
    const uint32_t p = renderer->PixelAt(int(at.x), 1280 - int(at.y));
    // Red sits in the lowest byte, then green, then blue: 0x0030A0F0 gives {240, 160, 48}.
    return std::array<int, 3>{int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF)};
  };
  const engine::Vector2 own = GameUtils::GetCellPosition(false, 7),
                        enemy = GameUtils::GetCellPosition(true, 7);
  const auto ownTile = pixel({own.x, 0, own.y}), enemyTile = pixel({enemy.x, 0, enemy.y});
  const auto between = pixel({-3, 0, 0});
  // The tiles are compared by channel difference instead of exact colour, so lighting may shift
  // them as long as blue leads red by more than 20 here, and red leads blue by as much on the
  // enemy's tile.
  EXPECT_GT(ownTile[2], ownTile[0] + 20) << "own tile";
  EXPECT_GT(enemyTile[0], enemyTile[2] + 20) << "enemy tile";
  EXPECT_GT(between[1], between[0]) << "ground";
  EXPECT_GT(between[1], between[2]) << "ground";
  // The engine outlives this local renderer, so it is detached before the renderer is destroyed.
  engine_.SetRenderer(nullptr);
}

// Each side's life bar over a fight reads in its side's colour: the enemy's
// red, the player's green.
TEST_F(FightSceneTest, TheLifeBarsOfAFightShowRedForTheEnemyAndGreenForThePlayer) {
  auto renderer = engine::SdlRenderer::Offscreen(720, 1280);
  engine_.SetRenderer(renderer.get());
  GameDataManager::Instance().userData.stage = 3;  // past the guide
  EnterFight();
  auto* page = dynamic_cast<ShowInfoPage*>(UIManager::Instance().FindActivePage("ShowInfoPage"));
  ASSERT_NE(page, nullptr);
  // Starts the fight by calling the button's handler directly, so this test does not depend on the
  // button's position or on touch input.
  page->OnPlayBtnClicked();
  engine_.RunFrames(1);
  // The middle of a bar's left third, which stays filled for a while.
  auto colour = [&](engine::Image* fill) {
    const engine::Rect r = engine::UiSystem::ScreenRectOf(fill->gameObject());
    // For a bar 300 wide the sample lies 50 from its left edge, so it stays on the fill until the
    // life drops to about a sixth.
    const uint32_t p = renderer->PixelAt(int(r.x + r.width / 6), 1280 - int(r.y + r.height / 2));
    return std::array<int, 3>{int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF)};
  };
  const auto enemy = colour(page->enemyLifeProgress), own = colour(page->playerLifeProgress);
  // The wide margin is what separates red from brown: red 200 with green 90 passes, red 200 with
  // green 140 does not.
  EXPECT_GT(enemy[0], enemy[1] + 80) << "red, not brown: " << enemy[0] << "," << enemy[1] << "," << enemy[2];
  EXPECT_GT(enemy[0], enemy[2] + 80);
  EXPECT_GT(own[1], own[0] + 40) << "green";
  engine_.SetRenderer(nullptr);
}

}  // namespace
