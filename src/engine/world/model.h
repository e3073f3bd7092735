#pragma once

#include <string_view>

namespace engine {

class GameObject;
class SpriteRenderer;

// The named nodes of a hero model's tree that the fight reaches for: the
// body ("model/body", which draws the hero and carries its flash and
// outline), the hit point "beatPos" and the bullet muzzles.

// The body, or null when the model has none.
GameObject* FindModelBody(GameObject* root);
// The sprite drawn on the body, or null.
SpriteRenderer* FindBodySprite(GameObject* root);
// The nearest descendant of that name, breadth first, so a point placed
// directly under the root wins over a deeper namesake in the skeleton;
// inactive ones included. Null when there is none.
GameObject* FindPoint(GameObject* root, std::string_view name);

}  // namespace engine
