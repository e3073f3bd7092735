#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/type_name.h"

namespace engine {

// Why a JSON value does not bind to a field; the template adds where.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Field values from JSON. Each throws FieldError naming what was expected.
void ReadJson(const nlohmann::json& j, bool& out);
void ReadJson(const nlohmann::json& j, int& out);
void ReadJson(const nlohmann::json& j, float& out);
void ReadJson(const nlohmann::json& j, std::string& out);
void ReadJson(const nlohmann::json& j, Vector2& out);  // [x, y]
void ReadJson(const nlohmann::json& j, Vector3& out);  // [x, y, z]
// [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
void ReadJson(const nlohmann::json& j, Color& out);
// A name of the table, or a number that is one of its values.
int ReadEnum(const nlohmann::json& j, std::span<const std::pair<std::string, int>> names);

template <class E>
using EnumNames = std::vector<std::pair<std::string, E>>;

// Finds a node of the template being loaded by a path relative to the node
// that holds the component, and returns its index; throws FieldError.
using NodeResolver = std::function<size_t(std::string_view path)>;
// A field's value, checked at template load and applied to each instance;
// `nodes` are the instance's objects by node index.
using FieldSetter = std::function<void(Component&, std::span<GameObject* const> nodes)>;

struct FieldBinder {
  std::function<FieldSetter(const nlohmann::json&, const NodeResolver&)> compile;
  // Reference fields only: points the field at the object, or at its
  // component of the field's type (null when it has none).
  std::function<void(Component&, GameObject*)> assign;
};

// A registered component class: how to add it and how its fields bind.
class ComponentType {
 public:
  ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  Component* AddTo(GameObject& object) const { return factory_(object); }
  const FieldBinder* FindField(std::string_view field) const;
  // Binding by name outside templates (children named after fields):
  // false when `field` is not a reference field.
  bool AssignReference(Component& component, std::string_view field, GameObject* target) const;

 private:
  friend class ComponentRegistry;
  template <class C>
  friend class ComponentTypeBuilder;

  std::string name_;
  std::type_index type_;
  std::function<Component*(GameObject&)> factory_;
  std::map<std::string, FieldBinder, std::less<>> fields_;
};

namespace detail {
template <class V>
struct WeakTarget {
  using type = void;
};
template <class T>
struct WeakTarget<Weak<T>> {
  using type = T;
};
template <class V>
struct SharedTarget {
  using type = void;
};
template <class T>
struct SharedTarget<std::shared_ptr<T>> {
  using type = T;
};
// What a reference field (T* or Weak<T>) points at; void for other fields.
template <class V>
using RefTarget =
    std::conditional_t<std::is_pointer_v<V>, std::remove_pointer_t<V>, typename WeakTarget<V>::type>;
template <class T>
constexpr bool kIsNodeRef = std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>;

template <class T>
T* Pick(GameObject* target) {
  if constexpr (std::is_same_v<T, GameObject>)
    return target;
  else
    return target ? target->GetComponent<T>() : nullptr;
}
}  // namespace detail

// Adds fields to a registered type. A field is a public member (`Field`) or
// a setter (`Property`); its C++ type picks how the JSON value reads:
//   bool, int, float, std::string, Vector2, Vector3, Color   the value
//   an enum (with its names)                                 name or number
//   GameObject*, T* or Weak<...> of either (T a component)   a node path
//   std::shared_ptr<T> (T an asset)                          an asset path
// A node path is relative to the node holding the component ("bg/nextBtn",
// "../title", "." for itself); a T* field takes that node's T. Reference
// fields may also be null.
template <class C>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  template <class M, class B>
  ComponentTypeBuilder& Field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, C>);
    return Bind<M>(std::move(name), [member](C& c, M v) { c.*member = std::move(v); });
  }
  template <class E, class B>
  ComponentTypeBuilder& Field(std::string name, E B::*member, std::type_identity_t<EnumNames<E>> names) {
    static_assert(std::is_base_of_v<B, C> && std::is_enum_v<E>);
    return BindEnum<E>(std::move(name), names, [member](C& c, E v) { c.*member = v; });
  }
  template <class P, class B>
  ComponentTypeBuilder& Property(std::string name, void (B::*setter)(P)) {
    static_assert(std::is_base_of_v<B, C>);
    using V = std::remove_cvref_t<P>;
    return Bind<V>(std::move(name), [setter](C& c, V v) { (c.*setter)(std::move(v)); });
  }
  template <class E, class B>
  ComponentTypeBuilder& Property(std::string name, void (B::*setter)(E),
                                 std::type_identity_t<EnumNames<E>> names) {
    static_assert(std::is_base_of_v<B, C> && std::is_enum_v<E>);
    return BindEnum<E>(std::move(name), names, [setter](C& c, E v) { (c.*setter)(v); });
  }

 private:
  template <class V>
  ComponentTypeBuilder& Bind(std::string name, std::function<void(C&, V)> set);
  template <class E>
  ComponentTypeBuilder& BindEnum(std::string name, const EnumNames<E>& names, std::function<void(C&, E)> set);

  ComponentType& type_;
};

// Component classes by type name, for templates. The engine and the game
// register theirs from explicit registration functions called at start-up
// (the table lives in a function-local static, so order does not matter).
class ComponentRegistry {
 public:
  using AssetLoader = std::function<std::shared_ptr<Asset>(const std::string& path, std::type_index type)>;

  // Registers T under `name`, added with its default constructor or the
  // factory. Registering the same class again starts its field table over;
  // a name or class already taken by another throws std::logic_error.
  template <class T>
  static ComponentTypeBuilder<T> Register(std::string name) {
    return Register<T>(std::move(name), [](GameObject& o) { return o.AddComponent<T>(); });
  }
  template <class T>
  static ComponentTypeBuilder<T> Register(std::string name, std::function<T*(GameObject&)> factory) {
    static_assert(std::is_base_of_v<Component, T>);
    return ComponentTypeBuilder<T>(
        Entry(std::move(name), typeid(T),
              [factory = std::move(factory)](GameObject& o) -> Component* { return factory(o); }));
  }

  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);

  // Where asset fields are loaded from; unset, the built-in resources.
  static void SetAssetLoader(AssetLoader loader);
  static std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index type);

 private:
  static ComponentType& Entry(std::string name, const std::type_info& cls,
                              std::function<Component*(GameObject&)> factory);
};

template <class C>
template <class V>
ComponentTypeBuilder<C>& ComponentTypeBuilder<C>::Bind(std::string name, std::function<void(C&, V)> set) {
  FieldBinder binder;
  using Target = detail::RefTarget<V>;
  using AssetT = typename detail::SharedTarget<V>::type;
  if constexpr (detail::kIsNodeRef<Target>) {
    binder.compile = [set](const nlohmann::json& j, const NodeResolver& resolve) -> FieldSetter {
      if (j.is_null())
        return [set](Component& c, std::span<GameObject* const>) { set(static_cast<C&>(c), V{}); };
      if (!j.is_string()) throw FieldError("expected a node path");
      std::string path = j.get<std::string>();
      size_t index = resolve(path);
      return [set, index, path](Component& c, std::span<GameObject* const> nodes) {
        // A node left out of a part of the template leaves the field null.
        if (!nodes[index]) return set(static_cast<C&>(c), V{});
        Target* target = detail::Pick<Target>(nodes[index]);
        if (!target) throw FieldError("node '" + path + "' has no " + ReadableTypeName(typeid(Target)));
        set(static_cast<C&>(c), V(target));
      };
    };
    binder.assign = [set](Component& c, GameObject* target) {
      set(static_cast<C&>(c), V(detail::Pick<Target>(target)));
    };
  } else if constexpr (std::is_base_of_v<Asset, AssetT>) {
    binder.compile = [set](const nlohmann::json& j, const NodeResolver&) -> FieldSetter {
      std::shared_ptr<AssetT> asset;
      if (!j.is_null()) {
        if (!j.is_string()) throw FieldError("expected an asset path");
        std::string path = j.get<std::string>();
        asset = std::dynamic_pointer_cast<AssetT>(ComponentRegistry::LoadAsset(path, typeid(AssetT)));
        if (!asset)
          throw FieldError("asset '" + path + "' (" + ReadableTypeName(typeid(AssetT)) + ") not found");
      }
      return [set, asset](Component& c, std::span<GameObject* const>) { set(static_cast<C&>(c), asset); };
    };
  } else {
    static_assert(!std::is_enum_v<V>, "an enum field needs its names");
    binder.compile = [set](const nlohmann::json& j, const NodeResolver&) -> FieldSetter {
      V value{};
      ReadJson(j, value);
      return [set, value](Component& c, std::span<GameObject* const>) { set(static_cast<C&>(c), value); };
    };
  }
  type_.fields_.insert_or_assign(std::move(name), std::move(binder));
  return *this;
}

template <class C>
template <class E>
ComponentTypeBuilder<C>& ComponentTypeBuilder<C>::BindEnum(std::string name, const EnumNames<E>& names,
                                                           std::function<void(C&, E)> set) {
  std::vector<std::pair<std::string, int>> table;
  for (const auto& [text, value] : names) table.emplace_back(text, static_cast<int>(value));
  FieldBinder binder;
  binder.compile = [set, table](const nlohmann::json& j, const NodeResolver&) -> FieldSetter {
    E value = static_cast<E>(ReadEnum(j, table));
    return [set, value](Component& c, std::span<GameObject* const>) { set(static_cast<C&>(c), value); };
  };
  type_.fields_.insert_or_assign(std::move(name), std::move(binder));
  return *this;
}

}  // namespace engine
