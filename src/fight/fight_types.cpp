#include "engine/animation/animation_events.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fight/floor.h"
#include "fight/role.h"
#include "fight/start_scene.h"

void RegisterFightTypes() {
  engine::ComponentRegistry::Register<Role>("Role");
  engine::AnimationEvents::Register<Role>("AttackEvent", &Role::AttackEvent);
  engine::AnimationEvents::Register<Role>("AttackAnimationOver", &Role::AttackAnimationOver);
  engine::ComponentRegistry::Register<Floor>("Floor");
  engine::ComponentRegistry::Register<StartScene>("StartScene")
      .Field("progress", &StartScene::progress)
      .Field("loadingNode", &StartScene::loadingNode)
      .Field("loadingPercent", &StartScene::loadingPercent)
      .Field("returnBtn", &StartScene::returnBtn);
}
