#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/object.h"

namespace engine {

// A callable with an identity, so that the same callback can be added to and
// later removed from a listener list. Two delegates are equal when they name
// the same member function on the same target, the same free function, or
// are copies of one bound lambda. When the target is an engine object, the
// delegate dies with it: `Alive()` turns false and callers skip it.
template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  // A member function of `target`.
  template <class C>
  Delegate(C* target, void (C::*method)(Args...))
      : fn_([target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); }),
        target_(target),
        targetType_(DynamicType(target)) {
    static_assert(sizeof(method) <= sizeof(Key));
    std::memcpy(key_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<Object, C>) life_ = target->GetLifeline();
  }

  // A free or static function.
  Delegate(void (*function)(Args...)) : fn_(function) {
    static_assert(sizeof(function) <= sizeof(Key));
    std::memcpy(key_.data(), &function, sizeof(function));
  }

  // Any callable; each call of this constructor makes a new identity, shared
  // by the delegate's copies. With an engine-object owner it dies with it.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                              !std::is_convertible_v<F, void (*)(Args...)>>>
  explicit Delegate(F callable, const Object* owner = nullptr)
      : fn_(std::move(callable)), target_(owner), targetType_(owner ? &typeid(*owner) : nullptr) {
    uint64_t id = NextId();
    std::memcpy(key_.data(), &id, sizeof(id));
    key_.back() = 1;  // never equal to a member or function key of the same bytes
    if (owner) life_ = owner->GetLifeline();
  }
  // A non-capturing lambda converts to a function pointer but still gets an
  // identity of its own, like any other callable.
  template <class F, class = std::enable_if_t<std::is_convertible_v<F, void (*)(Args...)> &&
                                              !std::is_pointer_v<F>>,
            class = void>
  explicit Delegate(F callable, const Object* owner = nullptr)
      : Delegate(std::function<void(Args...)>(callable), owner) {}

  void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool Alive() const { return life_.Alive(); }
  const void* Target() const { return target_; }
  // The class of the bound object (a lambda's owner); null when unbound.
  const std::type_info* TargetType() const { return targetType_; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.target_ == b.target_ && a.key_ == b.key_;
  }

 private:
  using Key = std::array<unsigned char, 24>;
  template <class C>
  static const std::type_info* DynamicType(C* target) {
    if constexpr (std::is_polymorphic_v<C>) return &typeid(*target);
    return &typeid(C);
  }
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }

  std::function<void(Args...)> fn_;
  const void* target_ = nullptr;
  const std::type_info* targetType_ = nullptr;
  Key key_{};
  Lifeline life_;
};

}  // namespace engine
