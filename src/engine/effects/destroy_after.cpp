/*
 * Queues a delayed call that holds a bare object pointer; the link ties it to the object's life.
 */
#include "engine/effects/destroy_after.h"

#include "engine/game_object.h"
#include "engine/tween.h"

namespace engine {

void DestroyAfter(GameObject* object, float seconds, bool unscaled) {
  Tweens::DelayedCall(
      seconds, [object] { GameObject::Destroy(object); }, unscaled)
      .SetLink(object);
}

}  // namespace engine
