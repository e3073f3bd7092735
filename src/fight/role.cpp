/*
 * Runs one fighter through a battle. Init loads its row and builds its state machine, InitBattle
 * refills its life and enters the fight state, and update ticks the machine, which picks
 * attackRole and starts attacks. The attack clip then calls back: AttackEvent strikes or shoots,
 * and AttackAnimationOver lets the next attack begin. OnAttack takes the damage, enters the die
 * state at zero life and, for enemies, pays money.
 */
#include "fight/role.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

#include "content/game_data_manager.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/model.h"
#include "engine/world/sprite_renderer.h"
#include "fight/battle_manager.h"
#include "fight/bullet.h"
#include "fight/fight_feedback.h"
#include "fight/role_state.h"
#include "fight/role_state_machine.h"
#include "framework/game_utils.h"
#include "framework/pool_manager.h"

namespace {

template <class T>
void SetShown(const engine::Weak<T>& part, bool shown) {
  if (!part) return;
  // Decided at compile time, so a game object is switched directly and a component through the
  // object it sits on.
  if constexpr (std::is_same_v<T, engine::GameObject>)
    part->SetActive(shown);
  else
    part->gameObject()->SetActive(shown);
}

engine::Image* ImageAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* node = root->Find(path);
  return node ? node->GetComponent<engine::Image>() : nullptr;
}

constexpr int32_t kShortRange = 1;
constexpr int32_t kLongRange = 2;

}  // namespace

// Defined here, where RoleStateMachine is complete: the header only declares it, and the
// unique_ptr needs the full type to delete it.
Role::Role() = default;
Role::~Role() = default;

void Role::Init(int32_t heroId, bool enemy, int32_t cell, engine::Vector3 position) {
  GameDataManager& data = GameDataManager::Instance();
  const StageData* stage = data.GetStageData(data.userData.stage);
  // Only enemies are scaled: a row life of 100 with a coefficient of 1.5 gives an enemy 150, while
  // an own hero keeps 100.
  lifeMultiplier = enemy && stage ? stage->hpCoefficient : 1;
  brickIndex = cell;
  isEnemy = enemy;
  // An unknown id is logged, and setup goes on with the figures roleData already holds.
  if (const RoleData* row = data.GetRoleData(heroId))
    roleData = *row;
  else
    engine::Log::Error("Role.Init: no RoleData row " + std::to_string(heroId));
  // The path to the bullet comes from the row. Without the reset, Part would go on returning the
  // node found for the previous row while it lives.
  bulletTemplate_.Reset();
  originalPos = position;
  life = roleData.lifeValue * lifeMultiplier;
  gameObject()->SetLocalPosition(originalPos);
  // The two sides face each other.
  if (isEnemy) gameObject()->SetLocalEulerAngles({0, 180, 0});
  anim = gameObject()->GetComponent<engine::Animator>();
  setStateMachineState(IdleState::Instance());
  FindLifeBar();
  // Needs the handles FindLifeBar has just filled, since SetShown passes over empty ones.
  ShowSide();
}

void Role::FindLifeBar() {
  engine::GameObject* self = gameObject();
  redLife = ImageAt(self, "Canvas/life/redLife");
  blueLife = ImageAt(self, "Canvas/life/blueLife");
  lifebgRed = self->Find("Canvas/life/bg/lifebgRed");
  lifebgBlue = self->Find("Canvas/life/bg/lifebgBlue");
  lifebg = ImageAt(self, "Canvas/life/bg");
  lifeGo = self->Find("Canvas/life");
}

void Role::ShowSide() {
  SetShown(lifebg, true);
  SetShown(redLife, isEnemy);
  SetShown(lifebgRed, isEnemy);
  SetShown(lifebgBlue, !isEnemy);
  SetShown(blueLife, !isEnemy);
}

void Role::ShowLifeStatus() { SetShown(lifeGo, true); }

void Role::HideLifeStatus() { SetShown(lifeGo, false); }

void Role::RefreshOriginalPos(engine::Vector3 position) {
  originalPos = position;
  gameObject()->SetLocalPosition(position);
}

engine::GameObject* Role::Part(engine::Weak<engine::GameObject>& found, std::string_view path) const {
  // The weak handle empties when its node is destroyed, which leads to a new search. A child that
  // was not found is searched for again on each call.
  if (engine::GameObject* part = found.Get()) return part;
  found = gameObject()->Find(path);
  return found.Get();
}

const engine::GameObject* Role::FindBeatPoint() const { return Part(beatPos_, "beatPos"); }

void Role::setStateMachineState(RoleState& state) {
  machine = std::make_unique<RoleStateMachine>(*this, state);
}

// Init must have run first, as it creates the machine used here. Life is set again, so damage from
// an earlier fight does not carry over.
void Role::InitBattle() {
  attackOver = true;
  life = roleData.lifeValue * lifeMultiplier;
  machine->ChangeState(FightState::Instance());
}

void Role::update(float dt) {
  if (machine) machine->Tick(dt);
  engine::Image* fill = (isEnemy ? redLife : blueLife).Get();
  if (!fill) return;
  fill->gameObject()->SetActive(true);
  const double full = roleData.lifeValue * lifeMultiplier;
  // 30 life left of 120 fills a quarter of the bar; a full life of 0 shows it empty instead of
  // dividing by zero.
  fill->SetFillAmount(full > 0 ? static_cast<float>(life / full) : 0.0f);
}

void Role::OnAttack(Role& attacker) {
  // A hit can still arrive after death. Stopping here keeps the die state from being entered
  // twice; the exact comparison works because the subtraction below is clamped at 0.
  if (life == 0) return;
  VibrateFight(AlwaysAdHere::kHitVibrationMs);
  const double before = life;
  life = std::max(0.0, before - attacker.roleData.attackValue);
  // Dying hides only "Canvas/life". The popup hangs directly under "Canvas", so the killing hit
  // can still show its money.
  if (life == 0) machine->ChangeState(DieState::Instance());
  if (isEnemy) {
    GameDataManager& data = GameDataManager::Instance();
    BattleManager& battle = BattleManager::Instance();
    const StageData* stage = data.GetStageData(data.userData.stage);
    const double bonus = stage ? stage->bonus : 0;
    // Pays for life really lost, not for the attack value. With a bonus of 200 and an enemy total
    // of 1000, a hit of 80 on 50 remaining life pays 50 * 200 / 1000 = 10.
    const double money = battle.enemyLifeTotal > 0 ? (before - life) * bonus / battle.enemyLifeTotal : 0;
    battle.earnedMoney += money;
    ShowMoneyPopup(money);
  }
  FlashHit();
}

void Role::FlashHit() {
  if (!body_) body_ = engine::FindBodySprite(gameObject());
  engine::SpriteRenderer* body = body_.Get();
  if (!body) return;
  body->SetFloat(engine::SpriteRenderer::kFlashFloat, 1);
  // The callback holds a weak handle, so it does nothing if the sprite has gone before the flash
  // ends.
  engine::Weak<engine::SpriteRenderer> flashed = body;
  engine::Tweens::DelayedCall(
      kHitFlashSeconds,
      [flashed] {
        if (flashed) flashed->SetFloat(engine::SpriteRenderer::kFlashFloat, 0);
      },
      true)
      .SetLink(body);
}

void Role::PlayAttackAnimation() {
  if (anim) anim->SetTrigger("attack");
  // FightState starts no new attack while this is false; the clip's end event sets it back.
  attackOver = false;
  // LaunchBullet hides the weapon as the shot leaves, so each new attack brings it back.
  if (roleData.type == kLongRange) ShowWeapon(true);
  PlayFightEffect(roleData.attackSound);
}

void Role::ShowWeapon(bool shown) {
  if (engine::GameObject* weapon = Part(weapon_, kWeaponPath)) weapon->SetActive(shown);
}

void Role::ShowMoneyPopup(double amount) {
  const auto& labelTemplate = GameDataManager::Instance().attackLabelTemplate;
  engine::GameObject* canvas = gameObject()->Find("Canvas");
  if (!labelTemplate || !canvas) return;
  // Labels come and go with every hit: reuse them.
  engine::GameObject* label = PoolManager::Instance()->Spawn(labelTemplate, {}, {});
  if (!label) return;
  label->SetParent(canvas, false);
  if (auto* text = label->GetComponent<engine::Text>())
    text->SetText("$" + GameUtils::FormatBigNumber(amount));
  label->SetLocalPosition({0, 0, 0});
  label->SetLocalScale({0, 0, 0});
  engine::Weak<engine::GameObject> shown = label;
  // The label rises for 1 s while growing in the first 0.5 s, holds until 1.3 s, then shrinks and
  // drops back. It returns to the pool at 1.8 s.
  engine::Tweens::NewSequence()
      .Insert(0, engine::Tweens::LocalMove(label, {0, 3, 0}, 1))
      .Insert(0, engine::Tweens::Scale(label, engine::Vector3{0.1f, 0.11f, 0.1f}, 0.5f))
      .Insert(1.3f, engine::Tweens::Scale(label, engine::Vector3{0, 0, 0}, 0.5f))
      .Insert(1.3f, engine::Tweens::LocalMove(label, {0, 0, 0}, 0.5f))
      .SetLink(label)
      .OnComplete([shown] {
        if (shown) PoolManager::Instance()->Despawn(shown.Get());
      });
}

void Role::AttackEvent() {
  if (!GameDataManager::Instance().inFight) return;
  // The nearest enemy serves only as a check that there is one; the hit itself goes to attackRole.
  if (!BattleManager::Instance().FindNearestEnemy(*this)) return;
  if (roleData.type == kShortRange) {
    // The target the state machine chose, wherever it stands now.
    if (attackRole && attackRole->life > 0) attackRole->OnAttack(*this);
  } else if (roleData.type == kLongRange) {
    LaunchBullet();
  }
}

void Role::LaunchBullet() {
  engine::GameObject* bulletTemplate = Part(bulletTemplate_, roleData.bulletRes);
  if (!bulletTemplate || !attackRole) return;
  // Hidden only once template and target are known, so an attack that cannot shoot keeps its
  // weapon visible.
  ShowWeapon(false);
  BattleManager& battle = BattleManager::Instance();
  engine::GameObject* copy = battle.bulletPool.Take(GameDataManager::Instance().GetModel(roleData.model),
                                                    roleData.bulletRes, bulletTemplate->parent());
  if (!copy) {
    engine::Log::Error("Role.AttackEvent: model \"" + roleData.model + "\" has no bullet \"" +
                       roleData.bulletRes + "\"");
    return;
  }
  copy->SetParent(battle.actorNode.Get(), true);
  copy->SetActive(true);
  Bullet::AimAt(*copy, attackRole->GetBeatPos());
  // A copy that has flown before may already carry its Bullet, so one is added only when missing.
  // Init then sets shooter, target and speed anew for this shot.
  auto* bullet = copy->GetComponent<Bullet>();
  if (!bullet) bullet = copy->AddComponent<Bullet>();
  bullet->Init(*this, *attackRole, roleData.bulletFlySpeed);
  battle.bullets.push_back(bullet);
}

void Role::AttackAnimationOver() { attackOver = true; }
