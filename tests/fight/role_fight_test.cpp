/*
 * Plays single hits between a few heroes and checks the life, money, labels and bullets that come
 * of them. Heroes are placed first, then InitBattle or StartBattle readies them, and only then
 * does a test set a life or a target of its own. Hits are struck by calling OnAttack, or
 * AttackEvent as the attack animation would, so no test waits for a hero to choose its target.
 * Bullets move when a test calls UpdateBattle, while labels and flashes run on engine frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/game_data_manager.h"
#include "engine/effects/particle_system.h"
#include "engine/template.h"
#include "engine/ui/text.h"
#include "fight/bullet.h"
#include "fight_rules_fixture.h"

namespace {

using engine::GameObject;
using engine::SpriteRenderer;

// A ranged model whose hand holds the hidden weapon with its bullet, which
// points along +X and leaves a trail.
std::string RangedModel() {
  std::string nodes = R"({"name": "Weapons", "active": false, "children": [
      {"name": "bullet", "position": [0, 0.2, 0], "children": [
          {"name": "trail", "components": [{"type": "ParticleSystem"}]}]}]})";
  // The tree is built from the inside out along the weapon's path. For a path like
  // "model/a/b/Weapons" the last name is cut off, since the text above already holds it; then b
  // and a are wrapped round it in turn.
  std::string path = Role::kWeaponPath;
  path = path.substr(0, path.rfind('/'));
  // Only the first pass, the weapon's direct parent, gets the hand's offset. The loop stops with
  // one name left, the root part that the text below supplies as "model".
  for (bool hand = true; path.find('/') != std::string::npos; hand = false) {
    const std::string name = path.substr(path.rfind('/') + 1);
    nodes = R"({"name": ")" + name + "\"" + (hand ? R"(, "position": [0.5, 1, 0])" : "") +
            R"(, "children": [)" + nodes + "]}";
    path = path.substr(0, path.rfind('/'));
  }
  return R"({"name": "201", "children": [{"name": "model", "children": [
      {"name": "body", "components": [{"type": "SpriteRenderer"}]}, )" +
         nodes + R"(]}, {"name": "beatPos", "position": [0, 1, 0]}]})";
}

// Adds to the rules fixture a ranged hero with a real bullet to copy, and a money label.
class RoleFightTest : public FightRulesTest {
 protected:
  // The ranged row fires the copy of its model's bullet.
  Role* Shooter(float x, float z) {
    // This is a reference into the shared table, so the row has to be filled in before Init reads
    // it for the new hero.
    RoleData& row = Data().roleTable[201];
    row.model = "Prefab/Hero/201.prefab";
    row.bulletRes = std::string(Role::kWeaponPath) + "/bullet";
    auto model = engine::Template::Parse(row.model, RangedModel());
    Data().CacheModel(row.model, model);
    // Holds on to the template until the fixture is destroyed.
    models_.push_back(model);
    GameObject* hero = model->Instantiate();
    hero->AddComponent<engine::Animator>()->SetController(controller_);
    auto* role = hero->AddComponent<Role>();
    role->Init(201, false, 3, {x, 0, z});
    Data().roles.push_back(role);
    return role;
  }
  void UseLabel() {
    Data().attackLabelTemplate =
        engine::Template::Parse("Prefab/attackLabel.prefab",
                                R"({"name": "attackLabel", "components": [{"type": "Text", "text": "$0"}]})");
  }
  // A new label is added at the end of the canvas, after the life bar, so the last child is the
  // latest one.
  static std::string LabelText(Role* hero) {
    GameObject* canvas = hero->gameObject()->Find("Canvas");
    GameObject* label = canvas->GetChild(canvas->ChildCount() - 1);
    return label->GetComponent<engine::Text>()->text();
  }
  std::vector<std::shared_ptr<engine::Template>> models_;
};

TEST_F(RoleFightTest, AHitTakesTheAttackValueAndNeverGoesBelowZero) {
  struct Case {
    const char* what;
    double lifeBefore;
    double lifeAfter;
    bool dies;
  };
  // The attacker hits for 30: 100 leaves 70, 30 leaves exactly 0, and 10 is held at 0 instead of
  // falling to -20. Both zeros must lead to the die state.
  const std::vector<Case> cases = {
      {"an ordinary hit", 100, 70, false},
      {"exactly the remaining life", 30, 0, true},
      {"more than the remaining life", 10, 0, true},
  };
  Role* attacker = Hero(101, true, 0, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Role* hero = Hero(101, false, 0, 0);
    hero->InitBattle();
    // Set after InitBattle, which would otherwise put the hero's full life back.
    hero->life = c.lifeBefore;
    hero->OnAttack(*attacker);
    EXPECT_EQ(hero->life, c.lifeAfter);
    EXPECT_EQ(In(hero, DieState::Instance()), c.dies);
  }
  Role* dead = Hero(101, false, 0, 0);
  dead->InitBattle();
  // The life is emptied by hand, so the hero is still in the fight state. A hit that went through
  // would send it to the die state, which is how the check below tells that it was ignored.
  dead->life = 0;
  dead->OnAttack(*attacker);
  EXPECT_EQ(dead->life, 0);
  EXPECT_TRUE(In(dead, FightState::Instance())) << "a hit on the dead does nothing";
  EXPECT_EQ(dead->gameObject()->name(), "self_101");
}

TEST_F(RoleFightTest, EnemiesPayForTheLifeActuallyRemovedAndOwnHeroesPayNothing) {
  UseLabel();
  Role* own = Hero(104, false, 0, 0);  // hits for 50
  Role* enemy = Hero(101, true, 0, 2);
  // Only there to bring the enemies' life to 200, so that each point of life removed is worth 100
  // / 200 = 0.5.
  Hero(101, true, 3, 2);
  Battle().StartBattle(1);  // enemy life 200 in all, stage bonus 100
  // Lowered after the start, when the total of 200 is already taken. The hit of 50 removes only
  // 30, so it pays 15 and not 25.
  enemy->life = 30;
  enemy->OnAttack(*own);
  EXPECT_DOUBLE_EQ(Battle().earnedMoney, 30 * 100.0 / 200);
  EXPECT_EQ(LabelText(enemy), "$15");

  own->OnAttack(*enemy);
  EXPECT_DOUBLE_EQ(Battle().earnedMoney, 15) << "own heroes pay nothing";
  EXPECT_EQ(own->gameObject()->Find("Canvas")->ChildCount(), 1) << "and show no label";
}

TEST_F(RoleFightTest, TheMoneyLabelReadsTheShortNumberRisesAndIsGone) {
  UseLabel();
  Role* hero = Hero(101, true, 0, 0);
  // No frame runs between the two, so the first label is still in use and the second amount gets a
  // label of its own.
  for (auto [amount, text] : std::vector<std::pair<double, std::string>>{{12345, "$12K"}, {2.5, "$2"}}) {
    hero->ShowMoneyPopup(amount);
    EXPECT_EQ(LabelText(hero), text);
  }
  // Child 0 is the life bar, so this is the label of the first amount, not yet grown because no
  // frame has run.
  GameObject* label = hero->gameObject()->Find("Canvas")->GetChild(1);
  EXPECT_EQ(label->localScale(), (engine::Vector3{0, 0, 0}));
  engine_->RunSeconds(1.1);
  EXPECT_NEAR(label->localPosition().y, 3, 1e-4);
  EXPECT_NEAR(label->localScale().y, 0.11, 1e-4);
  // At 1.9 seconds in all, both labels have left the canvas.
  engine_->RunSeconds(0.8);
  EXPECT_EQ(hero->gameObject()->Find("Canvas")->ChildCount(), 1) << "only the life bar is left";

  hero->ShowMoneyPopup(7);
  EXPECT_EQ(hero->gameObject()->Find("Canvas")->GetChild(1), label) << "a gone label is used again";
  EXPECT_EQ(LabelText(hero), "$7");
  EXPECT_EQ(label->localScale(), (engine::Vector3{0, 0, 0}));
}

TEST_F(RoleFightTest, AnEnemyWithDoubleLifeStartsFullAndShowsAQuarterAfter150) {
  // At stage 3 the enemy's life of 100 is doubled. A hit of 150 then leaves 50 of 200, a quarter
  // of the bar; measured against the plain 100 it would read half.
  Data().userData.stage = 3;
  Role* enemy = Hero(101, true, 0, 0);
  Role* own = Hero(104, false, 0, -2);
  Battle().StartBattle(3);
  EXPECT_EQ(enemy->life, 200);
  enemy->update(0.1f);
  EXPECT_FLOAT_EQ(enemy->redLife->fillAmount(), 1);
  EXPECT_TRUE(enemy->redLife->gameObject()->activeSelf());
  // Changes this hero's own attack value for the one hit.
  own->roleData.attackValue = 150;
  enemy->OnAttack(*own);
  enemy->update(0.1f);
  EXPECT_FLOAT_EQ(enemy->redLife->fillAmount(), 0.25f);
}

TEST_F(RoleFightTest, AHitFlashesTheBodyForAThirdOfASecondOfRealTime) {
  Role* hero = Hero(101, false, 0, 0);
  Role* enemy = Hero(101, true, 0, 2);
  hero->InitBattle();
  auto* body = hero->gameObject()->Find("model/body")->GetComponent<SpriteRenderer>();
  // With the game's clock stopped, a flash timed by it would never end. The checks at 0.25 and
  // 0.35 seconds stand on either side of a third of a second.
  engine::Time::SetTimeScale(0);
  hero->OnAttack(*enemy);
  EXPECT_EQ(body->GetFloat("_hit"), 1);
  engine_->RunSeconds(0.25);
  EXPECT_EQ(body->GetFloat("_hit"), 1);
  engine_->RunSeconds(0.1);
  EXPECT_EQ(body->GetFloat("_hit"), 0);
  // The time scale is shared by the whole process, so it is put back for the tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(RoleFightTest, TheMeleeHitEventStrikesTheChosenTargetOnlyInAFight) {
  Role* hero = Hero(104, false, 0, 0);
  // The chosen target stands far off and another enemy close by, so a hit that went by distance
  // would land on the wrong one.
  Role* target = Hero(101, true, 0, 20);
  Role* nearer = Hero(101, true, 0, 1);
  Battle().StartBattle(1);
  hero->attackRole = target;
  hero->AttackEvent();
  EXPECT_EQ(target->life, 100) << "no fight runs";
  // StartBattle alone does not let hits count, as the check above shows; the flag must be set as
  // well.
  Data().inFight = true;
  hero->AttackEvent();
  EXPECT_EQ(target->life, 50) << "wherever it stands";
  EXPECT_EQ(nearer->life, 100);
  target->life = 0;
  hero->AttackEvent();
  EXPECT_EQ(nearer->life, 100) << "a dead target takes no hit";
}

TEST_F(RoleFightTest, ARangedHitLaunchesACopyOfItsBulletEvenAtATargetThatDied) {
  Role* shooter = Shooter(0, -12);
  Role* target = Hero(101, true, 0, 12);
  Role* other = Hero(101, true, 6, 12);
  Battle().StartBattle(1);
  Data().inFight = true;
  shooter->attackRole = target;
  shooter->PlayAttackAnimation();
  EXPECT_TRUE(shooter->gameObject()->Find(Role::kWeaponPath)->activeSelf());
  // The target dies between the swing and the hit. A melee hit would be lost, but the bullet still
  // starts with the dead target and changes over on its first update.
  target->life = 0;
  shooter->AttackEvent();
  ASSERT_EQ(Battle().bullets.size(), 1u);
  Bullet* bullet = Battle().bullets[0].Get();
  EXPECT_FALSE(shooter->gameObject()->Find(Role::kWeaponPath)->activeSelf()) << "the weapon is hidden";
  EXPECT_TRUE(bullet->gameObject()->activeSelf());
  EXPECT_EQ(bullet->gameObject()->name(), "bullet(Clone)");
  EXPECT_NE(shooter->gameObject()->Find(shooter->roleData.bulletRes), nullptr) << "the template stays";
  EXPECT_EQ(bullet->target.Get(), target);
  // The start is the sum of the offsets: the hero at z -12, the hand at 0.5 and 1, and the bullet
  // 0.2 above it, which gives 0.5, 1.2, -12.
  EXPECT_NEAR(bullet->startPos.x, 0.5f, 1e-4);
  EXPECT_NEAR(bullet->startPos.y, 1.2f, 1e-4);
  EXPECT_NEAR(bullet->startPos.z, -12, 1e-4);

  Battle().UpdateBattle(0.1f);
  EXPECT_EQ(bullet->target.Get(), other) << "it looks for another target";
}

TEST_F(RoleFightTest, ABulletBackFromItsFlightFliesAgainAsANewCopyWould) {
  Role* shooter = Shooter(0, -12);
  Role* target = Hero(101, true, 0, 12);
  Battle().StartBattle(1);
  Data().inFight = true;
  shooter->attackRole = target;
  shooter->AttackEvent();
  ASSERT_EQ(Battle().bullets.size(), 1u);
  Bullet* bullet = Battle().bullets[0].Get();
  GameObject* copy = bullet->gameObject();
  // Noted before the copy moves, because the second flight has to begin from the same values.
  const engine::Vector3 start = copy->localPosition(), turn = copy->localEulerAngles();
  const float flight = bullet->timeLeft;
  auto* trail = copy->Find("trail")->GetComponent<engine::ParticleSystem>();
  auto effect = std::make_shared<engine::ParticleEffect>();
  effect->looping = true;
  // At 50 a second for half a second there are about 25 particles, each living 5 seconds. They
  // would not die out by themselves during the flight, so an empty trail later means that it was
  // cleared.
  effect->rateOverTime = 50;
  effect->startLifetime = {5, 5};
  trail->effect = effect;
  trail->Simulate(0.5f);
  ASSERT_FALSE(trail->particles().empty());

  // One step of 3 seconds carries the bullet all the way; the hit of 20 leaves 80.
  Battle().UpdateBattle(3);
  ASSERT_TRUE(Battle().bullets.empty()) << "it hit";
  EXPECT_EQ(target->life, 80);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(trail->particles().empty()) << "no trail is left behind";

  shooter->AttackEvent();
  ASSERT_EQ(Battle().bullets.size(), 1u);
  EXPECT_EQ(Battle().bullets[0].Get(), bullet) << "the same copy flies again";
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->localPosition(), start);
  EXPECT_EQ(copy->localEulerAngles(), turn);
  EXPECT_EQ(bullet->startPos, start);
  EXPECT_EQ(bullet->timeLeft, flight);
  EXPECT_EQ(bullet->target.Get(), target);
  EXPECT_TRUE(trail->particles().empty());
  EXPECT_TRUE(trail->isPlaying()) << "the trail starts again";

  // The first copy is in the air again, so nothing is free to be reused and a second one must be
  // made, starting from the same place.
  shooter->AttackEvent();
  ASSERT_EQ(Battle().bullets.size(), 2u);
  EXPECT_NE(Battle().bullets[1]->gameObject(), copy) << "one in flight is never taken";
  EXPECT_EQ(Battle().bullets[1]->gameObject()->localPosition(), start);
}

}  // namespace
