/*
 * Holds the parts of the message bus that do not depend on argument types: the shared instance and
 * the changes to the listener lists. Both Insert and RemoveFirst copy a name's vector, edit the
 * copy and store it through Replace. Broadcasts in progress rely on that, as they walk the old
 * vector and compare versions.
 */
#include "framework/message_center.h"

#include <algorithm>

MessageCenter& MessageCenter::Instance() {
  static std::unique_ptr<MessageCenter> instance;
  if (!instance) instance = std::make_unique<MessageCenter>();
  return *instance;
}

void MessageCenter::ListenerList::Replace(std::vector<MessageListener> next) {
  items = std::make_shared<const std::vector<MessageListener>>(std::move(next));
  ++version;
}

void MessageCenter::Insert(std::string name, MessageListener listener) {
  std::shared_ptr<ListenerList>& list = listeners[std::move(name)];
  if (!list) list = std::make_shared<ListenerList>();
  std::vector<MessageListener> next = *list->items;
  next.push_back(std::move(listener));
  // A stable sort keeps listeners of equal priority in the order they were added.
  std::stable_sort(next.begin(), next.end(),
                   [](const MessageListener& a, const MessageListener& b) { return a.CompareTo(b) < 0; });
  list->Replace(std::move(next));
}

void MessageCenter::RemoveFirst(std::string_view name,
                                const std::function<bool(const MessageListener&)>& matches) {
  auto it = listeners.find(name);
  if (it == listeners.end()) return;
  ListenerList& list = *it->second;
  auto found = std::find_if(list.items->begin(), list.items->end(), matches);
  if (found == list.items->end()) return;
  std::vector<MessageListener> next = *list.items;
  next.erase(next.begin() + (found - list.items->begin()));
  const bool emptied = next.empty();
  // Replace runs even when the list is about to be dropped: a broadcast still holding it sees the
  // new version and throws.
  list.Replace(std::move(next));
  if (emptied) listeners.erase(it);
}
