#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;

// Behaviour attached to a scene object. The engine calls the hooks in this
// order: Awake (at once, when added or instantiated), OnEnable, Start (before
// the first Update), Update, LateUpdate each frame, OnDisable, OnDestroy.
// Components of inactive objects get no Update and their routines pause.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // The class name without namespace, as shown in object names and logs.
  std::string TypeName() const;

  // Starts a routine hosted by this component: it runs at once up to its
  // first wait, then from the frame loop; it pauses while the object is
  // inactive and dies with the component.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

 private:
  friend class GameObject;
  friend class World;

  // Delivers OnEnable or OnDisable when the active-and-enabled state changed.
  void SyncEnabledState();
  // Runs a hook; what it raises is logged and the frame goes on.
  static void Guarded(const std::function<void()>& hook);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool delivered_enabled_ = false;  // OnEnable called, OnDisable not yet
  bool started_ = false;
  bool destroy_pending_ = false;
  size_t slot_ = 0;  // place in the world's update list
};

}  // namespace engine
