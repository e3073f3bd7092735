/*
 * Exercises the fight's rules: targeting, start, end, booking and the delayed hand-over to the
 * result page. A typical test places heroes, calls StartBattle, raises inFight itself, sets lives
 * by hand and runs one UpdateBattle, which must notice the end and lower inFight. The record is
 * booked in that same update, while the page opens only after the engine has run past
 * kResultPageDelay. Battle(), Data() and the UI manager are shared state, so table-driven cases
 * empty the hero lists before placing new ones.
 */
#include "fight/battle_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/user_data.h"
#include "engine/effects/particle_system.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "fight/bullet.h"
#include "fight/game_over_page.h"
#include "fight_rules_fixture.h"
#include "framework/message_center.h"
#include "framework/ui_manager.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

class BattleManagerTest : public FightRulesTest {
 protected:
  // The result page opens on the scene's canvas, from a template without
  // widgets: what the page shows is its own tests' business.
  void SetUp() override {
    // Drops any manager left from before, so the one registered below knows only this test's
    // scene.
    UIManager::SetInstance(nullptr);
    const std::filesystem::path resources = dir_ / "resources";
    std::filesystem::create_directories(resources / "Prefab");
    // The temporary stream closes at the end of the statement, so the template is complete on disk
    // before anything can load it.
    std::ofstream(resources / "Prefab/GameOverPage.json") << R"({"name": "GameOverPage"})";
    engine::Resources::SetRoot(resources.string());
    GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    UIManager::Instance().RegisterScene(engine_->Scenes().ActiveSceneName());
  }
  void TearDown() override {
    engine::Resources::SetRoot("");
    UIManager::SetInstance(nullptr);
  }

  // Parses the saved text back, so a comparison with it covers writing and reading as well as the
  // value in memory.
  UserData StoredRecord() const { return UserData::FromJson(Stored().GetString("USER_DATA")); }
  // The result page the fight handed over to, or null.
  static GameOverPage* Result() { return UIManager::Instance().FindActiveOf<GameOverPage>(); }
  // Also closes the page and runs a frame, so a loop can call this once per case without finding
  // the previous page. A failed ASSERT leaves only this helper; the calling test goes on.
  void ExpectResult(bool isWin, float deamgePercent) {
    GameOverPage* page = Result();
    ASSERT_NE(page, nullptr) << "the result page opened";
    EXPECT_EQ(page->isWin, isWin);
    EXPECT_FLOAT_EQ(page->damagePercent, deamgePercent);
    UIManager::Instance().PopPage("GameOverPage");
    engine_->Frame();
  }
};

// Both opponents stand 5 away on the ground, at (3, 4) and (-3, 4), so only list order can
// separate them.
TEST_F(BattleManagerTest, TheNearestLivingOpponentIsFoundOnTheGroundAndTiesKeepTheFirst) {
  Role* hero = Hero(101, false, 0, 0);
  Role* first = Hero(101, true, 3, 4);
  Role* tied = Hero(101, true, -3, 4);
  EXPECT_EQ(Battle().FindNearestEnemy(*hero), first) << "equal distances: the first in the list";

  // With height counted, the first would be about 40.3 away and the tied one at 5 would win.
  first->gameObject()->SetLocalPosition({3, 40, 4});
  EXPECT_EQ(Battle().FindNearestEnemy(*hero), first) << "height is ignored";
  first->life = 0;
  EXPECT_EQ(Battle().FindNearestEnemy(*hero), tied) << "the dead are skipped";
  EXPECT_EQ(Battle().FindNearestEnemy(*tied), hero) << "an enemy looks among the own heroes";
  tied->life = 0;
  EXPECT_EQ(Battle().FindNearestEnemy(*hero), nullptr);
  EXPECT_FALSE(Battle().HasLiveEnemy(*hero));
  // The asking hero is dead itself here: the answer depends on the other side's lives, not on its
  // own.
  EXPECT_TRUE(Battle().HasLiveEnemy(*tied));

  engine::LogCapture log;
  Role* watched = Hero(105 - 1, false, 0, 0);
  // The hero is built from 104 and renumbered afterwards, so the log line must follow roleData.ID.
  watched->roleData.ID = 105;
  // Both opponents are dead by now, so the line is written even when the search finds nobody.
  Battle().FindNearestEnemy(*watched);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "qorv 105 nearRole:"));
}

// Own heroes advance toward higher z and enemies toward lower z, so the same offset changes
// meaning with the side. The ally is always 1 to the side, which must not count as ahead.
TEST_F(BattleManagerTest, AnAllyIsAheadOnlyStrictlyTowardTheOtherSide) {
  struct Case {
    const char* what;
    bool enemy;
    float allyZ;
    bool ahead;
  };
  const std::vector<Case> cases = {
      {"own side, farther up z", false, 2, true}, {"own side, level", false, 0, false},
      {"own side, behind", false, -2, false},     {"enemy side, lower z", true, -2, true},
      {"enemy side, level", true, 0, false},      {"enemy side, behind", true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Heroes of earlier cases stay in the scene; emptying the lists is what removes them as
    // candidates.
    Data().roles.clear();
    Data().enemyRoles.clear();
    Role* hero = Hero(101, c.enemy, 0, 0);
    Role* ally = Hero(101, c.enemy, 1, c.allyZ);
    EXPECT_EQ(Battle().FindNearestAllyAhead(*hero), c.ahead ? ally : nullptr);
  }
  Data().roles.clear();
  Role* hero = Hero(101, false, 0, 0);
  // The farther ally is listed first, at 6 against about 2.2, so taking the first match instead of
  // the nearest would fail.
  Role* far = Hero(101, false, 0, 6);
  Role* near = Hero(101, false, 1, 2);
  EXPECT_EQ(Battle().FindNearestAllyAhead(*hero), near);
  near->life = 0;
  EXPECT_EQ(Battle().FindNearestAllyAhead(*hero), far) << "the dead are skipped";
}

TEST_F(BattleManagerTest, StartingSumsFullLivesAndReadiesEveryHeroToFight) {
  Data().userData.stage = 3;
  Role* own = Hero(101, false, 0, -8);
  Role* ranged = Hero(201, false, 3, -12);
  Role* enemy = Hero(101, true, 0, 8);
  // Start from a worn hero: the total must count full life, 100 + 80 = 180, and not the 1 left
  // here.
  own->life = 1;
  own->attackOver = false;
  Battle().earnedMoney = 7;
  // Put in the list directly, without the pool, to take the path where a leftover bullet cannot be
  // given back.
  Battle().bullets.push_back(GameObject::Create("old")->AddComponent<Bullet>());
  Battle().StartBattle(3);

  EXPECT_EQ(Battle().stageData, Data().GetStageData(3));
  EXPECT_EQ(Battle().ownLifeTotal, 180);
  // The same hero 101 has 100 life on the own side, so stage 3 doubles it for the enemy.
  EXPECT_EQ(Battle().enemyLifeTotal, 200) << "enemies at the stage's life factor";
  EXPECT_EQ(own->life, 100);
  EXPECT_TRUE(own->attackOver);
  for (Role* hero : {own, ranged, enemy}) EXPECT_TRUE(In(hero, FightState::Instance()));
  EXPECT_TRUE(Battle().bullets.empty());
  EXPECT_EQ(Battle().earnedMoney, 0);
  // The object is looked for only after a frame, which gives the destruction time to take effect.
  engine_->Frame();
  EXPECT_EQ(engine::GameObject::FindInScenes("old"), nullptr)
      << "a bullet the pool did not make is destroyed";
}

TEST_F(BattleManagerTest, StartingGivesTheBulletsStillListedBackToThePool) {
  const auto model =
      engine::Template::Parse("shooter", R"({"name": "shooter", "children": [{"name": "bullet"}]})");
  GameObject* actors = GameObject::Create("actors");
  GameObject* made = Battle().bulletPool.Take(model, "bullet", actors);
  ASSERT_NE(made, nullptr);
  // Switched on explicitly, so the inactive state checked below can only come from StartBattle.
  made->SetActive(true);
  Battle().bullets.push_back(made->AddComponent<Bullet>());
  Battle().StartBattle(1);
  EXPECT_TRUE(Battle().bullets.empty());
  EXPECT_FALSE(made->activeSelf()) << "put away";
  EXPECT_EQ(Battle().bulletPool.Take(model, "bullet", actors), made) << "and taken again for the next shot";
}

// Buys beyond the first of a stage move into the totals and the stage counts return to 1: short 4
// + (3 - 1) = 6, long 2 + (1 - 1) = 2.
TEST_F(BattleManagerTest, AWonFightBooksTheStageAndSavesTheRecordAtOnce) {
  Data().userData.stage = 5;
  Data().userData.shortBuysStage = 3;
  Data().userData.longBuysStage = 1;
  Data().userData.shortBuysTotal = 4;
  Data().userData.longBuysTotal = 2;
  Data().userData.stageLosses = 2;
  Hero(101, false, 0, -8);
  Role* enemy = Hero(101, true, 0, 8);
  Battle().StartBattle(5);
  Data().inFight = true;
  enemy->life = 0;
  Battle().UpdateBattle(0.1f);

  EXPECT_FALSE(Data().inFight);
  // Both copies are compared without running the engine any further, so the save cannot be waiting
  // for the result page.
  for (const UserData& record : {Data().userData, StoredRecord()}) {
    EXPECT_EQ(record.stage, 6);
    EXPECT_EQ(record.shortBuysTotal, 6);
    EXPECT_EQ(record.longBuysTotal, 2);
    EXPECT_EQ(record.shortBuysStage, 1);
    EXPECT_EQ(record.longBuysStage, 1);
    EXPECT_EQ(record.stageLosses, 0);
  }
}

// Enemy life decides first: with none left the fight is won even if the own side fell in the same
// update. The damage share is 1 minus the enemy life left over its starting total.
TEST_F(BattleManagerTest, TheEndOfAFightIsDecidedByTheLifeLeftOnEachSide) {
  struct Case {
    const char* what;
    double ownLeft, enemyLeft;  // shares of the starting life
    bool win;
    float deamgePercent;
  };
  const std::vector<Case> cases = {
      {"a quarter of the enemy life left", 0, 0.25, false, 0.75f},
      {"all of it left", 0, 1, false, 0},
      {"both sides at 0 in one update", 0, 0, true, 1},
      {"the enemies gone", 0.5, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Data().roles.clear();
    Data().enemyRoles.clear();
    // Each finished fight changes stage and losses, so every case needs a new record.
    Data().userData = UserData{};
    Data().userData.stage = 1;
    Data().userData.stageLosses = 2;
    Role* own = Hero(101, false, 0, -8);
    Role* enemy1 = Hero(101, true, 0, 8);
    Role* enemy2 = Hero(101, true, 3, 8);
    Battle().StartBattle(1);
    Data().inFight = true;
    own->life = 100 * c.ownLeft;
    // Two enemies start with 100 each, and enemy1 carries the whole remainder: 0.25 gives 50 of
    // 200, hence 0.75 dealt. For a share of 1 it holds 200, more than its own full life, to make
    // the sum come out.
    enemy1->life = 200 * c.enemyLeft;
    enemy2->life = 0;
    Battle().UpdateBattle(0.1f);
    EXPECT_FALSE(Data().inFight);
    engine_->RunSeconds(BattleManager::kResultPageDelay + 0.1);
    ExpectResult(c.win, c.deamgePercent);
    EXPECT_EQ(StoredRecord().stage, c.win ? 2 : 1);
    EXPECT_EQ(StoredRecord().stageLosses, c.win ? 0 : 3);
  }
}

TEST_F(BattleManagerTest, TheFightGoesOnWhileBothSidesLiveAndAnEmptySideEndsItAtOnce) {
  Role* own = Hero(101, false, 0, -8);
  Role* enemy = Hero(101, true, 0, 8);
  Battle().StartBattle(1);
  Data().inFight = true;
  enemy->life = 1;
  Battle().UpdateBattle(0.1f);
  EXPECT_TRUE(Data().inFight);
  EXPECT_EQ(Battle().ownLife, 100);
  EXPECT_EQ(Battle().enemyLife, 1);
  EXPECT_DOUBLE_EQ(Battle().GetOwnLifeRatio(), 1);
  EXPECT_DOUBLE_EQ(Battle().GetEnemyLifeRatio(), 0.01);
  EXPECT_EQ(Data().userData.stage, 1);

  // Taken off the list before being destroyed, so the next start does not walk over a hero that is
  // gone.
  Data().roles.clear();
  GameObject::Destroy(own->gameObject());
  Battle().StartBattle(1);
  Data().inFight = true;
  Battle().UpdateBattle(0.1f);
  EXPECT_FALSE(Data().inFight) << "no own heroes: a loss";
  EXPECT_EQ(Data().userData.stageLosses, 1);
  // The starting total is 0 here, so the ratio has to be a defined 0 and not the result of 0 / 0.
  EXPECT_EQ(Battle().GetOwnLifeRatio(), 0) << "an empty side's bar is empty";
  engine_->RunSeconds(BattleManager::kResultPageDelay + 0.1);
  // The second start refilled the enemy from 1 to 100, so the damage share is 0 and not 0.99.
  ExpectResult(false, 0);
}

// The shooter dies while its bullet is still under way. The run of 3 seconds leaves time for a
// late hit, and the enemy's unchanged 100 shows there was none.
TEST_F(BattleManagerTest, BulletsInFlightAtTheEndAreDestroyedAndNeverHit) {
  Role* own = Hero(201, false, 0, -8);
  Role* enemy = Hero(101, true, 0, 8);
  Battle().StartBattle(1);
  Data().inFight = true;
  auto* bullet = GameObject::Create("arrow")->AddComponent<Bullet>();
  bullet->gameObject()->SetLocalPosition({0, 1, -8});
  bullet->Init(*own, *enemy, 10);
  Battle().bullets.push_back(bullet);
  own->life = 0;
  Battle().UpdateBattle(0.5f);
  EXPECT_FALSE(Data().inFight);
  EXPECT_TRUE(Battle().bullets.empty());
  engine_->RunSeconds(3);
  EXPECT_EQ(GameObject::FindInScenes("arrow"), nullptr);
  EXPECT_EQ(enemy->life, 100);
}

TEST_F(BattleManagerTest, TheMainPageHidesHalfASecondAfterTheEndAndTheResultFollowsAtTwoOnRealTime) {
  int hidden = 0;
  struct Listener {
    int* count;
    void OnHide() { ++*count; }
  } listener{&hidden};
  MessageCenter::Instance().AddListener("HideShowInfoPage", engine::Delegate<>(&listener, &Listener::OnHide),
                                        0);
  Hero(101, false, 0, -8);
  Role* enemy = Hero(101, true, 0, 8);
  auto* particles = GameObject::Create("win")->AddComponent<engine::ParticleSystem>();
  Data().winParticles = particles;
  Battle().StartBattle(1);
  Data().inFight = true;
  enemy->life = 0;
  // Game time stands still from before the end is noticed, so both delays must be counted in real
  // time.
  engine::Time::SetTimeScale(0);
  Battle().UpdateBattle(0.1f);
  EXPECT_TRUE(particles->isPlaying()) << "a win plays the win particles";
  engine_->RunSeconds(0.4);
  EXPECT_EQ(hidden, 0);
  engine_->RunSeconds(0.2);
  EXPECT_EQ(hidden, 1) << "the paused game time does not hold it back";
  // The run times add up to 0.4, 0.6, 1.9 and 2.1 seconds, bracketing the hide at 0.5 and the page
  // at 2.
  engine_->RunSeconds(1.3);
  EXPECT_EQ(Result(), nullptr);
  engine_->RunSeconds(0.2);
  ExpectResult(true, 1);
  engine::Time::SetTimeScale(1);
  // The listener lives on this test's stack, so it must be unregistered before the function
  // returns. The delegate is rebuilt from the same object and method to name the entry.
  MessageCenter::Instance().RemoveListener("HideShowInfoPage",
                                           engine::Delegate<>(&listener, &Listener::OnHide));
}

TEST_F(BattleManagerTest, ADroppedManagerSendsNothingMoreAndItsSuccessorFindsTheHeroesParentAgain) {
  Hero(101, false, 0, -8);
  Role* enemy = Hero(101, true, 0, 8);
  Battle().StartBattle(1);
  Data().inFight = true;
  enemy->life = 0;
  Battle().UpdateBattle(0.1f);
  engine::LogCapture log;
  // Dropped after the win is booked but before the page is due, so the pending hand-over must go
  // with the manager.
  BattleManager::SetInstance(nullptr);
  engine_->RunSeconds(BattleManager::kResultPageDelay + 0.5);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "GameOverPage [true, 1]"));

  EXPECT_FALSE(Battle().actorNode) << "no \"actorNode\" in this scene";
  GameObject* actors = GameObject::Create("actorNode");
  // The manager made above had already looked and found nothing; a new one is needed to look again
  // now that the node exists.
  BattleManager::SetInstance(nullptr);
  EXPECT_EQ(Battle().actorNode.Get(), actors);
}

}  // namespace
