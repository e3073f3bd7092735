#pragma once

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

// Shows the graphic, puts it back to its setup pose and plays its
// "animation" once: the gold that flies when a reward is taken.
void PlayGoldAnimation(engine::SkeletonAnimation* graphic);
