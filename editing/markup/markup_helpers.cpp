// The tree helpers the passes and the paste code share.
#include "editing/markup/markup_node.h"
#include "editing/markup/markup_walk.h"

namespace {

// One node's part of GroupChildren: its matching children are unwrapped, each but the first
// child met getting a separator before it; what moves up is looked at in turn.
void GroupOwnChildren(MarkupNode& node, int mask, const char* separator) {
  bool firstMet = true;
  for (MarkupNode* c = node.firstChild; c;) {
    bool matches = !c->IsText() && !c->IsComment() && (c->GetCategory() & mask) != 0;
    if (!matches) {
      firstMet = false;
      c = c->nextSibling;
      continue;
    }
    if (separator && !firstMet) node.InsertChildBefore(node.NewNode(separator), c);
    firstMet = false;
    c = node.UnwrapChild(c);
  }
}

}  // namespace

void MarkupNode::GroupChildren(int mask, const char* separator) {
  WalkPreOrder(*this, [&](MarkupNode& n) { GroupOwnChildren(n, mask, &n == this ? separator : nullptr); });
}

void MarkupNode::MoveChildToFront(const char* tag) {
  for (MarkupNode* c = firstChild; c; c = c->nextSibling) {
    if (c->Is(tag)) {
      if (c != firstChild) InsertChildBefore(DetachChild(c), firstChild);
      return;
    }
  }
}

void MarkupNode::CollectDescendants(std::vector<MarkupNode*>& list) const {
  auto* top = const_cast<MarkupNode*>(this);
  for (MarkupNode* n = top->firstChild; n; n = NextPreOrder(n, top)) list.push_back(n);
}

void MarkupNode::CollectCells(std::vector<MarkupNode*>& list) const {
  auto* top = const_cast<MarkupNode*>(this);
  for (MarkupNode* n = top->firstChild; n;) {
    if (n->Is("td") || n->Is("th") || n->Is("caption")) {
      list.push_back(n);
      n = NextPreOrderSkippingChildren(n, top);
    } else {
      n = NextPreOrder(n, top);
    }
  }
}
