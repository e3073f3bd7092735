/*
 * Looks up named nodes in a model's object tree. The lookups accept a null root and answer null,
 * so FindBodySprite can chain on FindModelBody's result.
 */
#include "engine/world/model.h"

#include <deque>

#include "engine/game_object.h"
#include "engine/world/sprite_renderer.h"

namespace engine {

GameObject* FindModelBody(GameObject* root) { return root ? root->Find("model/body") : nullptr; }

SpriteRenderer* FindBodySprite(GameObject* root) {
  GameObject* body = FindModelBody(root);
  return body ? body->GetComponent<SpriteRenderer>() : nullptr;
}

GameObject* FindPoint(GameObject* root, std::string_view name) {
  // The root's own name is not compared; the search starts with its children.
  if (!root) return nullptr;
  std::deque<GameObject*> queue;
  for (int i = 0; i < root->ChildCount(); ++i) queue.push_back(root->GetChild(i));
  while (!queue.empty()) {
    GameObject* o = queue.front();
    queue.pop_front();
    if (o->name() == name) return o;
    // Children join the back of the queue, so a whole level is compared before the next one down.
    for (int i = 0; i < o->ChildCount(); ++i) queue.push_back(o->GetChild(i));
  }
  return nullptr;
}

}  // namespace engine
