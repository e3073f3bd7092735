/*
 * Lends out bullet objects and takes them back for reuse. Take restores an idle copy of the same
 * model and part to its recorded placement, or has Build make and record a new one; Give silences
 * the trails, hides the object and marks it idle. An entry stays in the list during the flight,
 * which is how Give recognises the pool's own objects.
 */
#include "fight/bullet_pool.h"

#include <algorithm>

#include "engine/effects/particle_system.h"
#include "engine/game_object.h"
#include "engine/template.h"

// Copies still in flight are left alone; only the idle ones are destroyed.
BulletPool::~BulletPool() {
  for (const Copy& copy : copies_)
    if (copy.idle && copy.object) engine::GameObject::Destroy(copy.object.Get());
}

engine::GameObject* BulletPool::Take(const std::shared_ptr<engine::Template>& model, const std::string& part,
                                     engine::GameObject* parent) {
  Copy* copy = FindIdle(model, part);
  if (!copy) return Build(model, part, parent);
  engine::GameObject* object = copy->object.Get();
  object->SetParent(parent, false);
  object->SetLocalPosition(copy->position);
  object->SetLocalEulerAngles(copy->rotation);
  object->SetLocalScale(copy->scale);
  // Set after the placement, so a copy that starts active does not appear at the place where its
  // last flight ended.
  object->SetActive(copy->active);
  copy->idle = false;
  return object;
}

// The pointer leads into copies_ and holds only until the list next changes.
BulletPool::Copy* BulletPool::FindIdle(const std::shared_ptr<engine::Template>& model,
                                       const std::string& part) {
  // Copies gone with their scene leave the pool.
  std::erase_if(copies_, [](const Copy& copy) { return !copy.object; });
  for (Copy& copy : copies_)
    if (copy.idle && copy.model == model && copy.part == part) return &copy;
  return nullptr;
}

engine::GameObject* BulletPool::Build(const std::shared_ptr<engine::Template>& model, const std::string& part,
                                      engine::GameObject* parent) {
  engine::GameObject* object = model ? model->InstantiatePart(part, parent) : nullptr;
  if (!object) return nullptr;
  // The placement is read before the caller can move the object, so it is still the template's.
  copies_.push_back({model, part, object, object->GetComponentsInChildren<engine::ParticleSystem>(true),
                     object->localPosition(), object->localEulerAngles(), object->localScale(),
                     object->activeSelf()});
  return object;
}

void BulletPool::Give(engine::GameObject& object) {
  const auto copy =
      std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return c.object == &object; });
  if (copy == copies_.end()) {
    engine::GameObject::Destroy(&object);
    return;
  }
  // Stopped, a trail starts again from the beginning when it is next enabled.
  for (engine::ParticleSystem* trail : copy->trails) {
    trail->Stop(false);
    trail->Clear(false);
  }
  object.SetActive(false);
  copy->idle = true;
}
