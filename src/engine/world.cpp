/*
 * Owns the loaded object trees and drives component life from Register through Awake, Start and
 * updates to destruction, with SceneManager swapping the active scene. Components sit in one flat
 * list that the update loops index, and an entry that goes away leaves a null until
 * CompactComponents closes the gap. QueueDestroy puts destruction off until FlushDestroys, and the
 * deferred lists hold weak references, so they may outlive what they name. A scene load flushes
 * queued destroys, empties the active scene and has a builder fill it again; the persistent
 * scene's objects stay.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

World::World()
    : active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>(std::string(kPersistentSceneName))) {}

World::~World() {
  // Tear down with hooks, so that OnDisable and OnDestroy still run.
  for (Scene* s : {active_.get(), persistent_.get()})
    while (!s->roots_.empty()) DestroyNow(s->roots_.back().get());
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    raw->scene_ = active_.get();
    active_->roots_.push_back(std::move(object));
  }
  return raw;
}

GameObject* World::Find(std::string_view name) {
  GameObject* found = nullptr;
  ForEachLoaded([&](GameObject* o) {
    if (!found && o->activeInHierarchy() && o->name() == name) found = o;
  });
  return found;
}

void World::MakePersistent(GameObject* object) {
  GameObject* root = object->Root();
  if (root->scene_ == persistent_.get()) return;
  std::unique_ptr<GameObject> self = root->Detach();
  root->scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(self));
}

void World::Register(Component* c) {
  c->slot_ = components_.size();
  components_.push_back(c);
  ++liveComponents_;
  pendingStart_.emplace_back(c);
  if (awakeHolds_ > 0) {
    held_.emplace_back(c);
    asleep_.insert(c);
    return;
  }
  Wake(c);
}

void World::Wake(Component* c) {
  asleep_.erase(c);
  // Awake runs before SyncEnabledState, so the component is set up by the time it counts as
  // enabled.
  Component::Guarded([c] { c->Awake(); });
  c->SyncEnabledState();
}

AwakeHold::~AwakeHold() {
  // Only the outermost hold wakes anything: with two open, the first to close takes the count from
  // 2 to 1 and returns.
  if (--world_.awakeHolds_ > 0) return;
  // An Awake may instantiate again; that instance wakes inside it, from its own hold.
  std::vector<Weak<Component>> held = std::move(world_.held_);
  world_.held_.clear();
  for (auto& w : held)
    if (Component* c = w.Get()) world_.Wake(c);
}

void World::Unregister(Component* c) {
  asleep_.erase(c);
  if (c->slot_ < components_.size() && components_[c->slot_] == c) {
    // A hole instead of an erase: RunUpdates may be in the middle of the list, and erasing would
    // shift a component past its index.
    components_[c->slot_] = nullptr;
    --liveComponents_;
  }
}

// Slots must match positions again afterwards: {A, null, B} becomes {A, B}, and B's slot goes from
// 2 to 1. This must not run inside an update loop, whose fixed count would then reach past the
// end.
void World::CompactComponents() {
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
}

void World::QueueDestroy(GameObject* object) {
  if (!object->IsAlive() || object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyObjects_.emplace_back(object);
}

void World::QueueDestroy(Component* component) {
  if (!component->IsAlive() || component->destroy_pending_) return;
  component->destroy_pending_ = true;
  ++component->owner_->componentsVersion_;
  destroyComponents_.emplace_back(component);
}

void World::RunStarts() {
  // Start may add components; those start at the next call.
  std::vector<Weak<Component>> pending;
  pending.swap(pendingStart_);
  for (auto& w : pending) {
    Component* c = w.Get();
    if (!c) continue;
    if (!c->IsActiveAndEnabled()) {
      pendingStart_.push_back(w);  // starts once it is first enabled
      continue;
    }
    c->started_ = true;
    Component::Guarded([c] { c->Start(); });
  }
}

void World::RunUpdates() {
  // Components registered during the pass lie beyond this count and wait for the next one. Access
  // goes by index because an added component can move the vector's storage.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
    try {
      c->Update();
    } catch (const std::exception& e) {
      Log::Exception(e.what());
    }
  }
}

void World::RunLateUpdates() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
    try {
      c->LateUpdate();
    } catch (const std::exception& e) {
      Log::Exception(e.what());
    }
  }
}

void World::FlushDestroys() {
  // Most frames destroy nothing, and then there are no holes to close up.
  if (destroyObjects_.empty() && destroyComponents_.empty()) return;
  // A destroy hook may queue more destroys; they run in this same flush.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Moved out so that hooks queue into empty lists, which the outer loop then picks up.
    auto objects = std::move(destroyObjects_);
    auto components = std::move(destroyComponents_);
    destroyObjects_.clear();
    destroyComponents_.clear();
    for (auto& w : components)
      if (Component* c = w.Get()) DestroyNow(c);
    for (auto& w : objects)
      if (GameObject* o = w.Get()) DestroyNow(o);
  }
  CompactComponents();
}

void World::DestroyNow(Component* c) {
  c->destroy_pending_ = true;
  ++c->owner_->componentsVersion_;
  c->SyncEnabledState();
  Component::Guarded([c] { c->OnDestroy(); });
  Engine::Get().Routines().StopAll(c);
  Unregister(c);
  c->MarkDead();
  // The list entry owns c, so the erase ends its life: the owner is read first and c is not
  // touched after. The position is looked up only after the hooks, which may have changed the
  // list.
  GameObject* owner = c->owner_;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject* object) {
  // Every hook of the subtree runs while the whole subtree still stands.
  std::vector<GameObject*> subtree;
  // Every object is marked before any hook runs, so a hook that queues a destroy for one of them
  // does nothing.
  object->Walk([&](GameObject* o) {
    o->destroyPending_ = true;
    ++o->componentsVersion_;
    subtree.push_back(o);
  });
  for (GameObject* o : subtree)
    for (auto& c : o->components_) {
      c->destroy_pending_ = true;
      c->SyncEnabledState();
    }
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      Component::Guarded([c] { c->OnDestroy(); });
    }
  RoutineScheduler& routines = Engine::Get().Routines();
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      routines.StopAll(c.get());
      Unregister(c.get());
      c->MarkDead();
    }
    o->MarkDead();
  }
  std::unique_ptr<GameObject> owned = object->Detach();
}

// Takes the subtree away without its hooks: neither SyncEnabledState nor OnDestroy is called.
void World::DiscardNow(GameObject* object) {
  object->Walk([&](GameObject* o) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) {
      Unregister(c.get());
      c->MarkDead();
    }
    o->MarkDead();
  });
  std::unique_ptr<GameObject> owned = object->Detach();
}

void World::BroadcastFocus(bool hasFocus) {
  // Gathered before any call, since a hook may create or destroy objects, which would upset the
  // walk.
  std::vector<Weak<Component>> targets;
  ForEachLoaded([&](GameObject* o) {
    if (o->activeInHierarchy())
      for (auto& c : o->components_) targets.emplace_back(c.get());
  });
  for (auto& w : targets)
    if (Component* c = w.Get(); c && c->enabled())
      Component::Guarded([c, hasFocus] { c->OnApplicationFocus(hasFocus); });
}

void World::ReplaceActiveScene(std::string name) {
  while (!active_->roots_.empty()) DestroyNow(active_->roots_.back().get());
  active_->name_ = std::move(name);
  CompactComponents();
}

// ---- SceneManager -----------------------------------------------------

void SceneManager::Register(std::string name, Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been registered; the current scene stays loaded.");
    return false;
  }
  // Only the latest request counts: loading A and then B before the next ApplyPendingLoad builds B
  // alone.
  pending_ = std::string(name);
  hasPending_ = true;
  return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  if (!LoadScene(name)) return false;
  ApplyPendingLoad();
  return true;
}

const std::string& SceneManager::ActiveSceneName() const {
  return Engine::Get().GetWorld().ActiveScene().name();
}

void SceneManager::ApplyPendingLoad() {
  if (!hasPending_) return;
  // Cleared before anything runs, so a LoadScene from a listener or the builder stays pending for
  // the next call.
  hasPending_ = false;
  std::string next = std::move(pending_);
  World& world = Engine::Get().GetWorld();
  // A copy, because ReplaceActiveScene overwrites the name.
  std::string old = world.ActiveScene().name();
  world.FlushDestroys();
  world.ReplaceActiveScene(next);
  if (!old.empty()) sceneUnloaded.Emit(old);
  // Listeners here find the new scene named but not yet built; sceneLoaded comes once the builder
  // has filled it.
  activeSceneChanged.Emit(old, next);
  // The lookup relies on LoadScene having refused names with no builder.
  builders_.find(next)->second(world.ActiveScene());
  sceneLoaded.Emit(next, std::string("Single"));
}

}  // namespace engine
