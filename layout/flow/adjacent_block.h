#pragma once
#include "layout/tree/element.h"

namespace flow {

// Element::FindAdjacentBlock backwards, asked for the children of one element in order. The
// search passes over floats (and empty runs outside a list): a child that follows such siblings
// back to the child asked before shares that child's answer, so a line of floats is not
// searched again for each of them.
class AdjacentBlockBefore {
 public:
  Element* Of(Element* c) {
    const bool inList = c->parent && c->parent->isList;
    auto passedOver = [&](const Element* s) {
      return s->IsFloat() || (s->IsEmptyTextRun() && !inList);
    };
    const Element* s = c->prevSibling;
    while (s && s != last_ && passedOver(s)) s = s->prevSibling;
    if (!s || s != last_ || !passedOver(s)) answer_ = c->FindAdjacentBlock(FALSE);
    last_ = c;
    return answer_;
  }

 private:
  const Element* last_ = nullptr;
  Element* answer_ = nullptr;
};

}  // namespace flow
