// Minimum widths (what table layout needs of its cells) and the first word of an element.
#include <algorithm>

#include "layout/flow/box_values.h"
#include "layout/flow/layout_guard.h"
#include "layout/flow/word_breaks.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/text_encoding.h"

namespace {

// Passed over on the way to the first word: too narrow to hold one.
constexpr LONG kNarrowChild = 2;

}  // namespace

bool IsBreakableAfter(char32_t c) {
  switch (c) {
    case ' ': case '!': case '%': case ')': case '*': case '-': case '?': case ']': case '}':
    case 0x2013: case 0x00F8:
      return true;
    default:
      return false;
  }
}

namespace flow {

// The result is an offset in chars just past the first breakable character, so "ab cd" gives 3; -1
// means there is none. Stepping by the decoded length keeps a multibyte character whole.
int FirstBreakEnd(const StrBuf& text) {
  std::string_view chars(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
  for (size_t i = 0; i < chars.size();) {
    size_t length = 1;
    char32_t c = CodePointAt(chars, i, &length);
    i += length;
    if (IsBreakableAfter(c)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace flow

// Follows one path down the tree to a text or image. The size stays zero when the path ends
// without either, or when the text has no break before its end: "ab cd" is measured up to 3, "ab "
// is not.
void GetFirstWordExtent(Element* element, SIZE& size) {
  size = SIZE{};
  Element* e = element;
  while (e && e->tagCode != tag_code::kText) {
    if (e->tagCode == tag_code::kImg) {
      size.cx = flow::Width(e->box);
      size.cy = flow::Height(e->box);
      return;
    }
    // The last child is taken even when narrow; a childless element ends the walk with null.
    Element* c = e->firstChild;
    while (c && flow::Width(c->box) < kNarrowChild && c->nextSibling) c = c->nextSibling;
    e = c;
  }
  if (!e) return;
  int end = flow::FirstBreakEnd(e->text);
  if (end < 0 || end >= e->text.GetLength()) return;
  auto* run = static_cast<Text*>(e);
  size.cx = run->WidthBetween(0, end);
  size.cy = run->measuredHeight;
}

// Only ever raises size, so callers pass it zeroed; past the depth limit it is left untouched.
void Element::GetMinSize(SIZE& size) {
  flow::LayoutDepth depth;
  if (depth.TooDeep()) return;
  LONG width = 0, height = 0;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    SIZE child{};
    c->GetMinSize(child);
    width = std::max(width, child.cx);
    height = std::max({height, child.cy, flow::Height(c->box)});
  }
  // CTDElement::GetMinSize adds a cell's paddings and borders to this result, so adding them here
  // would count them twice.
  if (!isCell) {
    RECT b = flow::Borders(*this), p = flow::Paddings(*this);
    if (isInline) {
      SIZE word{};
      GetFirstWordExtent(this, word);
      LONG state = wrapState == -2 ? 0 : wrapState;
      // The first word replaces the children's maximum gathered above.
      width = word.cx;
      if (flow::StartsHere(state)) width += b.left + p.left + margins.left;
      if (flow::EndsHere(state)) width += b.right + p.right + margins.right;
    } else if (isBlock) {
      width += margins.left + margins.right + b.left + b.right + p.left + p.right;
    }
    // A pixel width only raises the minimum: content of 120 beats a width of 100. A specified
    // height replaces the measured one, even a larger one.
    if (Style().widthSet && Style().widthUnit == kUnitPixels) width = std::max<LONG>(width, Style().width);
    if (specifiedBox.bottom > 0) height = specifiedBox.bottom;
  }
  size.cx = std::max(size.cx, width);
  size.cy = std::max(size.cy, height);
}
