#include "fight/role.h"

#include <string>
#include <string_view>
#include <type_traits>

#include "content/game_data_manager.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"

namespace {

template <class T>
void SetShown(const engine::Weak<T>& part, bool shown) {
  if (!part) return;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    part->SetActive(shown);
  else
    part->gameObject()->SetActive(shown);
}

engine::Image* ImageAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* node = root->Find(path);
  return node ? node->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void Role::Init(int32_t heroId, bool enemy, int32_t cell, engine::Vector3 position) {
  GameDataManager& data = GameDataManager::Instance();
  const StageData* stage = data.GetStageData(data.userData.stage);
  lifeMultiplier = enemy && stage ? stage->hpCoefficient : 1;
  brickIndex = cell;
  isEnemy = enemy;
  if (const RoleData* row = data.GetRoleData(heroId))
    roleData = *row;
  else
    engine::Log::Error("Role.Init: no RoleData row " + std::to_string(heroId));
  originalPos = position;
  life = roleData.lifeValue * lifeMultiplier;
  gameObject()->SetLocalPosition(originalPos);
  // The two sides face each other.
  if (isEnemy) gameObject()->SetLocalEulerAngles({0, 180, 0});
  anim = gameObject()->GetComponent<engine::Animator>();
  FindLifeBar();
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

engine::Vector3 Role::GetBeatPos() const {
  const engine::Vector3 own = gameObject()->localPosition();
  const engine::GameObject* beat = gameObject()->Find("beatPos");
  return beat ? own + beat->localPosition() : own;
}

void Role::AttackEvent() {
  if (!GameDataManager::Instance().inFight) return;
}

void Role::AttackAnimationOver() { attackOver = true; }
