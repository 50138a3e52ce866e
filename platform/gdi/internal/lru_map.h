#pragma once
// Private to the platform layer's sources.
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// A map from texts to values that holds at most a given number of entries: when it is full, each
// new entry takes the place of the least recently used one, so what a document keeps asking for
// stays while what passes through once goes, one entry at a time.
//
// Invariants: order_ holds every entry once, the most recently used first; index_ maps the text
// of each entry (a view of the key in its node, which never moves) to its node;
// order_.size() <= capacity_.
template <typename Value>
class LruMap {
 public:
  explicit LruMap(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}
  LruMap(const LruMap&) = delete;
  LruMap& operator=(const LruMap&) = delete;

  // The value kept for the key, made the most recently used; null when there is none.
  Value* Find(std::string_view key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->second;
  }

  // Keeps the value for a key that is not kept yet, letting the least recently used entry go
  // when the map is full.
  Value& Insert(std::string_view key, Value value) {
    if (order_.size() >= capacity_) {
      index_.erase(std::string_view(order_.back().first));
      order_.pop_back();
    }
    order_.emplace_front(std::string(key), std::move(value));
    index_.emplace(std::string_view(order_.front().first), order_.begin());
    return order_.front().second;
  }

  size_t size() const { return order_.size(); }

 private:
  using Entry = std::pair<std::string, Value>;
  size_t capacity_;
  std::list<Entry> order_;
  std::unordered_map<std::string_view, typename std::list<Entry>::iterator> index_;
};
