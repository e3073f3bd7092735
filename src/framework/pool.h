#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"

// A timed despawn: the instance goes back after `time` seconds.
struct PoolTimeObject {
  engine::Weak<engine::GameObject> instance;
  float time = 0;
};

// Copies of one template kept for reuse. Every instance it made is in
// exactly one of its lists; inactive ones are deactivated children of the
// pool's object. Misuse is logged and changes nothing, except that an
// object that is no instance of this pool is destroyed, never kept alive.
class Pool : public engine::Component {
 public:
  std::shared_ptr<engine::Template> prefab;
  int32_t preLoad = 0;  // made ahead, and kept by DestroyUnused(true)
  bool limit = false;
  int32_t maxCount = 0;                                    // cap on active instances, with limit
  std::vector<engine::Weak<engine::GameObject>> active;    // spawn order
  std::vector<engine::Weak<engine::GameObject>> inactive;  // oldest first

  // The pool's start: with a template, registers with the manager and
  // preloads. CreatePool runs it again once the values are set.
  void Awake() override;
  void Begin();
  void OnDestroy() override;

  void PreLoad();
  // Null at the cap.
  engine::GameObject* Spawn(engine::Vector3 position, engine::Quaternion rotation);
  void Despawn(engine::GameObject* instance);
  // Unless it became inactive first.
  void Despawn(engine::GameObject* instance, float time);
  // With the flag, the first preLoad inactive instances stay.
  void DestroyUnused(bool flag);
  // The most recently added inactive instances.
  void DestroyCount(int32_t count);
  int32_t GetTotalCount() const;
  // Appends the new total with at least three digits: "Coin(Clone)001".
  void NumberInstance(engine::GameObject* instance) const;
  engine::Routine DespawnAfterRoutine(PoolTimeObject request);

  bool HoldsActive(const engine::GameObject* instance) const;
  bool HoldsInactive(const engine::GameObject* instance) const;
  // The template's name: the last part of its path.
  std::string PrefabName() const;

 private:
  engine::GameObject* MakeInstance();
  // Instances destroyed from outside leave the lists.
  void Prune();
  void DestroyInactiveFrom(size_t first);
};
