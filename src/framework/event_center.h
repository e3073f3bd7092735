#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/delegate.h"
#include "engine/log.h"
#include "framework/bus_arg.h"
#include "framework/event_types.h"

// A misuse of the event bus: mixing callback signatures on one event value.
class EventCenterException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The merge world's and the framework's bus: one multicast callback per
// event value, keyed by the value together with its enum type, so equal
// numbers of different enums never meet. Every value carries one callback
// signature. Callbacks take their arguments by value (std::string, not
// const std::string&); a broadcast's argument types pick the signature.
// The enum needs an EventName overload beside it for the messages.
class EventCenter {
 public:
  template <class... Args, class E>
  requires std::is_enum_v<E>
  static void AddListener(E eventType, engine::Delegate<Args...> callBack) {
    static_assert(sizeof...(Args) <= 5);
    OnListenerAdding(eventType, callBack);
    Entry& entry = m_EventTable.at(KeyOf(eventType));
    List<Args...> callbacks = entry.Copy<Args...>();
    callbacks.push_back(std::move(callBack));
    entry.Set(std::move(callbacks));
  }

  // Takes out the last registration of callBack.
  template <class... Args, class E>
  requires std::is_enum_v<E>
  static void RemoveListener(E eventType, const engine::Delegate<Args...>& callBack) {
    static_assert(sizeof...(Args) <= 5);
    OnListenerRemoving(eventType, callBack);
    auto it = m_EventTable.find(KeyOf(eventType));
    if (it == m_EventTable.end())
      throw std::out_of_range("The given key '" + EventName(eventType) +
                              "' was not present in the event table.");
    Entry& entry = it->second;
    List<Args...> callbacks = entry.Copy<Args...>();
    auto last = std::find(callbacks.rbegin(), callbacks.rend(), callBack);
    if (last != callbacks.rend()) {
      callbacks.erase(std::next(last).base());
      entry.Set(std::move(callbacks));
    }
    OnListenerRemoved(eventType);
  }

  // Calls the callbacks registered when the broadcast began, in
  // registration order; those whose owner object is gone are skipped.
  template <class E, class... A>
  requires std::is_enum_v<E>
  static void Broadcast(E eventType, const A&... args) {
    static_assert(sizeof...(A) <= 5);
    auto it = m_EventTable.find(KeyOf(eventType));
    if (it == m_EventTable.end()) return;
    const Entry& entry = it->second;
    if (!entry.callbacks || !entry.Holds<BusArg<A>...>())
      throw EventCenterException("广播事件错误：事件" + EventName(eventType) + "对应的委托有不同类型");
    std::shared_ptr<const List<BusArg<A>...>> snapshot = entry.Get<BusArg<A>...>();
    for (const auto& callBack : *snapshot)
      if (callBack.Alive()) callBack(args...);
  }

  template <class... Args, class E>
  static void OnListenerAdding(E eventType, const engine::Delegate<Args...>& /*callBack*/) {
    Entry& entry = m_EventTable[KeyOf(eventType)];
    if (entry.callbacks && !entry.Holds<Args...>())
      throw EventCenterException("尝试为事件" + EventName(eventType) +
                                 "添加不同类型的委托，当前事件所对应委托是" + entry.signatureName() +
                                 "，要添加的委托类型为" + SignatureName<Args...>());
  }

  template <class... Args, class E>
  static void OnListenerRemoving(E eventType, const engine::Delegate<Args...>& /*callBack*/) {
    auto it = m_EventTable.find(KeyOf(eventType));
    if (it == m_EventTable.end()) {
      engine::Log::Info("移除监听错误：没有事件码" + EventName(eventType));
      return;
    }
    const Entry& entry = it->second;
    if (!entry.callbacks) {
      engine::Log::Info("移除监听错误：事件" + EventName(eventType) + "没有对应的委托");
      return;
    }
    if (!entry.Holds<Args...>())
      throw EventCenterException("移除监听错误：尝试为事件" + EventName(eventType) +
                                 "移除不同类型的委托，当前委托类型为" + entry.signatureName() +
                                 "，要移除的委托类型为" + SignatureName<Args...>());
  }

  template <class E>
  static void OnListenerRemoved(E eventType) {
    auto it = m_EventTable.find(KeyOf(eventType));
    if (it != m_EventTable.end() && !it->second.callbacks) m_EventTable.erase(it);
  }

 private:
  template <class... Args>
  using List = std::vector<engine::Delegate<Args...>>;
  using Key = std::pair<std::type_index, int64_t>;

  // One event value's callbacks. The list is never changed in place: every
  // add or remove stores a new one, so a broadcast walks the list it began
  // with.
  struct Entry {
    std::shared_ptr<const void> callbacks;  // a List of `signature`; null when empty
    const std::type_info* signature = &typeid(void);
    std::string (*signatureName)() = nullptr;

    template <class... Args>
    bool Holds() const {
      return *signature == typeid(List<Args...>);
    }
    template <class... Args>
    std::shared_ptr<const List<Args...>> Get() const {
      return std::static_pointer_cast<const List<Args...>>(callbacks);
    }
    template <class... Args>
    List<Args...> Copy() const {
      return callbacks ? *Get<Args...>() : List<Args...>{};
    }
    template <class... Args>
    void Set(List<Args...> list) {
      if (list.empty()) {
        callbacks.reset();
        return;
      }
      callbacks = std::make_shared<const List<Args...>>(std::move(list));
      signature = &typeid(List<Args...>);
      signatureName = &SignatureName<Args...>;
    }
  };

  template <class E>
  static Key KeyOf(E eventType) {
    return {std::type_index(typeid(E)), static_cast<int64_t>(eventType)};
  }

  // "Callback<Int32, String>" for a callback of an int and a string.
  template <class... Args>
  static std::string SignatureName() {
    return SignatureName({&typeid(Args)...});
  }
  static std::string SignatureName(std::initializer_list<const std::type_info*> arguments);

  static inline std::map<Key, Entry> m_EventTable;
};
