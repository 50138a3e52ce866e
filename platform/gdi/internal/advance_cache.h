#pragma once
// Private to the platform layer's sources.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Text advances kept by face and text, in a fixed table of small sets: a text's hash picks its
// set, and a set holds kWays texts. A lookup reads one set's tags (one cache line) and, on a
// match, one entry; nothing is allocated per text beyond a long text's own bytes. When a set is
// full, a new text takes the place of the set's least recently used one, so what a document
// keeps asking for stays while what passes through once goes, one entry at a time.
//
// Invariants: a way is empty exactly when its lastUse is 0; an occupied way's tag is the low
// bits of its entry's hash, and its entry holds the face, the text and the advance; no face and
// text is kept twice; every lastUse is at most the clock, and of two ways of a set the one with
// the larger lastUse was used later (equal ones only after the clock came round).
class AdvanceCache {
 public:
  static constexpr size_t kWays = 8;

  // At least one set; the number of sets is `capacity / kWays` rounded up to a power of two.
  explicit AdvanceCache(size_t capacity);
  ~AdvanceCache();
  AdvanceCache(const AdvanceCache&) = delete;
  AdvanceCache& operator=(const AdvanceCache&) = delete;

  // The advance kept for the text in the face, made the set's most recently used; null when
  // none is kept.
  const std::int64_t* Find(std::uint32_t face, std::string_view text);
  // Keeps the advance of a text not kept yet, in place of its set's least recently used text
  // when the set is full.
  void Insert(std::uint32_t face, std::string_view text, std::int64_t advance);

  size_t Capacity() const { return setCount_ * kWays; }
  size_t size() const { return size_; }

 private:
  struct alignas(64) Set {
    std::uint32_t tag[kWays];
    std::uint32_t lastUse[kWays];  // 0: the way is empty
  };
  struct Entry {
    std::int64_t advance = 0;
    std::uint32_t face = 0;
    std::string text;
  };

  static std::uint64_t Hash(std::uint32_t face, std::string_view text);
  Set& SetOf(std::uint64_t hash) { return sets_[(hash >> 32) & (setCount_ - 1)]; }
  Entry& EntryOf(const Set& set, size_t way) {
    return entries_[static_cast<size_t>(&set - sets_.get()) * kWays + way];
  }
  void Allocate();
  std::uint32_t NextUse();

  size_t setCount_;
  size_t size_ = 0;
  std::uint32_t clock_ = 0;
  // Made on the first Insert: a source that measures nothing holds no table.
  std::unique_ptr<Set[]> sets_;
  std::unique_ptr<Entry[]> entries_;
};
