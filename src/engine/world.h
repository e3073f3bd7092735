#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/game_object.h"
#include "engine/signal.h"

namespace engine {

// A loaded scene: a name and its root objects, in order.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int RootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class GameObject;
  friend class World;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Every live scene object and component, and the per-frame walks over them.
class World {
 public:
  // The scene that holds objects kept across scene loads.
  static constexpr std::string_view kPersistentSceneName = "DontDestroyOnLoad";

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }

  GameObject* CreateObject(std::string name, GameObject* parent);
  GameObject* Find(std::string_view name);
  template <class T>
  T* FindObjectOfType();
  template <class T>
  std::vector<T*> FindObjectsOfType();
  void MakePersistent(GameObject* object);

  void QueueDestroy(GameObject* object);
  void QueueDestroy(Component* component);
  // Destroys at once, running no hooks: for an object whose components have
  // not woken yet (a template instance that failed while it was built).
  void DiscardNow(GameObject* object);

  // Frame steps.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();
  void BroadcastFocus(bool hasFocus);

  // Destroys the active scene's objects now and starts an empty one.
  void ReplaceActiveScene(std::string name);

  size_t ComponentCount() const { return liveComponents_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class AwakeHold;

  void Register(Component* component);
  void Wake(Component* component);
  bool IsAsleep(const Component* component) const {
    return !asleep_.empty() && asleep_.count(component) != 0;
  }
  void Unregister(Component* component);
  void CompactComponents();
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  template <class F>
  void ForEachLoaded(F&& visit);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  std::vector<Weak<Component>> pendingStart_;
  std::vector<Weak<GameObject>> destroyObjects_;
  std::vector<Weak<Component>> destroyComponents_;
  size_t liveComponents_ = 0;
  int awakeHolds_ = 0;
  std::vector<Weak<Component>> held_;            // added under a hold, in creation order
  std::unordered_set<const Component*> asleep_;  // added, Awake not yet run
};

// While a hold lives, components added anywhere get their Awake and
// OnEnable only when the outermost hold ends, in creation order, so that a
// template instance wakes complete, with every field bound. An asleep
// component gets no OnEnable from activation changes before its Awake.
class AwakeHold {
 public:
  explicit AwakeHold(World& world) : world_(world) { ++world_.awakeHolds_; }
  ~AwakeHold();
  AwakeHold(const AwakeHold&) = delete;
  AwakeHold& operator=(const AwakeHold&) = delete;

 private:
  World& world_;
};

// Scenes are built by code registered under a name; loading replaces the
// active scene (single mode) at the end of the current frame.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  void Register(std::string name, Builder builder);
  bool HasScene(std::string_view name) const;
  // Loads at the end of this frame. An unknown name logs an error, returns
  // false and leaves the current scene loaded.
  bool LoadScene(std::string_view name);
  // Loads at once; for start-up and tests.
  bool LoadSceneNow(std::string_view name);
  const std::string& ActiveSceneName() const;
  // The frame loop's step: runs a pending load.
  void ApplyPendingLoad();

  Signal<const std::string& /*scene*/, const std::string& /*mode*/> sceneLoaded;
  Signal<const std::string& /*scene*/> sceneUnloaded;
  Signal<const std::string& /*old*/, const std::string& /*new*/> activeSceneChanged;

 private:
  std::map<std::string, Builder, std::less<>> builders_;
  std::string pending_;
  bool hasPending_ = false;
};

template <class F>
void World::ForEachLoaded(F&& visit) {
  for (Scene* s : {active_.get(), persistent_.get()})
    for (size_t i = 0; i < s->roots_.size(); ++i) s->roots_[i]->Walk(visit);
}

template <class T>
T* World::FindObjectOfType() {
  T* found = nullptr;
  ForEachLoaded([&](GameObject* o) {
    if (!found && o->activeInHierarchy())
      if (T* t = o->GetComponent<T>()) found = t;
  });
  return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() {
  std::vector<T*> out;
  ForEachLoaded([&](GameObject* o) {
    if (o->activeInHierarchy())
      for (T* t : o->GetComponents<T>()) out.push_back(t);
  });
  return out;
}

}  // namespace engine
