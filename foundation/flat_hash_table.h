#pragma once
// A hash table of keys (pointers or integers) and values in one array, probed linearly: no
// allocation per entry, one cache line read per lookup. For tables of every element of a
// document, entered and left as elements are made and destroyed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

template <class Key, class Value>
class FlatHashTable {
 public:
  // The value of the key, or null.
  Value* Find(Key key) {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & Mask()) {
      Slot& s = slots_[i];
      if (s.state == kEmpty) return nullptr;
      if (s.state == kFull && s.key == key) return &s.value;
    }
  }
  const Value* Find(Key key) const { return const_cast<FlatHashTable*>(this)->Find(key); }
  bool Contains(Key key) const { return Find(key) != nullptr; }

  // False, and the table unchanged, when the key is already in.
  bool Insert(Key key, Value value) {
    if (Contains(key)) return false;
    if ((used_ + 1) * 2 > slots_.size())
      Rehash(size_ * 4 > slots_.size() ? slots_.size() * 2 : slots_.size());
    size_t i = Home(key);
    while (slots_[i].state == kFull) i = (i + 1) & Mask();
    if (slots_[i].state == kEmpty) ++used_;
    slots_[i] = Slot{key, value, kFull};
    ++size_;
    return true;
  }

  bool Erase(Key key) {
    if (slots_.empty()) return false;
    for (size_t i = Home(key);; i = (i + 1) & Mask()) {
      Slot& s = slots_[i];
      if (s.state == kEmpty) return false;
      if (s.state == kFull && s.key == key) {
        s.state = kLeft;
        --size_;
        return true;
      }
    }
  }

  size_t Size() const { return size_; }

  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Slot& s : slots_) {
      if (s.state == kFull) visit(s.key, s.value);
    }
  }

 private:
  enum State : std::uint8_t { kEmpty, kFull, kLeft };
  struct Slot {
    Key key{};
    Value value{};
    State state = kEmpty;
  };
  static constexpr size_t kSmallest = 64;

  size_t Mask() const { return slots_.size() - 1; }

  // Keys are spread by Fibonacci hashing: pointers, aligned to 16, and counted IDs alike. IDs
  // kept at their own value would stand side by side in one long run, and every key whose home
  // falls inside it (an ID given after the counter passed the capacity) would probe to its end.
  size_t Home(Key key) const {
    std::uint64_t bits;
    if constexpr (std::is_pointer_v<Key>) bits = reinterpret_cast<std::uintptr_t>(key);
    else bits = static_cast<std::uint64_t>(key);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - shift_));
  }

  // Entries left behind are dropped on the way; the size stays when they were most of it.
  void Rehash(size_t capacity) {
    if (capacity < kSmallest) capacity = kSmallest;
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(capacity, Slot{});
    shift_ = 0;
    while ((size_t{1} << shift_) < capacity) ++shift_;
    used_ = size_ = 0;
    for (const Slot& s : old) {
      if (s.state != kFull) continue;
      size_t i = Home(s.key);
      while (slots_[i].state == kFull) i = (i + 1) & Mask();
      slots_[i] = s;
      ++used_;
      ++size_;
    }
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;  // full slots
  size_t used_ = 0;  // full slots and slots left
  unsigned shift_ = 0;
};
