#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

class GameObject;

// The component methods that clip events call, by function name. C++ has no
// reflection, so a class that takes clip events registers its methods with
// the game's other types:
//   AnimationEvents::Register<Role>("AttackEvent", &Role::AttackEvent);
// An event then calls the method on each component of the animator's object
// that is, or derives from, a class registered for that name.
class AnimationEvents {
 public:
  // Replaces an earlier registration of the same class and name.
  template <class T>
  static void Register(std::string function, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>);
    Add(std::move(function),
        Handler{typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                [method](Component& c) { (static_cast<T&>(c).*method)(); }});
  }

  struct Call {
    Weak<Component> receiver;
    std::function<void(Component&)> invoke;
  };
  // What an event of that name calls on `object`, in component order; empty
  // when nothing there takes it.
  static std::vector<Call> CallsOn(const GameObject& object, std::string_view function);
  // Changes with every registration, so receivers looked up once and kept
  // know when they must look again.
  static uint64_t Version() { return version_; }

 private:
  struct Handler {
    std::type_index type;
    bool (*accepts)(const Component&);
    std::function<void(Component&)> invoke;
  };
  static void Add(std::string function, Handler handler);
  static std::map<std::string, std::vector<Handler>, std::less<>>& Handlers();
  static inline uint64_t version_ = 0;
};

}  // namespace engine
