/*
 * Drives heroes through their idle, move, fight, win and die states one update at a time and
 * checks the state, clip, target and place each step leaves behind. A test places heroes on both
 * sides, calls StartBattle where a battle is needed, then steps a chosen hero, whose current state
 * may hand over to another. The states are shared instances, so what differs between heroes, such
 * as attackRole and attackOver, lives on the Role. The fight state waits on attackOver, which is
 * why several tests set it by hand.
 */
#include "fight/role_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "fight/role_state_machine.h"
#include "fight_rules_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Writes down the calls the machine makes on it.
struct Recorder : RoleState {
  // The journal is borrowed, not owned, so it must outlive the recorder. Two recorders write to
  // one journal, which is what shows the order of calls between states.
  explicit Recorder(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
  void Enter(Role&) override { journal->push_back(name + ".Enter"); }
  void Execute(Role&, float dt) override {
    journal->push_back(name + ".Execute " + std::to_string(int(dt * 10)));
  }
  void Exit(Role&) override { journal->push_back(name + ".Exit"); }
  std::string name;
  std::vector<std::string>* journal;
};

class RoleStateTest : public FightRulesTest {
 protected:
  void Step(Role* hero, float dt = 0.1f) { hero->update(dt); }
};

TEST_F(RoleStateTest, TheMachineExitsThenEntersEvenTheSameStateAndTicksTheCurrentOne) {
  std::vector<std::string> journal;
  Recorder a("a", &journal), b("b", &journal);
  Role* hero = Hero(101, false, 0, 0);
  RoleStateMachine machine(*hero, a);
  machine.Tick(0.5f);
  machine.ChangeState(b);
  machine.ChangeState(b);
  machine.Tick(0.2f);
  // No "a.Enter" stands first: the machine takes its starting state without entering it. The
  // second change to b still gives an exit and an enter, since equal states are not skipped.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Execute 5", "a.Exit", "b.Enter", "b.Exit", "b.Enter",
                                               "b.Execute 2"}));
  EXPECT_EQ(machine.owner, hero);
  EXPECT_TRUE(In(hero, IdleState::Instance())) << "a placed hero idles without entering";
  EXPECT_EQ(&MoveState::Instance(), &MoveState::Instance()) << "one shared instance";
}

TEST_F(RoleStateTest, AMeleeHeroAttacksItsTargetAtExactlyItsReachButTakesANewOneOnlyInsideIt) {
  Role* hero = Hero(101, false, 0, 0);
  Role* enemy = Hero(101, true, 0, 2.5f);
  Battle().StartBattle(1);

  Step(hero);
  // The distance is 2.5, and a new target must be strictly nearer than that, so the hero starts to
  // walk instead of attacking.
  EXPECT_TRUE(In(hero, MoveState::Instance())) << "no target yet, exactly at reach";
  EXPECT_EQ(Clip(hero), "move");
  // The move state counts 2.5 as in reach, so it sets the target and hands over before taking a
  // step. The attack itself waits for the next update, which is why attackOver is still true.
  Step(hero);
  EXPECT_TRUE(In(hero, FightState::Instance()));
  EXPECT_EQ(hero->attackRole.Get(), enemy);
  EXPECT_EQ(hero->gameObject()->localPosition(), (Vector3{0, 0, 0})) << "it did not walk";
  EXPECT_TRUE(hero->attackOver);
  Step(hero);
  EXPECT_FALSE(hero->attackOver) << "the attack started";
  EXPECT_EQ(Clip(hero), "attack");

  hero->AttackAnimationOver();
  enemy->gameObject()->SetLocalPosition({0, 0, 2.4f});
  Role* fresh = Hero(101, false, 5, 0);
  fresh->InitBattle();
  Step(fresh);
  EXPECT_TRUE(In(fresh, MoveState::Instance()));
  Role* inside = Hero(101, false, 0, 0.2f);
  inside->InitBattle();
  // From z 0.2 to z 2.4 is 2.2, less than 2.5, so the same step both picks the target and starts
  // the attack, with no walk between.
  Step(inside);
  EXPECT_EQ(inside->attackRole.Get(), enemy) << "strictly inside its reach it takes the target at once";
  EXPECT_FALSE(inside->attackOver);
}

TEST_F(RoleStateTest, AMeleeHeroBlockedByAnAllyInFrontAttacksFromWhereItStands) {
  Role* hero = Hero(101, false, 0, 0);
  Hero(101, false, 0.3f, 0.8f);  // ahead, within the two radii
  Role* enemy = Hero(101, true, 0, 10);
  Battle().StartBattle(1);
  hero->attackRole = enemy;
  // The ally at (0.3, 0.8) is about 0.85 away and keeps the hero from walking, so it attacks
  // although the target is far outside 2.5.
  Step(hero);
  EXPECT_TRUE(In(hero, FightState::Instance()));
  EXPECT_FALSE(hero->attackOver) << "it attacks at a distance of 10";
  EXPECT_FLOAT_EQ(hero->gameObject()->localEulerAngles().y, 0) << "facing its target";

  // Own heroes are listed in the order they were placed, so index 1 is the ally. At (0.5, 1.5) it
  // is about 1.58 away.
  Data().roles[1]->gameObject()->SetLocalPosition({0.5f, 0, 1.5f});
  // The attack begun above never ran to its end, and a running attack would hold the hero in the
  // fight state.
  hero->attackOver = true;
  Step(hero);
  EXPECT_TRUE(In(hero, MoveState::Instance())) << "an ally farther than the radii does not block";
}

TEST_F(RoleStateTest, TheMoveStepWalksTowardTheNearestOpponentAndStopsInReachOrBehindAnAlly) {
  Role* hero = Hero(101, false, 0, 0);
  Role* enemy = Hero(101, true, 6, 6);
  Battle().StartBattle(1);
  hero->machine->ChangeState(MoveState::Instance());
  Step(hero, 0.5f);
  // The enemy at (6, 6) lies at 45 degrees, measured from +z toward +x, hence sine for x and
  // cosine for z. Half a second at 2 units a second covers 1 unit, about 0.707 on each axis.
  const float r = 45 * 3.1415927f / 180;
  EXPECT_NEAR(hero->gameObject()->localPosition().x, std::sin(r) * 2 * 0.5f, 1e-5);
  EXPECT_NEAR(hero->gameObject()->localPosition().z, std::cos(r) * 2 * 0.5f, 1e-5);
  EXPECT_EQ(hero->gameObject()->localPosition().y, 0);
  EXPECT_NEAR(hero->gameObject()->localEulerAngles().y, 45, 1e-4);

  enemy->gameObject()->SetLocalPosition({0.7f, 0, 3});
  Step(hero, 0.5f);
  EXPECT_TRUE(In(hero, FightState::Instance())) << "in reach";
  EXPECT_EQ(hero->attackRole.Get(), enemy);

  Role* follower = Hero(101, false, 0.7f, 2);
  follower->machine->ChangeState(MoveState::Instance());
  enemy->gameObject()->SetLocalPosition({0.7f, 0, 20});
  // The hero now stands 0.9 ahead of the follower, while the enemy is 18 away: it is the block
  // that ends the walk, not the reach.
  hero->gameObject()->SetLocalPosition({0.7f, 0, 2.9f});
  Step(follower);
  EXPECT_TRUE(In(follower, FightState::Instance())) << "the ally in front stops it";
  EXPECT_EQ(follower->attackRole.Get(), enemy);
  EXPECT_EQ(follower->gameObject()->localPosition(), (Vector3{0.7f, 0, 2}));
}

TEST_F(RoleStateTest, MoveDoesNotRestartTheWalkClipItIsAlreadyPlaying) {
  Role* hero = Hero(101, false, 0, 0);
  Hero(101, true, 0, 20);
  Battle().StartBattle(1);
  hero->machine->ChangeState(MoveState::Instance());
  engine_->RunSeconds(0.5);
  ASSERT_EQ(hero->anim->GetCurrentStateName(), "move");
  // A restarted clip would drop back near 0, so a larger value after the second entry proves that
  // it ran on.
  const float played = hero->anim->GetCurrentStateNormalizedTime();
  hero->machine->ChangeState(MoveState::Instance());
  engine_->Frame();
  EXPECT_GT(hero->anim->GetCurrentStateNormalizedTime(), played) << "no new move trigger";
}

TEST_F(RoleStateTest, ALongRangeHeroKeepsShootingItsLivingTargetAndNeverMoves) {
  Role* shooter = Hero(201, false, 0, -12);
  Role* first = Hero(101, true, 0, 12);
  Role* second = Hero(101, true, 6, 12);
  Battle().StartBattle(1);
  Step(shooter);
  EXPECT_EQ(shooter->attackRole.Get(), first);
  EXPECT_FALSE(shooter->attackOver);

  shooter->attackOver = true;
  // Only 2 away now, against 24 for the first target, which is kept because it lives.
  second->gameObject()->SetLocalPosition({0, 0, -10});
  Step(shooter);
  EXPECT_EQ(shooter->attackRole.Get(), first) << "a nearer opponent does not draw it off";
  EXPECT_TRUE(In(shooter, FightState::Instance()));

  shooter->attackOver = true;
  first->life = 0;
  Step(shooter);
  EXPECT_EQ(shooter->attackRole.Get(), second);
  EXPECT_FLOAT_EQ(shooter->gameObject()->localEulerAngles().y, 0);
  EXPECT_EQ(shooter->gameObject()->localPosition(), (Vector3{0, 0, -12}));
}

TEST_F(RoleStateTest, AnAttackStillRunningHoldsTheHeroUnlessNoOpponentIsLeft) {
  Role* hero = Hero(101, false, 0, 0);
  Role* enemy = Hero(101, true, 0, 10);
  Battle().StartBattle(1);
  hero->attackOver = false;
  Step(hero);
  EXPECT_TRUE(In(hero, FightState::Instance()));
  EXPECT_EQ(hero->attackRole.Get(), nullptr);
  EXPECT_EQ(hero->gameObject()->localPosition(), (Vector3{0, 0, 0}));

  enemy->life = 0;
  // attackOver is still false here, so the check for living opponents has to come before the wait
  // for the attack's end.
  Step(hero);
  EXPECT_TRUE(In(hero, WinState::Instance()));
  EXPECT_EQ(Clip(hero), "win");
}

TEST_F(RoleStateTest, TheWatchedHerosSearchLineIsWrittenOnlyByAStepThatSearches) {
  struct Case {
    const char* what;
    bool walking;
    bool ready;
    bool opponentLives;
    size_t lines;
  };
  const std::vector<Case> cases = {
      {"fight, ready", false, true, true, 1},        {"fight, attack still running", false, false, true, 0},
      {"fight, nobody left", false, true, false, 0}, {"walk", true, true, true, 1},
      {"walk, nobody left", true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Left in the lists, the living enemy of the second case would keep the third from finding
    // nobody left.
    Data().roles.clear();
    Data().enemyRoles.clear();
    Role* hero = Hero(104, false, 0, 0);
    hero->roleData.ID = 105;
    Role* enemy = Hero(101, true, 0, 10);
    Battle().StartBattle(1);
    if (c.walking) hero->machine->ChangeState(MoveState::Instance());
    hero->attackOver = c.ready;
    if (!c.opponentLives) enemy->life = 0;
    engine::LogCapture log;
    Step(hero);
    size_t lines = 0;
    for (const engine::LogCapture::Line& line : log.Lines()) lines += line.text == "qorv 105 nearRole:";
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(In(hero, WinState::Instance()), !c.opponentLives);
  }
}

TEST_F(RoleStateTest, EverySurvivorOfTheWinningSideCelebratesOnItsNextStep) {
  Role* walker = Hero(101, false, 0, 0);
  Role* shooter = Hero(201, false, 3, -4);
  Role* enemy = Hero(101, true, 0, 10);
  Battle().StartBattle(1);
  walker->machine->ChangeState(MoveState::Instance());
  engine_->Frame();
  enemy->life = 0;
  Step(walker);
  Step(shooter);
  for (Role* hero : {walker, shooter}) {
    EXPECT_TRUE(In(hero, WinState::Instance()));
    EXPECT_EQ(Clip(hero), "win");
  }
}

TEST_F(RoleStateTest, ADyingHeroFallsHidesItsBarAndIsRenamedAndMovedLast) {
  struct Case {
    bool enemy;
    int32_t id, cell;
    const char* name;
  };
  for (const Case& c : {Case{false, 104, 7, "die_self_1_104|7"}, Case{true, 201, 12, "die_enemy_2_201|12"}}) {
    SCOPED_TRACE(c.name);
    GameObject* parent = GameObject::Create("actors");
    Role* hero = Hero(c.id, c.enemy, 0, 0, c.cell);
    hero->gameObject()->SetParent(parent);
    // A younger sibling leaves the hero at index 0, so index 1 afterwards shows that it was moved
    // to the end.
    GameObject::Create("after", parent);
    hero->machine->ChangeState(DieState::Instance());
    EXPECT_EQ(hero->gameObject()->name(), c.name);
    EXPECT_EQ(hero->gameObject()->GetSiblingIndex(), 1);
    EXPECT_FALSE(hero->lifeGo->activeSelf());
    EXPECT_EQ(Clip(hero), "die");
  }
}

TEST_F(RoleStateTest, IdleEntersTheIdleClip) {
  Role* hero = Hero(101, false, 0, 0);
  hero->machine->ChangeState(WinState::Instance());
  EXPECT_EQ(Clip(hero), "win");
  hero->machine->ChangeState(IdleState::Instance());
  EXPECT_EQ(Clip(hero), "idle");
}

}  // namespace
