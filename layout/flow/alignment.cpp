// Alignment of an element's content once its lines are placed: middle or bottom, then centred
// or right-aligned lines. Left and top move nothing.
#include <algorithm>
#include <limits>
#include <vector>

#include "layout/flow/box_values.h"
#include "layout/tree/tag_codes.h"

namespace {

constexpr LONG kMaxLong = std::numeric_limits<LONG>::max();
constexpr LONG kMinLong = std::numeric_limits<LONG>::min();

// The non-float children in lines: a child whose top lies at or below the lowest bottom of the
// line so far starts a new line.
std::vector<std::vector<Element*>> GroupIntoLines(Element& e) {
  std::vector<std::vector<Element*>> lines;
  LONG lowest = kMinLong;
  for (Element* c = e.firstChild; c; c = c->nextSibling) {
    if (c->IsFloat()) continue;
    LONG top = c->position.y + c->box.top;
    if (lines.empty() || top >= lowest) {
      lines.emplace_back();
      // The new line's bottom comes from its own children only; keeping the old value would let
      // the line above decide where this one ends.
      lowest = kMinLong;
    }
    lines.back().push_back(c);
    lowest = std::max(lowest, c->position.y + flow::Height(c->box));
  }
  return lines;
}

LONG RightEdge(const Element* c) { return c->position.x + flow::Width(c->box); }

bool IsRightToLeftList(const Element* c) { return c->isList && c->Style().rtl; }

void ShiftDown(Element& e, LONG dy) {
  for (Element* c = e.firstChild; c; c = c->nextSibling) c->position.y += dy;
}

void AlignMiddle(Element& e) {
  LONG top = 0, bottom = kMinLong;
  for (Element* c = e.firstChild; c; c = c->nextSibling) {
    if (c->IsFloat()) continue;
    top = std::min(top, c->position.y + c->box.top);
    bottom = std::max(bottom, c->position.y + flow::Height(c->box));
  }
  // With no child outside the floats the sentinel is still here, and subtracting it below would
  // overflow.
  if (bottom == kMinLong) bottom = 0;
  RECT floats{kMaxLong, kMaxLong, kMinLong, kMinLong};
  e.GetMaxAreaWithFloat(floats);
  if (floats.top != kMaxLong && floats.top > 0 && floats.top < top) top = floats.top;
  if (e.isCell && floats.bottom != kMinLong && floats.bottom > bottom) bottom = floats.bottom;
  // Half of the free height goes above the content. With a box of height 100 starting at 0 and
  // content from 0 to 40, the shift is (100 - 40) / 2 = 30. Floats move along with the rest.
  ShiftDown(e, (flow::Height(e.box) + top - e.box.top - bottom) / 2 - top);
}

// Floats count towards the lowest bottom here, whereas AlignMiddle leaves them out of its first
// pass.
void AlignBottom(Element& e) {
  LONG bottom = 0;
  for (Element* c = e.firstChild; c; c = c->nextSibling)
    bottom = std::max(bottom, c->position.y + flow::Height(c->box));
  LONG room = flow::Height(e.box) - e.box.top;
  LONG borderBottom = flow::Borders(e).bottom;
  if (borderBottom > 0) room -= borderBottom;
  if (e.isCell) {
    // A cell does not move its content up: with room 100, bottom padding 5 and content 40 the
    // shift is 55, and with content taller than the room it is 0. Other elements take the plain
    // difference, which can be negative.
    room = std::max<LONG>(0, room - flow::Paddings(e).bottom - bottom);
  } else {
    room -= bottom;
  }
  ShiftDown(e, room);
}

void AlignCentre(Element& e) {
  RECT area = e.contentArea;
  if (flow::Width(area) <= 0) area = e.Extra().givenArea;
  const LONG width = flow::Width(area);
  if (width <= 0) return;
  POINT origin;
  e.ToDocumentPoint(origin);
  for (const std::vector<Element*>& line : GroupIntoLines(e)) {
    LONG lineTop = line.front()->position.y + line.front()->box.top;
    // The float query takes document coordinates, so the line's top is added to the element's
    // origin. The band reaches down to the end of the area, not just to the end of the line.
    RECT band{origin.x, origin.y + lineTop, origin.x + width, origin.y + flow::Height(area)};
    LONG leftFloats = 0, rightFloats = 0;
    e.GetFloatWidthsInRect(band, leftFloats, rightFloats);
    // In an area 300 wide starting at 0, a line from 0 to 100 moves by 100; with 60 pixels of
    // right floats beside it, by (300 - 100 - 60) / 2 = 70.
    LONG shift = (width - RightEdge(line.back()) - area.left - rightFloats) / 2 -
                 line.front()->position.x;
    // A line wider than its room stays where it is instead of moving out to the left.
    shift = std::max<LONG>(0, shift);
    for (Element* c : line) c->position.x += shift;
  }
}

void AlignRight(Element& e) {
  RECT area = e.isTablePart ? e.box : e.contentArea;
  LONG width = flow::Width(area);
  if (width <= 0) return;
  RECT b = flow::Borders(e);
  width -= b.left + b.right;
  const LONG ownMargins = e.margins.left + e.margins.right;
  std::vector<std::vector<Element*>> lines = GroupIntoLines(e);
  LONG lastRight = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<Element*>& line = lines[i];
    Element* last = line.back();
    // A right-to-left list counts as already reaching the full width, so it leaves no room to move
    // into.
    LONG right = IsRightToLeftList(last) ? width : RightEdge(last) + ownMargins;
    bool closed = i + 1 < lines.size();
    // The last line stops one pixel short of the edge. With width 200, area.left 0 and a right
    // edge of 150, an earlier line moves by 50 and the last one by 49.
    LONG shift = closed ? width - right - area.left : width - right - 1;
    shift = std::max<LONG>(0, shift);
    for (Element* c : line) c->position.x += shift;
    // Moved right, the runs may now stand beside a right float.
    for (Element* c : line) {
      if (c->tagCode != tag_code::kText && !c->isInline) continue;
      POINT leftShift, rightShift;
      e.CalcValidPosition(c, c->position.x, c->position.y, leftShift, rightShift, nullptr, FALSE);
      c->position.x -= rightShift.x;
    }
    lastRight = RightEdge(last);
  }
  using namespace tag_code;
  if (e.tagCode != kTd && e.tagCode != kTh && e.tagCode != kTable && e.tagCode != kTr)
    e.box.right = std::max(width, lastRight - ownMargins);
}

}  // namespace

int Element::AlignContent(DWORD alignment) {
  // Vertical alignment goes first because the horizontal steps look for floats at each line's y
  // position. Middle wins over bottom, and centre over right, when both bits are set.
  if (alignment & kAlignMiddle) {
    AlignMiddle(*this);
  } else if (alignment & kAlignBottom) {
    AlignBottom(*this);
  }
  if (alignment & kAlignCenter) {
    AlignCentre(*this);
  } else if (alignment & kAlignRight) {
    AlignRight(*this);
  }
  return 1;
}
