// FixNesting: the rules of which children a container may hold.
#include <span>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editing/markup/markup_node.h"
#include "editing/markup/markup_walk.h"

using namespace markup_category;

namespace {

using Names = std::span<const std::string_view>;

// A container's rule: the category bits a child needs (kAny: no such rule), the names a child
// must have (empty: no such rule) and the names a child must not have.
struct NestingRule {
  static constexpr int kAny = -1;
  int mask = kAny;
  Names allowed = {};
  Names forbidden = {};
};

bool Named(const MarkupNode& n, Names names) {
  for (std::string_view name : names)
    if (n.name.str() == name) return true;
  return false;
}

constexpr std::string_view kAnchor[] = {"a"};
constexpr std::string_view kLabel[] = {"label"};
constexpr std::string_view kDefinitionParts[] = {"dt", "dd"};
constexpr std::string_view kTableParts[] = {"caption", "tbody", "thead", "tfoot", "tr", "col", "colgroup"};
constexpr std::string_view kColumn[] = {"col"};
constexpr std::string_view kRow[] = {"tr"};
constexpr std::string_view kCells[] = {"td", "th"};
constexpr std::string_view kOptions[] = {"option", "optgroup"};
constexpr std::string_view kNotInButton[] = {"button", "input", "label", "select", "textarea", "form", "fieldset"};

// The rules that go by the name alone, looked up once a node.
const std::unordered_map<std::string_view, NestingRule>& NamedRules() {
  constexpr int kAny = NestingRule::kAny;
  static const std::unordered_map<std::string_view, NestingRule> rules = [] {
    std::unordered_map<std::string_view, NestingRule> r;
    auto set = [&r](std::initializer_list<std::string_view> names, NestingRule rule) {
      for (std::string_view name : names) r.emplace(name, rule);  // the first rule named holds
    };
    set({"p", "address", "dt", "caption"}, {65});
    set({"a"}, {65, {}, kAnchor});
    set({"label"}, {65, {}, kLabel});
    set({"hr", "img", "br", "input", "col"}, {0});
    set({"dd", "li", "noscript"}, {79});
    set({"textarea", "script"}, {64});
    set({"dl"}, {kAny, kDefinitionParts});
    set({"table"}, {kAny, kTableParts});
    set({"colgroup"}, {kAny, kColumn});
    set({"thead", "tbody", "tfoot"}, {kAny, kRow});
    set({"tr"}, {kAny, kCells});
    set({"select"}, {kAny, kOptions});
    set({"button"}, {kAny, {}, kNotInButton});
    set({"ul", "ol", "object", "map", "del", "ins"}, {});
    return r;
  }();
  return rules;
}

NestingRule RuleFor(const MarkupNode& n) {
  if (n.IsText() || n.IsComment()) return {};
  const auto& named = NamedRules();
  if (auto it = named.find(n.name.str()); it != named.end()) return it->second;
  int category = n.GetCategory();
  if (category == kInline || category == kHeading) return {65};
  return {};
}

// Whether the rule refuses the child. Comments stand anywhere; script and noscript pass the
// category and name rules.
bool Refuses(const NestingRule& rule, const MarkupNode& child) {
  if (child.IsComment()) return false;
  bool exempt = child.Is("script") || child.Is("noscript");
  if (!exempt && rule.mask != NestingRule::kAny && (child.GetCategory() & rule.mask) == 0) return true;
  if (!exempt && !rule.allowed.empty() && !Named(child, rule.allowed)) return true;
  return Named(child, rule.forbidden);
}

bool TakesText(const NestingRule& rule) {
  return (rule.mask == NestingRule::kAny || (rule.mask & kText)) && rule.allowed.empty();
}

bool IsBlank(const StrBuf& text) {
  for (const char* c = text.GetBuffer(); *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
  return true;
}

class NestingFixer {
 public:
  explicit NestingFixer(MarkupNode& top) : top_(top) {}

  void Run() {
    Walk(top_);
    while (!moved_.empty()) {
      MarkupNode* subtree = moved_.back();
      moved_.pop_back();
      Walk(*subtree);
    }
  }

 private:
  // The nodes of the subtree in document order, each fixing its own children first. Content
  // moved out lands before the subtree's ancestors, behind the walk.
  void Walk(MarkupNode& subtree) {
    for (MarkupNode* n = &subtree; n; n = NextPreOrder(n, &subtree)) FixChildren(*n);
  }

  void FixChildren(MarkupNode& node) {
    if (node.IsComment()) return;
    if (node.Is("table")) node.MoveChildToFront("caption");
    NestingRule rule = RuleFor(node);
    for (MarkupNode* c = node.firstChild; c;) {
      if (!Refuses(rule, *c)) {
        c = c->nextSibling;
      } else if (c->IsText() && IsBlank(c->text)) {
        MarkupNode* next = c->nextSibling;
        node.DeleteChild(c);
        c = next;
      } else if (c->IsText() || (!TakesText(rule) && (c->GetCategory() & kInline))) {
        c = MoveOut(node, c);
      } else {
        c = node.UnwrapChild(c);
      }
    }
  }

  // Text and inline content of a container that takes no text goes before the container's
  // branch in the nearest ancestor that takes it; with none inside the walk it stays. Answers
  // the child to look at next.
  MarkupNode* MoveOut(MarkupNode& container, MarkupNode* child) {
    MarkupNode* next = child->nextSibling;
    for (MarkupNode* branch = &container; branch != &top_ && branch->parent; branch = branch->parent) {
      MarkupNode* ancestor = branch->parent;
      if (Refuses(RuleFor(*ancestor), *child)) continue;
      MarkupNode* placed = ancestor->InsertChildBefore(container.DetachChild(child), branch);
      if (!placed->IsText()) moved_.push_back(placed);
      break;
    }
    return next;
  }

  MarkupNode& top_;
  std::vector<MarkupNode*> moved_;
};

}  // namespace

void MarkupNode::FixNesting() { NestingFixer(*this).Run(); }
