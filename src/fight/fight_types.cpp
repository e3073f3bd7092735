#include "engine/animation/animation_events.h"
#include "engine/component_registry.h"
#include "fight/role.h"

void RegisterFightTypes() {
  engine::ComponentRegistry::Register<Role>("Role");
  engine::AnimationEvents::Register<Role>("AttackEvent", &Role::AttackEvent);
  engine::AnimationEvents::Register<Role>("AttackAnimationOver", &Role::AttackAnimationOver);
}
