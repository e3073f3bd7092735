// A real fight in the headless game: the guide's first board against stage
// 1, driven frame by frame by the main page, to a booked, saved and
// celebrated win.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/game_fixture.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "content/user_data.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_device.h"
#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_system.h"
#include "engine/preferences.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/world.h"
#include "fight/battle_manager.h"
#include "fight/bullet.h"
#include "fight/game_over_page.h"
#include "fight/role.h"
#include "fight/role_state.h"
#include "fight/role_state_machine.h"
#include "fight/start_scene.h"
#include "framework/ui_manager.h"

namespace {

// Tests call EnterWithBoard first and RunFight after it: the loaded scene supplies the roles and
// the particles in win_, and RunFight drives the fight with them.
class FightBattleTest : public GameTest {
 protected:
  // Loads the fight scene over the record's board; the main page gives the
  // fight the win particles and the money label.
  void EnterWithBoard(std::map<int32_t, int32_t> board) {
    GameDataManager& data = GameDataManager::Instance();
    data.userData.board = std::move(board);
    engine_.Scenes().LoadSceneNow(kStartSceneName);
    // The main page opens only after the minimum loading time; the extra half second lets it start
    // and hand over the particles and label read below.
    engine_.RunSeconds(StartScene::kMinLoadSeconds + 0.5);
    win_ = data.winParticles.Get();
    ASSERT_NE(win_, nullptr);
    EXPECT_NE(win_->effect, nullptr);
    EXPECT_NE(data.attackLabelTemplate, nullptr);
  }
  // Starts the fight on the record's stage and runs frames until it ends,
  // for at most two minutes.
  void RunFight(const std::function<void()>& eachFrame) {
    GameDataManager& data = GameDataManager::Instance();
    BattleManager::Instance().StartBattle(data.userData.stage);
    // The loop below runs only while this flag is set, and the fight's end clears it. A fight that
    // never ends stops at 45 * 120 = 5400 frames with the flag still set, which the callers check.
    data.inFight = true;
    for (int frame = 0; frame < 45 * 120 && data.inFight; ++frame) {
      engine_.Frame();
      if (eachFrame) eachFrame();
    }
  }
  bool Played(const std::string& clip) {
    // The clip is matched as a substring, so "win" finds a clip path that merely contains it. The
    // cast to a reference throws if the engine's device is not a recording one.
    for (const auto& e : dynamic_cast<engine::RecordingDevice&>(engine_.Audio()).Journal())
      if (e.kind == engine::RecordingDevice::Event::Kind::Play && e.clip.find(clip) != std::string::npos)
        return true;
    return false;
  }

  engine::ParticleSystem* win_ = nullptr;
};

TEST_F(FightBattleTest, TheGuidesFirstBoardWinsStageOneAndTheWinIsBookedSavedAndCelebrated) {
  GameDataManager& data = GameDataManager::Instance();
  // The board maps a cell to a hero id and is ordered by cell, so cell 3 comes before 13: roles[0]
  // is hero 201 and roles[1] is hero 101, the melee hero looked up below.
  EnterWithBoard({{13, 101}, {3, 201}});
  ASSERT_EQ(data.roles.size(), 2u);
  ASSERT_EQ(data.enemyRoles.size(), 1u);
  engine::LogCapture log;
  bool shot = false, walked = false;
  engine::GameObject* actors = engine_.GetWorld().Find("actorNode");
  RunFight([&] {
    for (const engine::Weak<Bullet>& bullet : BattleManager::Instance().bullets) {
      shot = true;
      EXPECT_EQ(bullet->gameObject()->parent(), actors) << "flying beside the heroes";
    }
    Role* melee = data.roles[1].Get();
    // Latches once true, since the hero leaves the move state again before the fight ends. States
    // are shared instances, so comparing addresses is enough.
    walked = walked || (melee && melee->machine->currentState == &MoveState::Instance());
  });
  ASSERT_FALSE(data.inFight) << "the fight ended within two minutes";
  EXPECT_TRUE(shot) << "the ranged hero's bullets flew";
  EXPECT_TRUE(walked) << "the melee hero walked up";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  EXPECT_EQ(data.userData.stage, 2);
  // A second Preferences object reads the file itself, so the check sees what reached the disk and
  // not the values the running game holds in memory.
  const engine::Preferences stored(engine_.App().PreferencesPath());
  EXPECT_EQ(UserData::FromJson(stored.GetString("USER_DATA")).stage, 2) << "saved at once";
  EXPECT_TRUE(win_->isPlaying());
  EXPECT_TRUE(Played("win"));
  EXPECT_GT(BattleManager::Instance().earnedMoney, 0);
  EXPECT_TRUE(BattleManager::Instance().bullets.empty());
  Role* enemy = data.enemyRoles[0].Get();
  EXPECT_EQ(enemy->life, 0);
  EXPECT_EQ(enemy->gameObject()->name(), "die_enemy_1_101|13");

  engine_.RunSeconds(BattleManager::kResultPageDelay + 0.1);
  auto* result = UIManager::Instance().FindActiveOf<GameOverPage>();
  ASSERT_NE(result, nullptr) << "the result page opened";
  EXPECT_TRUE(result->isWin);
  EXPECT_EQ(result->damagePercent, 1);
  for (const engine::Weak<Role>& own : data.roles) {
    if (own->life > 0) {
      EXPECT_EQ(own->anim->GetCurrentStateName(), "win");
    }
  }
}

TEST_F(FightBattleTest, AHeroWithoutARowIsSkippedWithOneErrorAndTheFightStillEnds) {
  // Opened before the scene loads, unlike in the test above, so that the loading page's error is
  // counted along with the board's.
  engine::LogCapture log;
  EnterWithBoard({{13, 101}, {5, 999}, {3, 201}});
  EXPECT_EQ(GameDataManager::Instance().roles.size(), 2u);
  // An empty function is allowed here because RunFight tests it before each call; calling an empty
  // std::function would throw.
  RunFight({});
  EXPECT_FALSE(GameDataManager::Instance().inFight);
  // One line from the loading page's preload, one from the board.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "loading: hero 999 has no RoleData row, skipped"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "board: hero 999 on cell 5 has no RoleData row, skipped"));
}

}  // namespace
