/*
 * Keeps the table from clip event names to component methods and finds which components of an
 * object take a given event.
 */
#include "engine/animation/animation_events.h"

#include "engine/game_object.h"

namespace engine {

// Created on first use, so registering during static initialisation works in any order.
std::map<std::string, std::vector<AnimationEvents::Handler>, std::less<>>& AnimationEvents::Handlers() {
  static std::map<std::string, std::vector<Handler>, std::less<>> handlers;
  return handlers;
}

void AnimationEvents::Add(std::string function, Handler handler) {
  // Replacing a handler counts as a change too, because kept calls hold copies of the old
  // `invoke`.
  ++version_;
  auto& list = Handlers()[std::move(function)];
  for (Handler& h : list)
    if (h.type == handler.type) {
      h = std::move(handler);
      return;
    }
  list.push_back(std::move(handler));
}

std::vector<AnimationEvents::Call> AnimationEvents::CallsOn(const GameObject& object,
                                                            std::string_view function) {
  std::vector<Call> calls;
  auto it = Handlers().find(function);
  if (it == Handlers().end()) return calls;
  for (Component* component : object.GetComponents<Component>())
    for (const Handler& h : it->second)
      if (h.accepts(*component)) {
        // A class and its base both registered: the method is called once.
        calls.push_back({component, h.invoke});
        // The handler registered first wins, even when a later one names the more derived class.
        break;
      }
  return calls;
}

}  // namespace engine
