#pragma once

#include <mutex>
#include <string>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

// Base of the managers that live on a scene object. Instance() returns the
// live component of T, finding one in the loaded scenes or creating a
// "(Singleton) T" object that survives scene loads.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    // Recursive, so a T whose creation hooks fetch Instance() does not
    // deadlock on its own first fetch.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (T* live = instance_.Get()) return live;

    engine::World& world = engine::Engine::Get().GetWorld();
    instance_ = world.FindObjectOfType<T>();
    if (world.FindObjectsOfType<T>().size() >= 2) {
      engine::Log::Error("不能重复创建单例");
      return instance_.Get();
    }
    if (!instance_) {
      engine::GameObject* object = engine::GameObject::Create(std::string());
      T* created = object->AddComponent<T>();
      instance_ = created;
      // Named once the component exists, so the name comes from its type.
      object->SetName("(Singleton) " + created->TypeName());
      engine::GameObject::DontDestroyOnLoad(object);
      return created;
    }
    engine::Log::Info("单例已经创建过了 " + instance_->gameObject()->name());
    return instance_.Get();
  }

 protected:
  MonoSingleton() = default;

 private:
  static inline std::recursive_mutex lock_;
  static inline engine::Weak<T> instance_;
};
