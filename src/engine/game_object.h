#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Scene;
class World;

// A scene object: a name, an active flag, a layer, a place in the hierarchy
// with a transform, and components. Objects are owned by their parent, or
// by their scene when they are roots; game code holds raw pointers only for
// the moment, and Weak<GameObject> for anything longer.
class GameObject : public Object {
 public:
  // Creates an object in the active scene, or under `parent`.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // The first active object of that name in the loaded scenes.
  static GameObject* FindInScenes(std::string_view name);
  // Destroys at the end of the frame, with its children and components.
  // Calling it twice, or on an object already destroyed, does nothing more.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps a root object (or the root above it) across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyPending() const { return destroyPending_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name (active or not).
  GameObject* FindChild(std::string_view name) const;
  // A descendant by a path of child names separated by '/', e.g. "bg/nameNode/name".
  GameObject* Find(std::string_view path) const;
  GameObject* Root();
  Scene* scene() const;
  // Depth-first, this object first; inactive ones included.
  template <class F>
  void Walk(F&& visit);

  // Transform. Rotation is kept as Euler angles in degrees as set, so a
  // turn past 360 degrees stays what it was set to.
  // On an interface object, x and y come from its anchored position.
  // Inline for the common object without a rect: the fight's searches read
  // every hero's position many times a step.
  Vector3 localPosition() const { return rect_ ? RectLocalPosition() : localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    if (rect_) rect_->SetAnchoredFromLocalPosition({p.x, p.y});
  }
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }
  Quaternion localRotation() const;
  void SetLocalRotation(Quaternion q) { localEuler_ = q.EulerAngles(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Interface layout; null on objects that are not part of an interface. A
  // new rect is centred in its parent's (anchored position 0).
  RectTransform* rectTransform() const { return rect_.get(); }
  RectTransform* AddRectTransform();

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then descendants; only active objects unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false);
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Changes whenever a component is added or starts being destroyed, so a
  // lookup kept across frames knows when it must look again.
  uint64_t componentsVersion() const { return componentsVersion_; }

 private:
  friend class World;
  friend class Scene;
  explicit GameObject(std::string name) : name_(std::move(name)) {}

  Vector3 RectLocalPosition() const;
  Component* AttachComponent(std::unique_ptr<Component> component);
  // Recomputes activeInHierarchy below here and tells components.
  void RefreshActiveState(bool parentActive);
  // Takes this object out of its parent's or scene's list.
  std::unique_ptr<GameObject> Detach();
  std::vector<std::unique_ptr<GameObject>>& SiblingList();

  // What every frame reads of a moving object comes first, side by side:
  // a fight steps dozens of them many times a frame.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  mutable bool rotationKnown_ = false;
  int layer_ = 0;
  GameObject* parent_ = nullptr;
  std::unique_ptr<RectTransform> rect_;
  Vector3 localPosition_{};
  Vector3 localEuler_{};
  Vector3 localScale_ = Vector3::One();
  uint64_t componentsVersion_ = 0;
  // The rotation of the angles it was last made from: transforms are
  // composed up the hierarchy many times a frame, and most objects do not
  // turn between two of them.
  mutable Vector3 rotationEuler_{};
  mutable Quaternion rotation_{};
  std::string name_;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) out.push_back(t);
  return out;
}

template <class F>
void GameObject::Walk(F&& visit) {
  visit(this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) {
  std::vector<T*> out;
  Walk([&](GameObject* o) {
    if (!includeInactive && !o->activeInHierarchy_) return;
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  });
  return out;
}

}  // namespace engine
