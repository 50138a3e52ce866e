#pragma once
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/cstring.h"

// A text many holders keep alike (tag names, font faces), stored once: every handle to equal
// text points at one entry of a table, which counts its holders and leaves the table with the
// last of them. Handles compare by entry; they are made and dropped on one thread.
//
// Invariants: the table holds each text once; an entry's count is the number of handles to it.
template <typename Text>
class InternedText {
 public:
  InternedText() = default;
  // NOLINTBEGIN: made from the text it names, as a string is
  InternedText(std::string_view text) : entry_(Find(text)) {}
  InternedText(const char* text) : entry_(Find(text ? text : "")) {}
  InternedText(const std::string& text) : entry_(Find(text)) {}
  // NOLINTEND
  InternedText(const InternedText& other) : entry_(other.entry_) {
    if (entry_) ++entry_->second;
  }
  InternedText(InternedText&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
  InternedText& operator=(InternedText other) noexcept {
    std::swap(entry_, other.entry_);
    return *this;
  }
  ~InternedText() { Drop(); }

  const Text& get() const { return entry_ ? entry_->first : Empty(); }
  operator const Text&() const { return get(); }  // NOLINT: read as the text itself
  bool empty() const { return !entry_; }

  friend bool operator==(const InternedText& a, const InternedText& b) { return a.entry_ == b.entry_; }
  friend bool operator==(const InternedText& a, std::string_view b) { return View(a.get()) == b; }
  friend bool operator==(const InternedText& a, const char* b) { return View(a.get()) == b; }
  friend bool operator==(const InternedText& a, const std::string& b) { return View(a.get()) == b; }
  friend std::ostream& operator<<(std::ostream& out, const InternedText& t) {
    return out << View(t.get());
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    std::size_t operator()(const Text& s) const { return (*this)(View(s)); }
  };
  struct Equal {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const { return View(a) == View(b); }
  };
  using Table = std::unordered_map<Text, std::size_t, Hash, Equal>;
  using Entry = typename Table::value_type;

  static std::string_view View(std::string_view s) { return s; }
  static std::string_view View(const std::string& s) { return s; }
  static std::string_view View(const CString& s) { return s.str(); }
  static const Text& Empty() {
    static const Text empty;
    return empty;
  }
  // Never destroyed: handles held by static objects may outlive any order of destruction.
  static Table& Entries() {
    static Table* table = new Table;
    return *table;
  }
  static Entry* Find(std::string_view text) {
    if (text.empty()) return nullptr;
    Table& table = Entries();
    auto it = table.find(text);
    if (it == table.end()) it = table.emplace(Text(std::string(text)), 0).first;
    ++it->second;
    return &*it;
  }
  void Drop() {
    if (!entry_ || --entry_->second > 0) return;
    Table& table = Entries();
    table.erase(table.find(View(entry_->first)));
  }

  Entry* entry_ = nullptr;  // null: the empty text
};
