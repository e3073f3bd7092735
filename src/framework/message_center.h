#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/delegate.h"
#include "framework/bus_arg.h"

// The fight world's message names; the bus itself is keyed by the strings.
enum class MessageId : int32_t {
  LanguageChanged = 0,
  EffectSettingChange = 1,
  FloorPointerDown = 2,
  FloorPointerUp = 3,
  FloorPointerEnter = 4,
  FloorPointerExit = 5,
  HideShowInfoPage = 6,
  ShowShowInfoPage = 7,
  ShowChangeScene = 8,
  RefreshMainUI = 9,
  SummonHero = 10,
  BuyDiamondSuccess = 11,
  RefreshBuyPage = 12,
  BuyDiamondFirstTime = 13,
};

struct MessageListener {
  std::any callback;  // an engine::Delegate of the listener's own signature
  int32_t priority = 0;

  int CompareTo(const MessageListener& other) const {
    return priority > other.priority ? 1 : priority < other.priority ? -1 : 0;
  }
};

struct QueuedMessage0 {
  std::string name;
};
struct QueuedMessage1 {
  std::string name;
  std::any arg1;
};
struct QueuedMessage2 {
  std::string name;
  std::any arg1, arg2;
};
struct QueuedMessage3 {
  std::string name;
  std::any arg1, arg2, arg3;
};
struct QueuedMessage4 {
  std::string name;
  std::any arg1, arg2, arg3, arg4;
};
using QueuedMessage =
    std::variant<QueuedMessage0, QueuedMessage1, QueuedMessage2, QueuedMessage3, QueuedMessage4>;

// A name's listener list changed while that name was being broadcast.
class CollectionModifiedException : public std::runtime_error {
 public:
  CollectionModifiedException()
      : std::runtime_error("Collection was modified; enumeration operation may not execute.") {}
};

// The fight world's bus: message name to listeners in ascending priority.
// A broadcast calls only the listeners whose callback takes exactly the
// broadcast's argument types (by value; a string literal sends a
// std::string) and skips the rest, and those whose owner object is gone.
class MessageCenter {
 public:
  static MessageCenter& Instance();

  template <class... Args>
  void AddListener(std::string name, engine::Delegate<Args...> callback, int32_t priority) {
    static_assert(sizeof...(Args) <= 4);
    AddDelegate(std::move(name), std::move(callback), priority);
  }
  template <class... Args>
  void RemoveListener(std::string_view name, const engine::Delegate<Args...>& callback) {
    static_assert(sizeof...(Args) <= 4);
    RemoveDelegate(name, callback);
  }

  template <class... A>
  void Broadcast(std::string_view name, const A&... args);

  template <class... Args>
  void AddDelegate(std::string name, engine::Delegate<Args...> callback, int32_t priority) {
    Insert(std::move(name), MessageListener{std::move(callback), priority});
  }
  // Takes out the first registration of callback only.
  template <class... Args>
  void RemoveDelegate(std::string_view name, const engine::Delegate<Args...>& callback) {
    RemoveFirst(name, [&](const MessageListener& listener) {
      const auto* registered = std::any_cast<engine::Delegate<Args...>>(&listener.callback);
      return registered && *registered == callback;
    });
  }

  // Queues a record; nothing delivers queued messages.
  void Post(std::string name) { pendingMessages.emplace_back(QueuedMessage0{std::move(name)}); }
  template <class T1>
  void Post(std::string name, T1 arg1) {
    pendingMessages.emplace_back(QueuedMessage1{std::move(name), BusArg<T1>(std::move(arg1))});
  }
  template <class T1, class T2>
  void Post(std::string name, T1 arg1, T2 arg2) {
    pendingMessages.emplace_back(
        QueuedMessage2{std::move(name), BusArg<T1>(std::move(arg1)), BusArg<T2>(std::move(arg2))});
  }
  template <class T1, class T2, class T3>
  void Post(std::string name, T1 arg1, T2 arg2, T3 arg3) {
    pendingMessages.emplace_back(QueuedMessage3{std::move(name), BusArg<T1>(std::move(arg1)),
                                                BusArg<T2>(std::move(arg2)), BusArg<T3>(std::move(arg3))});
  }
  template <class T1, class T2, class T3, class T4>
  void Post(std::string name, T1 arg1, T2 arg2, T3 arg3, T4 arg4) {
    pendingMessages.emplace_back(QueuedMessage4{std::move(name), BusArg<T1>(std::move(arg1)),
                                                BusArg<T2>(std::move(arg2)), BusArg<T3>(std::move(arg3)),
                                                BusArg<T4>(std::move(arg4))});
  }
  const std::vector<QueuedMessage>& PendingMessages() const { return pendingMessages; }

 private:
  // One name's listeners. A change stores a new vector and bumps the
  // version, so a walk keeps calling into the vector it began with and can
  // still tell that the list changed under it.
  struct ListenerList {
    std::shared_ptr<const std::vector<MessageListener>> items =
        std::make_shared<const std::vector<MessageListener>>();
    uint64_t version = 0;
    void Replace(std::vector<MessageListener> next);
  };

  void Insert(std::string name, MessageListener listener);
  void RemoveFirst(std::string_view name, const std::function<bool(const MessageListener&)>& matches);

  std::map<std::string, std::shared_ptr<ListenerList>, std::less<>> listeners;
  std::vector<QueuedMessage> pendingMessages;
};

template <class... A>
void MessageCenter::Broadcast(std::string_view name, const A&... args) {
  static_assert(sizeof...(A) <= 4);
  using Callback = engine::Delegate<BusArg<A>...>;
  auto it = listeners.find(name);
  if (it == listeners.end()) return;
  const std::shared_ptr<ListenerList> list = it->second;
  const std::shared_ptr<const std::vector<MessageListener>> items = list->items;
  const uint64_t version = list->version;
  for (const MessageListener& listener : *items) {
    const auto* callback = std::any_cast<Callback>(&listener.callback);
    if (!callback || !callback->Alive()) continue;
    (*callback)(args...);
    if (list->version != version) throw CollectionModifiedException();
  }
}

// Broadcasting on behalf of an object; the bus does not look at the sender.
namespace MessageCenterExtensions {
template <class... A>
void Broadcast(const void* /*sender*/, std::string_view name, const A&... args) {
  MessageCenter::Instance().Broadcast(name, args...);
}
}  // namespace MessageCenterExtensions
