#pragma once

#include <algorithm>
#include <vector>

#include "engine/delegate.h"

namespace engine {

// An engine notification with any number of listeners. Emitting walks a
// snapshot, so listeners may add or remove listeners while being told, and
// listeners whose owner was destroyed are skipped and dropped.
template <class... Args>
class Signal {
 public:
  using Listener = Delegate<Args...>;

  void Add(Listener listener) { listeners_.push_back(std::move(listener)); }
  void Remove(const Listener& listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
  }
  void Clear() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }

  template <class... A>
  void Emit(A&&... args) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.Alive(); });
    auto snapshot = listeners_;
    for (const auto& l : snapshot)
      if (l.Alive()) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
