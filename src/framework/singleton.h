#pragma once

#include <memory>

// Base of the process-wide managers that belong to no scene object: the
// first Instance() builds T, every later call returns that same object.
// No lock: all callers are on the engine thread.
template <class T>
class Singleton {
 public:
  // Small enough to be inlined where the fight asks for its managers in
  // every step; the building is out of line.
  static T& Instance() {
    if (!instance_) [[unlikely]]
      Build();
    return *instance_;
  }

  // Replaces the instance unconditionally; an empty value makes the next
  // Instance() build a fresh one.
  static void SetInstance(std::unique_ptr<T> instance) { instance_ = std::move(instance); }
  // Whether Instance() has built (or been given) one, without building it.
  static bool HasInstance() { return instance_ != nullptr; }

 protected:
  Singleton() = default;

 private:
  [[gnu::noinline]] static void Build() { instance_ = std::make_unique<T>(); }

  static inline std::unique_ptr<T> instance_;
};
