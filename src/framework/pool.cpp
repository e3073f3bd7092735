/*
 * Hands out copies of a template and takes them back, moving them between the active and inactive
 * lists. Spawn reuses the instance that has been inactive longest or makes a new one; Despawn
 * deactivates an instance and puts it at the end of the inactive list. Both lists hold weak
 * references, so PreLoad, Spawn and the destroy methods call Prune first to drop dead entries.
 */
#include "framework/pool.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"
#include "engine/time.h"
#include "framework/pool_manager.h"

namespace {

bool Holds(const std::vector<engine::Weak<engine::GameObject>>& list, const engine::GameObject* instance) {
  return std::any_of(list.begin(), list.end(), [&](const auto& held) { return held.Get() == instance; });
}

}  // namespace

void Pool::Awake() { Begin(); }

void Pool::Begin() {
  // A pool added by PoolManager::CreatePool wakes before its prefab is set; that first call ends
  // here, and CreatePool calls Begin again after filling the fields.
  if (!prefab) return;
  PoolManager::Instance()->Add(*this);
  PreLoad();
}

void Pool::OnDestroy() {
  active.clear();
  inactive.clear();
}

void Pool::PreLoad() {
  if (!prefab) {
    engine::Log::Warning("Prefab in pool empty! No Preload happening. Please check references.");
    return;
  }
  Prune();
  // Active instances count too, so a repeated call only makes up the difference: with preLoad 5
  // and 2 instances present it makes 3.
  for (int32_t total = GetTotalCount(); total < preLoad; ++total) {
    engine::GameObject* instance = MakeInstance();
    instance->SetActive(false);
    inactive.emplace_back(instance);
  }
}

engine::GameObject* Pool::Spawn(engine::Vector3 position, engine::Quaternion rotation) {
  Prune();
  engine::GameObject* instance = nullptr;
  if (inactive.empty()) {
    // With maxCount 3, 3 active and none inactive, the next Spawn returns null, so callers must
    // check the result.
    if (limit && static_cast<int32_t>(active.size()) >= maxCount) return nullptr;
    instance = MakeInstance();
  } else {
    instance = inactive.front().Get();
    inactive.erase(inactive.begin());
  }
  instance->SetPosition(position);
  instance->SetRotation(rotation);
  if (instance->parent() != gameObject()) instance->SetParent(gameObject());
  active.emplace_back(instance);
  // After placing, so its activation sees where it is.
  instance->SetActive(true);
  return instance;
}

void Pool::Despawn(engine::GameObject* instance) {
  if (!HoldsActive(instance)) {
    engine::Log::Warning("Can't despawn - Instance not found: " + instance->name() + " in Pool " +
                         gameObject()->name());
    // A second despawn of an instance already inactive only logs; an object in neither list is
    // destroyed.
    if (!HoldsInactive(instance)) engine::GameObject::Destroy(instance);
    return;
  }
  if (instance->parent() != gameObject()) instance->SetParent(gameObject());
  std::erase_if(active, [&](const auto& held) { return held.Get() == instance; });
  inactive.emplace_back(instance);
  // Last, so code that runs on deactivation already finds the instance in the inactive list.
  instance->SetActive(false);
}

void Pool::Despawn(engine::GameObject* instance, float time) {
  StartCoroutine(DespawnAfterRoutine({instance, time}));
}

engine::Routine Pool::DespawnAfterRoutine(PoolTimeObject request) {
  const engine::Weak<engine::GameObject> instance = request.instance;
  const float end = engine::Time::TimeSinceStart() + request.time;
  while (instance && instance->activeInHierarchy() && engine::Time::TimeSinceStart() < end)
    co_await engine::NextFrame();
  // Checked again, because the loop also ends when the instance was destroyed or went inactive
  // before its time.
  if (instance && instance->activeInHierarchy()) Despawn(instance.Get());
}

void Pool::DestroyUnused(bool flag) {
  Prune();
  // The max keeps a negative preLoad from turning into a huge size_t, with which nothing would be
  // destroyed. With preLoad 5 and 8 inactive, true destroys 3.
  DestroyInactiveFrom(flag ? static_cast<size_t>(std::max(preLoad, 0)) : 0);
}

void Pool::DestroyCount(int32_t count) {
  Prune();
  const auto available = static_cast<int32_t>(inactive.size());
  if (available < count) {
    engine::Log::Warning("Destroy Count value: " + std::to_string(count) +
                         " is greater than inactive Count: " + std::to_string(available) +
                         ". Destroying all available inactive objects of type: " + PrefabName() +
                         ". Use DestroyUnused(false) instead to achieve the same.");
    DestroyInactiveFrom(0);
    return;
  }
  // Cuts from the end: 8 inactive and a count of 3 give 5, so entries 5 to 7 go. A negative count
  // destroys none.
  DestroyInactiveFrom(static_cast<size_t>(available - std::max(count, 0)));
}

int32_t Pool::GetTotalCount() const { return static_cast<int32_t>(active.size() + inactive.size()); }

void Pool::NumberInstance(engine::GameObject* instance) const {
  char number[16];
  // Counted before the instance enters a list, hence the + 1: 2 active and 1 inactive give 004. It
  // is no unique id, as a number can come up again after instances were destroyed.
  std::snprintf(number, sizeof number, "%03d", GetTotalCount() + 1);
  instance->SetName(instance->name() + number);
}

bool Pool::HoldsActive(const engine::GameObject* instance) const { return Holds(active, instance); }

bool Pool::HoldsInactive(const engine::GameObject* instance) const { return Holds(inactive, instance); }

std::string Pool::PrefabName() const {
  if (!prefab) return {};
  const std::string& path = prefab->path();
  return path.substr(path.find_last_of('/') + 1);
}

engine::GameObject* Pool::MakeInstance() {
  engine::GameObject* instance = prefab->Instantiate(gameObject());
  NumberInstance(instance);
  return instance;
}

void Pool::Prune() {
  std::erase_if(active, [](const auto& held) { return !held; });
  std::erase_if(inactive, [](const auto& held) { return !held; });
}

void Pool::DestroyInactiveFrom(size_t first) {
  for (size_t i = first; i < inactive.size(); ++i) engine::GameObject::Destroy(inactive[i].Get());
  if (first < inactive.size()) inactive.resize(first);
}
