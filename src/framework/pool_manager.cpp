/*
 * Routes spawns and despawns to the pool kept for each template. Spawn finds the pool by template
 * and creates one on first use, while Despawn knows only the instance and searches the pools for
 * the one that holds it as active. The map refers to its pools weakly; Find drops an entry whose
 * pool is gone, and the loops over the map skip it.
 */
#include "framework/pool_manager.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace {

std::string NameOf(const std::shared_ptr<engine::Template>& prefab) {
  if (!prefab) return {};
  const std::string& path = prefab->path();
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

void PoolManager::Add(Pool& pool) {
  if (!pool.prefab) {
    engine::Log::Error("Prefab of pool: " + pool.gameObject()->name() +
                       " is empty! Can't add pool to Pools Dictionary.");
    return;
  }
  // Find has dropped a dead entry by now, so a template whose pool was destroyed can be registered
  // again.
  if (Find(pool.prefab)) {
    engine::Log::Error("Pool with prefab " + pool.PrefabName() +
                       " has already been added to Pools Dictionary.");
    return;
  }
  pools[pool.prefab] = &pool;
}

void PoolManager::CreatePool(const std::shared_ptr<engine::Template>& prefab, int32_t preLoad, bool limit,
                             int32_t maxCount) {
  if (Find(prefab)) {
    engine::Log::Error("Pool Manager already contains Pool for prefab: " + NameOf(prefab));
    return;
  }
  engine::GameObject* object = engine::GameObject::Create(NameOf(prefab) + "Pool", gameObject());
  Pool* pool = object->AddComponent<Pool>();
  pool->prefab = prefab;
  pool->preLoad = preLoad;
  pool->limit = limit;
  pool->maxCount = maxCount;
  // Last, because it registers the pool under its prefab and makes the preLoad copies at once.
  pool->Begin();
}

engine::GameObject* PoolManager::Spawn(const std::shared_ptr<engine::Template>& prefab,
                                       engine::Vector3 position, engine::Quaternion rotation) {
  if (!Find(prefab)) CreatePool(prefab, 0, false, 0);
  // Looked up again because CreatePool returns nothing; the new pool has entered itself through
  // Add. For a null prefab none is registered, and the result is null.
  Pool* pool = Find(prefab);
  return pool ? pool->Spawn(position, rotation) : nullptr;
}

void PoolManager::Despawn(engine::GameObject* instance, float time) {
  Pool* pool = GetPool(instance);
  if (!pool) {
    // GetPool searches active instances only, so null also covers one already returned to its
    // pool; that one must stay alive for reuse.
    if (!IsPooledInactive(instance)) engine::GameObject::Destroy(instance);
    return;
  }
  if (time > 0)
    pool->Despawn(instance, time);
  else
    pool->Despawn(instance);
}

Pool* PoolManager::GetPool(const engine::GameObject* instance) {
  for (const auto& [prefab, pool] : pools)
    if (pool && pool->HoldsActive(instance)) return pool.Get();
  engine::Log::Info("PoolManager couldn't find Pool for instance: " + instance->name());
  return nullptr;
}

void PoolManager::DestroyPool(const std::shared_ptr<engine::Template>& prefab) {
  Pool* pool = Find(prefab);
  if (!pool) {
    engine::Log::Error("PoolManager couldn't find Pool for prefab to destroy: " + NameOf(prefab));
    return;
  }
  engine::GameObject::Destroy(pool->gameObject());
  pools.erase(prefab);
}

void PoolManager::DestroyAllPools() {
  for (const auto& [prefab, pool] : pools)
    if (pool) engine::GameObject::Destroy(pool->gameObject());
  pools.clear();
}

void PoolManager::DeactivatePool(const std::shared_ptr<engine::Template>& prefab) {
  Pool* pool = Find(prefab);
  if (!pool) {
    engine::Log::Warning("PoolManager couldn't find Pool for prefab to deactivate: " + NameOf(prefab));
    return;
  }
  while (!pool->active.empty()) {
    // The front entry is taken afresh each time because Despawn removes it from active. A
    // destroyed instance cannot be despawned, so its entry is erased here; either way the list
    // shrinks until the loop ends.
    if (engine::GameObject* first = pool->active.front().Get())
      pool->Despawn(first);
    else
      pool->active.erase(pool->active.begin());
  }
}

void PoolManager::DestroyAllInactive(bool flag) {
  for (const auto& [prefab, pool] : pools)
    if (pool) pool->DestroyUnused(flag);
}

void PoolManager::OnDestroy() { pools.clear(); }

Pool* PoolManager::Find(const std::shared_ptr<engine::Template>& prefab) {
  const auto found = pools.find(prefab);
  if (found == pools.end()) return nullptr;
  // The erase changes pools, so Find must not be called from inside a loop over the map.
  if (!found->second) {
    pools.erase(found);
    return nullptr;
  }
  return found->second.Get();
}

bool PoolManager::IsPooledInactive(const engine::GameObject* instance) const {
  return std::any_of(pools.begin(), pools.end(), [&](const auto& entry) {
    return entry.second && entry.second->HoldsInactive(instance);
  });
}
