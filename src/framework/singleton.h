#pragma once

#include <memory>

// Base of the process-wide managers that belong to no scene object: the
// first Instance() builds T, every later call returns that same object.
// No lock: all callers are on the engine thread.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance_) instance_ = std::make_unique<T>();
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
  static inline std::unique_ptr<T> instance_;
};
