#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
}  // namespace engine

// Bullet objects back from their flight, kept for the next shot of the same
// bullet: building a copy from the hero's template on every shot costs more
// than the rest of the shot. A copy taken again starts as a new one would:
// at the template's place under the given parent, inactive, its trails
// empty and restarting when it is shown.
class BulletPool {
 public:
  BulletPool() = default;
  BulletPool(const BulletPool&) = delete;
  BulletPool& operator=(const BulletPool&) = delete;
  ~BulletPool();

  // A copy of the model's part under `parent`; null when the model has no such part.
  engine::GameObject* Take(const std::shared_ptr<engine::Template>& model, const std::string& part,
                           engine::GameObject* parent);
  // Keeps a copy this pool made for the next Take; destroys any other object.
  void Give(engine::GameObject& object);

 private:
  struct Copy {
    std::shared_ptr<engine::Template> model;
    std::string part;
    engine::Weak<engine::GameObject> object;
    std::vector<engine::ParticleSystem*> trails;
    // The place the template gives a new copy.
    engine::Vector3 position, rotation, scale;
    bool active = false;
    bool idle = false;
  };

  Copy* FindIdle(const std::shared_ptr<engine::Template>& model, const std::string& part);
  engine::GameObject* Build(const std::shared_ptr<engine::Template>& model, const std::string& part,
                            engine::GameObject* parent);

  std::vector<Copy> copies_;
};
