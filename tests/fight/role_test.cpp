/*
 * Checks what Role.Init sets on a hero model (life, place, facing and life bar) and how the role
 * then answers to moves, hit point queries and animation events. The fixture fills the role and
 * stage tables first, because Init looks up the hero's row by id and, for an enemy, the stage's
 * life factor. Models are built in code with named children, and the role finds its parts by those
 * names, so a missing bar image leaves an empty handle while the rest still works.
 */
#include "fight/role.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/image.h"
#include "fight_data_fixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

// The last event sits exactly on the clip's end at 0.4, where the state also passes on to idle, so
// it must still fire at that edge. The function names are how the events find the Role methods.
constexpr const char* kAttackClip = R"({
  "defaultState": "idle",
  "states": [
    {"name": "idle", "length": 1, "loop": true},
    {"name": "attack", "length": 0.4, "next": "idle",
     "events": [{"time": 0.2, "function": "AttackEvent"}, {"time": 0.4, "function": "AttackAnimationOver"}]}],
  "transitions": [{"trigger": "attack", "to": "attack"}]})";

// A hero model with the life bar parts, all shown, and a hit point.
GameObject* Model(const std::string& name = "self_1_101|3") {
  GameObject* model = GameObject::Create(name);
  GameObject* life = GameObject::Create("life", GameObject::Create("Canvas", model));
  GameObject::Create("blueLife", life)->AddComponent<engine::Image>();
  GameObject::Create("redLife", life)->AddComponent<engine::Image>();
  GameObject* bg = GameObject::Create("bg", life);
  bg->AddComponent<engine::Image>();
  GameObject::Create("lifebgRed", bg);
  GameObject::Create("lifebgBlue", bg);
  GameObject::Create("beatPos", model)->SetLocalPosition({0, 1.5f, 0.5f});
  return model;
}

// Reads the object's own flag, so a part counts as shown even under a hidden parent. The path must
// exist.
bool Shown(GameObject* model, const char* path) { return model->Find(path)->activeSelf(); }

class RoleTest : public FightDataTest {
 protected:
  RoleTest() {
    // Makes the name "Role" known to templates, which the last test needs.
    RegisterFightTypes();
    RoleData hero;
    hero.ID = 101;
    hero.type = 1;
    hero.lifeValue = 100;
    hero.attackValue = 30;
    Data().roleTable = {{101, hero}};
    StageData easy;
    easy.ID = 1;
    easy.hpCoefficient = 1.5;
    StageData hard;
    hard.ID = 3;
    hard.hpCoefficient = 2;
    Data().stageTable = {{1, easy}, {3, hard}};
    // The enemy life factor comes from this stage's row: 100 * 2 = 200, where row 1 would give
    // 150.
    Data().userData.stage = 3;
  }
};

TEST_F(RoleTest, AnOwnHeroStandsOnItsCellWithFullLifeAndTheBlueBar) {
  GameObject* model = Model();
  // Hidden beforehand, so that finding it shown later proves Init turned it on.
  model->Find("Canvas/life/bg")->SetActive(false);
  auto* role = model->AddComponent<Role>();
  role->Init(101, false, 3, {0, 0, -12});

  EXPECT_EQ(role->roleData.ID, 101);
  EXPECT_FALSE(role->isEnemy);
  EXPECT_EQ(role->brickIndex, 3);
  EXPECT_EQ(role->lifeMultiplier, 1);
  EXPECT_EQ(role->life, 100);
  EXPECT_EQ(role->originalPos, (Vector3{0, 0, -12}));
  EXPECT_EQ(model->localPosition(), (Vector3{0, 0, -12}));
  EXPECT_EQ(model->localEulerAngles(), (Vector3{0, 0, 0}));
  EXPECT_TRUE(role->attackOver);

  EXPECT_TRUE(Shown(model, "Canvas/life/bg"));
  EXPECT_TRUE(Shown(model, "Canvas/life/blueLife"));
  EXPECT_TRUE(Shown(model, "Canvas/life/bg/lifebgBlue"));
  EXPECT_FALSE(Shown(model, "Canvas/life/redLife"));
  EXPECT_FALSE(Shown(model, "Canvas/life/bg/lifebgRed"));
  EXPECT_EQ(role->blueLife->gameObject(), model->Find("Canvas/life/blueLife"));
  EXPECT_EQ(role->lifeGo.Get(), model->Find("Canvas/life"));
}

TEST_F(RoleTest, AnEnemyTakesTheStagesLifeFactorFacesTheOtherSideAndShowsTheRedBar) {
  GameObject* model = Model("enemy_1_101|8");
  auto* role = model->AddComponent<Role>();
  role->Init(101, true, 8, {0, 0, 8});

  EXPECT_TRUE(role->isEnemy);
  EXPECT_EQ(role->lifeMultiplier, 2);
  EXPECT_EQ(role->life, 200);
  EXPECT_EQ(model->localEulerAngles(), (Vector3{0, 180, 0}));
  EXPECT_TRUE(Shown(model, "Canvas/life/redLife"));
  EXPECT_TRUE(Shown(model, "Canvas/life/bg/lifebgRed"));
  EXPECT_FALSE(Shown(model, "Canvas/life/blueLife"));
  EXPECT_FALSE(Shown(model, "Canvas/life/bg/lifebgBlue"));

  Data().userData.stage = 40;  // past the last row: the last row's factor
  auto* later = Model("enemy_1_101|9")->AddComponent<Role>();
  later->Init(101, true, 9, {3, 0, 8});
  EXPECT_EQ(later->life, 200);
}

TEST_F(RoleTest, TheLifeBarShowsAndHides) {
  GameObject* model = Model();
  auto* role = model->AddComponent<Role>();
  role->Init(101, false, 3, {});
  role->HideLifeStatus();
  EXPECT_FALSE(Shown(model, "Canvas/life"));
  role->ShowLifeStatus();
  EXPECT_TRUE(Shown(model, "Canvas/life"));
}

// Init logs the missing row and goes on: life is 0, but the position is set. The life object
// exists here, so hiding and showing work without the bar images.
TEST_F(RoleTest, AModelWithoutLifeBarPartsOrARowIsStillPlaced) {
  GameObject* bare = GameObject::Create("bare");
  GameObject::Create("bg", GameObject::Create("life", GameObject::Create("Canvas", bare)));
  auto* role = bare->AddComponent<Role>();
  engine::LogCapture log;
  role->Init(999, false, 4, {3, 0, -12});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Role.Init: no RoleData row 999"));
  EXPECT_EQ(role->life, 0);
  EXPECT_EQ(bare->localPosition(), (Vector3{3, 0, -12}));
  EXPECT_FALSE(role->blueLife);
  EXPECT_FALSE(role->lifebg) << "its bg has no image";
  role->HideLifeStatus();
  EXPECT_FALSE(Shown(bare, "Canvas/life"));
  role->ShowLifeStatus();
}

TEST_F(RoleTest, MovingToAnotherCellSetsTheHomePosition) {
  GameObject* model = Model();
  auto* role = model->AddComponent<Role>();
  role->Init(101, false, 3, {0, 0, -12});
  // Updates the home position and moves the model there in the same call.
  role->RefreshOriginalPos({3, 0, -8});
  EXPECT_EQ(role->originalPos, (Vector3{3, 0, -8}));
  EXPECT_EQ(model->localPosition(), (Vector3{3, 0, -8}));
}

TEST_F(RoleTest, TheHitPointIsTheBeatOffsetUnturnedByTheHero) {
  GameObject* model = Model("enemy_1_101|13");
  auto* role = model->AddComponent<Role>();
  role->Init(101, true, 13, {0, 0, 4});
  // The enemy is turned by 180 degrees, yet 0.5 is added to z as it stands: 4 + 0.5 = 4.5, where a
  // turned offset would give 3.5.
  EXPECT_EQ(role->GetBeatPos(), (Vector3{0, 1.5f, 4.5f}));

  // Without a beatPos child the hit point falls back to the role's own position.
  auto* plain = GameObject::Create("plain")->AddComponent<Role>();
  plain->RefreshOriginalPos({6, 0, -4});
  EXPECT_EQ(plain->GetBeatPos(), (Vector3{6, 0, -4}));
}

TEST_F(RoleTest, TheAttackClipsEventsReachTheRoleAndItsEndFreesTheNextAttack) {
  GameObject* model = Model();
  // Put on before the role, so that it is there when the role looks for its animator.
  auto* animator = model->AddComponent<engine::Animator>();
  animator->SetController(engine::AnimatorController::Parse("Hero/attack", kAttackClip));
  auto* role = model->AddComponent<Role>();
  role->Init(101, false, 3, {});
  EXPECT_EQ(role->anim.Get(), animator);

  engine::LogCapture log;
  role->attackOver = false;
  animator->SetTrigger("attack");
  // 0.3 seconds lie between the two events: the hit at 0.2 has come, the end at 0.4 has not.
  // Another 0.2 passes the end.
  engine_->RunSeconds(0.3);
  EXPECT_FALSE(role->attackOver) << "the hit comes before the end";
  engine_->RunSeconds(0.2);
  EXPECT_TRUE(role->attackOver);
  // AttackEvent leaves nothing else to check here; the error count covers it.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(RoleTest, TemplatesNameTheComponentRole) {
  const auto hero = engine::Template::Parse("Prefab/Hero/101.prefab",
                                            R"({"name": "Hero101", "components": [{"type": "Role"}]})");
  EXPECT_NE(hero->Instantiate()->GetComponent<Role>(), nullptr);
}

}  // namespace
