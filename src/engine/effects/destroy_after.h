#pragma once

namespace engine {

class GameObject;

// Destroys `object` once `seconds` have passed, on game time or, with
// `unscaled`, on real frame time. Built on a delayed call linked to the
// object, so nothing happens if it is destroyed sooner; the destroy itself
// is deferred to the end of that frame like any other.
void DestroyAfter(GameObject* object, float seconds, bool unscaled = false);

}  // namespace engine
