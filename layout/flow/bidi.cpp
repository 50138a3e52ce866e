// Right-to-left text: a right-to-left block splits its runs where the writing direction changes,
// and lays the runs of each of its lines out in reverse; a bdo inside a left-to-right block
// mirrors its lines. Right-to-left text is text of a right-to-left script; "?" and "!" take the
// direction of what surrounds them.
#include "layout/flow/bidi.h"

#include <algorithm>
#include <limits>
#include <deque>
#include <vector>

#include "layout/flow/box_values.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"
#include "layout/tree/tree_split.h"

namespace {

constexpr LONG kMaxLong = std::numeric_limits<LONG>::max();
constexpr LONG kMinLong = std::numeric_limits<LONG>::min();

enum class Direction { kNone, kLeftToRight, kRightToLeft };

Direction ClassOf(const Element* run) {
  if (run->text.HasQuestionOrExclamation()) return Direction::kRightToLeft;
  if (run->text.IsBlank()) return Direction::kNone;
  return Direction::kLeftToRight;
}

// The children grouped into the lines they were placed on (their line marks).
std::vector<std::vector<Element*>> GroupByLineMark(Element& e, bool dropLaterFloats) {
  std::vector<std::vector<Element*>> groups;
  DWORD mark = 0;
  for (Element* c = e.firstChild; c; c = c->nextSibling) {
    if (groups.empty() || c->lineMark != mark) {
      groups.emplace_back();
      mark = c->lineMark;
    } else if (dropLaterFloats && c->IsFloat()) {
      continue;  // a float that does not open its line keeps its place
    }
    groups.back().push_back(c);
  }
  return groups;
}

void Mirror(const std::vector<Element*>& group) {
  if (group.size() < 2) return;
  LONG s = group.front()->position.x;
  LONG e = group.back()->position.x + flow::Width(group.back()->box);
  for (Element* m : group) m->position.x = s + e - flow::Width(m->box) - m->position.x;
}

// A bdo's children of each line mirrored inside the line.
void MirrorLines(Element& bdo) {
  for (const std::vector<Element*>& group : GroupByLineMark(bdo, false)) Mirror(group);
}

Element* DirectionOwner(Element* member, const Element* block) {
  for (Element* a = member; a && a != block; a = a->parent) {
    if (a->Style().direction.set && a->Style().direction.value == kDirectionRtl) return a;
  }
  return nullptr;
}

bool HoldsRightToLeftContent(Element* member) {
  if (member->tagCode == tag_code::kText) return member->text.HasQuestionOrExclamation();
  if (member->tagCode == tag_code::kImg) {
    Element* block = nullptr;
    return member->IsAtBlockStart(&block, TRUE, TRUE);
  }
  return HasRightToLeftText(member, true);
}

// The runs of one line laid out from the right: the runs in reverse order, the members of a run
// in their order, each advancing by what it added to the line. Floats keep their places and
// take no part in the line's extent.
void ReorderLine(Element& block, const std::vector<Element*>& members) {
  LONG leftmost = kMaxLong;
  for (Element* m : members) {
    if (!m->IsFloat() && flow::Width(m->box) > 0) leftmost = std::min(leftmost, m->position.x);
  }
  if (leftmost == kMaxLong) return;
  std::vector<LONG> advances;
  LONG furthest = leftmost;
  for (Element* m : members) {
    LONG width = m->IsFloat() ? 0 : flow::Width(m->box);
    LONG right = m->position.x + width;
    advances.push_back(width > 0 ? std::max<LONG>(0, right - furthest) : 0);
    if (width > 0) furthest = std::max(furthest, right);
  }
  struct Run {
    Element* owner;
    bool closed;
    std::vector<size_t> members;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < members.size(); ++i) {
    Element* m = members[i];
    if (m->IsFloat()) continue;
    Element* owner = DirectionOwner(m, &block);
    Run* current = runs.empty() ? nullptr : &runs.back();
    if (owner) {
      if (current && !current->closed && current->owner &&
          (current->owner == owner || current->owner->IsDescendantOf(owner)))
        current->members.push_back(i);
      else
        runs.push_back({owner, false, {i}});
    } else if (current && current->owner) {
      runs.push_back({nullptr, false, {i}});
    } else if (HoldsRightToLeftContent(m)) {
      runs.push_back({nullptr, true, {i}});  // right-to-left content forms a run of its own
    } else if (current && !current->closed) {
      current->members.push_back(i);
    } else {
      runs.push_back({nullptr, false, {i}});
    }
  }
  LONG x = leftmost;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    for (size_t i : run->members) {
      members[i]->position.x = x;
      x += advances[i];
    }
  }
}

// Each line of the block, and then the children of every inline member, level by level.
void ReorderLines(Element& block) {
  std::vector<std::vector<Element*>> pending = GroupByLineMark(block, true);
  while (!pending.empty()) {
    std::vector<Element*> members = std::move(pending.back());
    pending.pop_back();
    ReorderLine(block, members);
    for (Element* m : members) {
      if (!m->isInline || !m->firstChild || m->IsFloat()) continue;
      std::vector<Element*> children;
      for (Element* c = m->firstChild; c; c = c->nextSibling) children.push_back(c);
      pending.push_back(std::move(children));
    }
  }
}

}  // namespace

namespace flow {

void SplitRightToLeftRuns(Element& block, CDC* dc) {
  using namespace tag_code;
  if (!block.isBlock || !block.Style().rtl || block.Style().bidiOverride) return;
  if (block.tagCode == kBody || block.tagCode == kTr || block.tagCode == kUl ||
      block.tagCode == kOl)
    return;
  std::vector<Element*> collected;
  block.CollectChildrenOfKinds(collected, {kText, kImg});
  std::deque<Element*> queue(collected.begin(), collected.end());
  Direction previous = Direction::kNone;
  while (!queue.empty()) {
    Element* run = queue.front();
    queue.pop_front();
    if (run->IsFloat() || run->GetParentBlock() != &block || run->text.IsEmpty()) continue;
    Direction d = ClassOf(run);
    if (d == Direction::kNone) continue;
    if (previous != Direction::kNone && d != previous) {
      int index = -1;
      if (run->text.FindDirectionChange(&index) && index > 0) {
        const LONG oldCaret = run->caretOffset;
        const bool wasCurrent = run->GetCurrentElement() == run;
        run->caretOffset = index;
        if (Element* piece = run->BreakElement(0, FALSE)) {
          piece->StyleChanged(2);
          piece->PrepareDC(dc);
          queue.push_front(piece);
          if (oldCaret >= run->text.GetLength()) {
            piece->caretOffset = oldCaret - run->text.GetLength();
            if (wasCurrent) piece->MakeCurrent();
          } else {
            run->caretOffset = oldCaret;
            if (wasCurrent) run->MakeCurrent();
          }
        } else {
          run->caretOffset = oldCaret;
        }
      }
    }
    previous = d;
    if (run->parent != &block) SplitAncestorsAround(run, &block, true, true);
  }
}

}  // namespace flow

namespace flow {

void ReorderBidiRunsOf(Element& block, const Element* first, const Element* last) {
  if (!first || first->parent != &block) return;
  for (const Element* c = first; c; c = c->nextSibling) {
    if (c->tagCode == tag_code::kBdo) MirrorLines(*const_cast<Element*>(c));
    if (c == last) break;
  }
}

}  // namespace flow

void Element::ReorderBidiRuns() {
  if (tagCode == tag_code::kText) return;
  if (!Style().rtl) {
    for (Element* c = firstChild; c; c = c->nextSibling) {
      if (c->tagCode == tag_code::kBdo) MirrorLines(*c);
    }
    return;
  }
  if (childCount < 2) return;
  ReorderLines(*this);
}
