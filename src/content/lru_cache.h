#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

template <class TKey, class TValue>
struct LruNode {
  TKey key{};
  TValue value{};
  LruNode* prev = nullptr;
  LruNode* next = nullptr;
};

// A map of at most `capacity` entries that forgets the least recently used
// one. Both operations take constant time: the map finds a node, the list
// between the sentinels keeps the order of use (head.next the most recent).
template <class TKey, class TValue>
class LruCache {
 public:
  explicit LruCache(int32_t capacity) : capacity(capacity) {
    head.next = &tail;
    tail.prev = &head;
  }
  // The list points into this object.
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  // The value, or TValue's default when the key is absent; a hit becomes
  // the most recent entry.
  TValue Get(const TKey& key) {
    const auto found = nodes.find(key);
    if (found == nodes.end()) return TValue{};
    MoveToFront(found->second.get());
    return found->second->value;
  }

  // A new key first evicts the least recent entry when the cache is full.
  void Put(const TKey& key, TValue value) {
    if (const auto found = nodes.find(key); found != nodes.end()) {
      found->second->value = std::move(value);
      MoveToFront(found->second.get());
      return;
    }
    if (int32_t(nodes.size()) >= capacity)
      if (LruNode<TKey, TValue>* last = RemoveLast()) nodes.erase(nodes.find(last->key));
    auto node = std::make_unique<LruNode<TKey, TValue>>();
    node->key = key;
    node->value = std::move(value);
    AddFirst(node.get());
    nodes.emplace(key, std::move(node));
  }

 private:
  void Unlink(LruNode<TKey, TValue>* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
  }
  void AddFirst(LruNode<TKey, TValue>* node) {
    node->prev = &head;
    node->next = head.next;
    head.next->prev = node;
    head.next = node;
  }
  void MoveToFront(LruNode<TKey, TValue>* node) {
    Unlink(node);
    AddFirst(node);
  }
  // Null when the list is empty; the node stays owned by `nodes`.
  LruNode<TKey, TValue>* RemoveLast() {
    LruNode<TKey, TValue>* last = tail.prev;
    if (last == &head) return nullptr;
    Unlink(last);
    return last;
  }

  std::unordered_map<TKey, std::unique_ptr<LruNode<TKey, TValue>>> nodes;
  int32_t capacity;
  LruNode<TKey, TValue> head;
  LruNode<TKey, TValue> tail;
};
