#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// Shared between an object and everything that refers to it weakly. The
// object clears `alive` when it is destroyed; the token itself lives on as
// long as any handle holds it.
struct LifeToken {
  bool alive = true;
};

// Something that anything scheduled on its behalf can check for liveness:
// a delayed call, tween, routine or bus listener holds a Lifeline, never a
// raw pointer, and does not run once the line reads dead.
class Lifeline {
 public:
  Lifeline() = default;
  explicit Lifeline(std::shared_ptr<const LifeToken> token) : token_(std::move(token)) {}

  // A default Lifeline belongs to nobody and never dies.
  bool IsBound() const { return token_ != nullptr; }
  bool Alive() const { return !token_ || token_->alive; }

 private:
  std::shared_ptr<const LifeToken> token_;
};

// Base of everything the engine can destroy: scene objects and components.
class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->alive = false; }

  bool IsAlive() const { return token_->alive; }
  Lifeline GetLifeline() const { return Lifeline(token_); }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  // Called by the owner when destruction starts, before hooks finish.
  void MarkDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// A handle that reads as null once its target is destroyed.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) : ptr_(target), token_(target ? target->Token() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Weak(const Weak<U>& other) : ptr_(other.Get()), token_(other.Get() ? other.Get()->Token() : nullptr) {}

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Weak& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = Weak(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> token_;
};

}  // namespace engine
