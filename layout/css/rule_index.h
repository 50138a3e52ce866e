#pragma once
#include <string>
#include <unordered_map>
#include <vector>

class Element;
class StyleSheet;
struct StyleRule;

// A sheet's rules keyed by what the subject (the rightmost compound) of each selector asks of
// every element it matches: an id, else a class, else a tag name; a selector that asks none of
// these is universal. An element can only match the rules under its own id, classes and tag
// name and the universal ones, so matching tests those alone. Built from the sheet as it
// stands; the sheet makes a new one when its rules change.
class RuleIndex {
 public:
  explicit RuleIndex(const StyleSheet& sheet);
  RuleIndex(const RuleIndex&) = delete;
  RuleIndex& operator=(const RuleIndex&) = delete;

  // The rules that may match the element, in the sheet's order, each once.
  void CandidatesFor(const Element& element, std::vector<StyleRule*>& out) const;

 private:
  using Buckets = std::unordered_map<std::string, std::vector<int>>;
  void Add(const Buckets& buckets, const std::string& key, std::vector<int>& positions) const;

  std::vector<StyleRule*> rules_;  // in the sheet's order; the buckets hold positions in it
  Buckets byId_;
  Buckets byClass_;
  Buckets byTag_;
  std::vector<int> universal_;
};
