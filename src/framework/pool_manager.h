#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/math.h"
#include "engine/template.h"
#include "framework/mono_singleton.h"
#include "framework/pool.h"

// The registry from template to pool: makes pools on demand and routes a
// despawn to the pool that spawned the instance.
class PoolManager : public MonoSingleton<PoolManager> {
 public:
  std::map<std::shared_ptr<engine::Template>, engine::Weak<Pool>> pools;

  void Add(Pool& pool);
  void CreatePool(const std::shared_ptr<engine::Template>& prefab, int32_t preLoad, bool limit,
                  int32_t maxCount);
  // Makes a pool (no preload, no cap) for a template that has none. Null at the cap.
  engine::GameObject* Spawn(const std::shared_ptr<engine::Template>& prefab, engine::Vector3 position,
                            engine::Quaternion rotation);
  // Timed when time > 0. An object of no pool is reported and destroyed;
  // one already back in its pool is only reported.
  void Despawn(engine::GameObject* instance, float time = 0);
  // The pool whose active list holds the instance; logs when none does.
  Pool* GetPool(const engine::GameObject* instance);
  void DestroyPool(const std::shared_ptr<engine::Template>& prefab);
  void DestroyAllPools();
  void DeactivatePool(const std::shared_ptr<engine::Template>& prefab);
  void DestroyAllInactive(bool flag);

  void OnDestroy() override;

 private:
  // The live pool of the template; a destroyed one leaves the registry.
  Pool* Find(const std::shared_ptr<engine::Template>& prefab);
  bool IsPooledInactive(const engine::GameObject* instance) const;
};
