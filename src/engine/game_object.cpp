/*
 * Keeps the object tree: who owns whom, what is active, and where an object stands in the world.
 * Creation, lookup and destruction go to the World, while tree edits happen here on the owning
 * lists, a parent's children or a scene's roots. Transforms are stored as local values, and world
 * values are composed by walking the parent links on every call, so moving a parent needs no
 * update below it. The active state is cached instead, so SetActive and SetParent end by pushing
 * it down with RefreshActiveState.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/engine.h"
#include "engine/world.h"

namespace engine {

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Engine::Get().GetWorld().CreateObject(std::move(name), parent);
}

GameObject* GameObject::FindInScenes(std::string_view name) { return Engine::Get().GetWorld().Find(name); }

void GameObject::Destroy(GameObject* object) {
  if (object) Engine::Get().GetWorld().QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (component) Engine::Get().GetWorld().QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Get().GetWorld().MakePersistent(object);
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to switch it off, so it counts as being under an active one.
  RefreshActiveState(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveState(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // No change here means none below. A child with its own flag off stays inactive when its parent
  // is switched on, and its subtree is left alone.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Components first, then children: a parent's OnDisable sees its
  // children still active, as when it was enabled.
  World& world = Engine::Get().GetWorld();
  // Indexed, with the size read again each round, because a component's callback may add
  // components and so invalidate iterators.
  for (size_t i = 0; i < components_.size(); ++i)
    if (!world.IsAsleep(components_[i].get())) components_[i]->SyncEnabledState();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveState(now);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set and the component is in the list before Register, so the World gets one that
  // is already attached.
  c->owner_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  Engine::Get().GetWorld().Register(c);
  return c;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() {
  if (parent_) return parent_->children_;
  assert(scene_);
  return scene_->roots_;
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// The returned pointer is the object's sole owner, and dropping it deletes the object. parent_ and
// scene_ still hold the old place, so the caller must set them.
std::unique_ptr<GameObject> GameObject::Detach() {
  auto& list = SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  assert(it != list.end());
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  return self;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // An object cannot go under itself or its own descendant.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;

  // Read before the move, since these values and the scene are found through the old parent_. A
  // child that becomes a root joins the scene of its former root.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Scene* scene = this->scene();

  std::unique_ptr<GameObject> self = Detach();
  parent_ = parent;
  if (parent) {
    scene_ = nullptr;
    parent->children_.push_back(std::move(self));
  } else {
    scene_ = scene;
    scene->roots_.push_back(std::move(self));
  }

  // Without this step the local values stay as they are and the object shifts with its new parent.
  // The setters convert through parent_, so it must already be the new one.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the
    // parent's scale is 0, the world value is kept.
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  RefreshActiveState(parent ? parent->activeInHierarchy_ : true);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index].get();
}

int GameObject::GetSiblingIndex() const {
  auto& list = const_cast<GameObject*>(this)->SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  int from = GetSiblingIndex();
  // The list holds at least this object, so the upper bound is never below 0. Index 9 in a list of
  // four becomes 3.
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  // The index counts after the removal: moving A to 2 in A, B, C, D leaves B, C, D, then gives B,
  // C, A, D.
  list.insert(list.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* node = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "bg//name" finds the same as "bg/name", and an empty path gives
    // this object itself.
    if (!part.empty()) {
      node = node->FindChild(part);
      if (!node) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(node);
}

Vector3 GameObject::RectLocalPosition() const {
  Vector2 xy = rect_->LocalPositionFromAnchored();
  return {xy.x, xy.y, localPosition_.z};
}

RectTransform* GameObject::AddRectTransform() {
  // A new rect starts at anchored position (0, 0), wherever the object was.
  if (!rect_) rect_ = std::make_unique<RectTransform>(this);
  return rect_.get();
}

Quaternion GameObject::localRotation() const {
  // The setters only write the angles, and the change is noticed here. Comparing bytes means that
  // even a NaN angle matches its own cached copy.
  if (!rotationKnown_ || std::memcmp(&rotationEuler_, &localEuler_, sizeof localEuler_) != 0) {
    rotationEuler_ = localEuler_;
    rotation_ = Quaternion::Euler(localEuler_);
    rotationKnown_ = true;
  }
  return rotation_;
}

Quaternion GameObject::rotation() const {
  Quaternion q = localRotation();
  // Each ancestor multiplies from the left, so the root's turn is applied last.
  for (const GameObject* p = parent_; p; p = p->parent_) q = p->localRotation() * q;
  return q;
}

void GameObject::SetRotation(Quaternion world) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vector3 GameObject::lossyScale() const {
  Vector3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_) s = Vector3::Scale(p->localScale_, s);
  return s;
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
  Vector3 p = local;
  // Each level scales, then rotates, then moves. With scale 2, no turn and position x = 5, a local
  // x of 1 becomes 7.
  for (const GameObject* o = this; o; o = o->parent_)
    p = o->localPosition() + o->localRotation().Rotate(Vector3::Scale(o->localScale_, p));
  return p;
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
  // The recursion undoes the root's transform first and this object's last, each in reverse order:
  // move, rotation, scale. For the example in TransformPoint, 7 goes back to (7 - 5) / 2 = 1.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation().Inverse().Rotate(p - localPosition());
  // An axis scaled to 0 has no inverse, so it gives 0.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vector3 GameObject::position() const {
  // The parent does the transforming, so an object's own rotation and scale do not affect its
  // position.
  return parent_ ? parent_->TransformPoint(localPosition()) : localPosition();
}

void GameObject::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

}  // namespace engine
