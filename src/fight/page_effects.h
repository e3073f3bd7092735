#pragma once

#include <string_view>

namespace engine {
class Component;
class GameObject;
class SkeletonAnimation;
}  // namespace engine

// Small steps every page of the fight world takes (their sounds go through
// fight_feedback.h). Each accepts a missing part (a template without that
// widget) and then does nothing.

void SetShown(engine::GameObject* part, bool shown);
void SetShown(engine::Component* part, bool shown);

// A copy of `part`, a node of the page's own template found at `prefabPath`,
// under `parent`, shown and named as the part without its "@". A part
// outside the page gives null.
engine::GameObject* CopyPagePart(std::string_view prefabPath, const engine::GameObject& page,
                                 const engine::GameObject& part, engine::GameObject& parent);

// Shows the graphic, puts it back to its setup pose and plays its
// "animation" once: the gold that flies when a reward is taken.
void PlayGoldAnimation(engine::SkeletonAnimation* graphic);
