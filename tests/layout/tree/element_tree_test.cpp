/*
 * Exercises the operations that link, unlink, move, split, clone and destroy elements in doubly
 * linked child lists. Tests typically build a small tree under the body, apply an operation, then
 * compare the printed child order and often run ExpectConsistent over the links and counts.
 * Ownership matters throughout: an element left in a list goes with its parent, while one that was
 * unlinked must be deleted by the test. Destruction must also reach state kept outside the lists,
 * namely the registry of live elements, the root's float list and the document's cursor element.
 */
#include <functional>

#include "tests/support/element_fixture.h"

namespace {

using TreeTest = ElementTest;

// Checks the invariants of a child list: links both ways, parents and the count.
void ExpectConsistent(const Element* e) {
  int count = 0;
  const Element* prev = nullptr;
  for (Element* c = e->firstChild; c; c = c->nextSibling) {
    EXPECT_EQ(c->prevSibling, prev);
    EXPECT_EQ(c->parent, e);
    prev = c;
    ++count;
  }
  // After the walk prev is the last element reached, or null for an empty list, so this check
  // covers both cases.
  EXPECT_EQ(e->lastChild, prev);
  EXPECT_EQ(e->childCount, count);
}

TEST_F(TreeTest, AppendAndInsertKeepTheListConsistent) {
  MakeBody();
  Element* a = Make("p");
  Element* b = Make("div");
  Element* c = Make("ul");
  Element* d = Make("hr");
  // The list grows as p, then p ul, then p div ul, then hr p div ul. A reference ID of 0 stands
  // for the end of the list when the flag is TRUE and for its start when it is FALSE.
  EXPECT_TRUE(body->AppendChild(a));
  EXPECT_TRUE(body->InsertChild(c, 0, TRUE));           // last
  EXPECT_TRUE(body->InsertChild(b, c->GetID(), FALSE));  // before c
  EXPECT_TRUE(body->InsertChild(d, 0, FALSE));           // first
  EXPECT_EQ(Children(body), "hr p div ul");
  ExpectConsistent(body);
  EXPECT_EQ(b->owner, &window);
}

TEST_F(TreeTest, InsertWithAnUnknownReferenceLinksLast) {
  MakeBody();
  body->AppendChild(Make("p"));
  Element* orphan = Make("p");
  Element* x = Make("div");
  // FALSE reports that the reference was not found, yet x is linked all the same and belongs to
  // body. A caller must not delete it on this result; only orphan is left for the test to delete.
  EXPECT_FALSE(body->InsertChild(x, orphan->GetID(), FALSE));
  EXPECT_EQ(body->lastChild, x);
  ExpectConsistent(body);
  delete orphan;
}

TEST_F(TreeTest, ChildOperationsIgnoreElementsOfOtherLists) {
  MakeBody();
  Element* p = Add(body, "p");
  Element* a = Add(p, "b");
  Element* middle = Add(p, "i");
  Add(p, "b");
  Element* div = Add(body, "div");
  Element* lone = Add(div, "span");
  // The tree here is body[p[b i b] div[span]]. The IDs used below exist in the document but not in
  // the list being asked, so a lookup through the whole registry without a check of the list would
  // act on the wrong element.
  body->RemoveChild(middle->GetID(), TRUE, FALSE);  // a grandchild, not a child
  EXPECT_EQ(body->UnlinkChild(middle), nullptr);
  EXPECT_EQ(Children(p), "b i b");
  Element* x = Make("hr");
  EXPECT_FALSE(body->InsertChild(x, lone->GetID(), FALSE));  // linked last instead
  EXPECT_EQ(Children(body), "p div hr");
  EXPECT_EQ(body->GetChildRelative(lone->GetID(), 0), nullptr);
  EXPECT_FALSE(body->UnwrapChild(a->GetID()));
  p->UnlinkChild(a);  // a keeps its parent pointer but not its place
  // The stale parent pointer must not be enough to count as a child. If it were, this call would
  // destroy a, which the test still uses and deletes itself.
  p->RemoveChild(a->GetID(), TRUE, FALSE);
  EXPECT_TRUE(body->IsLiveElement(a));
  EXPECT_TRUE(p->InsertChild(Make("em"), middle->GetID(), TRUE));
  EXPECT_EQ(Children(p), "i em b");
  ExpectConsistent(p);
  ExpectConsistent(body);
  delete a;
}

// The result is the previous sibling, or the new first child when the first one was taken. Null
// has two meanings, an emptied list or an element that was no child, so a caller can't tell
// success from it.
TEST_F(TreeTest, UnlinkReturnsTheNewNeighbour) {
  MakeBody();
  Element* a = Make("p");
  Element* b = Make("div");
  Element* c = Make("ul");
  for (Element* e : {a, b, c}) body->AppendChild(e);
  EXPECT_EQ(body->UnlinkChild(b), a);  // middle: its previous sibling
  EXPECT_EQ(b->nextSibling, nullptr);
  EXPECT_EQ(body->UnlinkChild(c), a);  // last: the new last
  EXPECT_EQ(body->UnlinkChild(a), nullptr);  // emptied
  EXPECT_EQ(body->childCount, 0);
  EXPECT_EQ(body->firstChild, nullptr);
  EXPECT_EQ(body->lastChild, nullptr);
  body->AppendChild(a);
  body->AppendChild(c);
  EXPECT_EQ(body->UnlinkChild(a), c);  // first: the new first
  EXPECT_EQ(body->UnlinkChild(b), nullptr);  // not a child: nothing changes
  EXPECT_EQ(body->childCount, 1);
  ExpectConsistent(body);
  delete a;
  delete b;
}

TEST_F(TreeTest, RemoveChildWithoutDestroyOnlyUnlinks) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  // The second argument asks for destruction and the third puts it off until
  // DeleteDeferredElements. With both FALSE the element stays registered and passes to the caller,
  // hence the delete at the end.
  body->RemoveChild(p->GetID(), FALSE, FALSE);
  EXPECT_EQ(body->childCount, 0);
  EXPECT_TRUE(body->IsLiveElement(p));
  body->RemoveChild(12345, TRUE, FALSE);  // unknown ID: nothing happens
  delete p;
}

TEST_F(TreeTest, UnwrapChildKeepsTheGrandchildrenInOrder) {
  MakeBody();
  Element* p = Make("p");
  Element* b = Make("b");
  Element* i = Make("i");
  Element* before = Make("span");
  body->AppendChild(p);
  p->AppendChild(before);
  p->AppendChild(b);
  b->AppendChild(MakeText("one"));
  b->AppendChild(i);
  b->AppendChild(MakeText("two"));
  // The ID is read while b exists, because UnwrapChild destroys b and the last check needs the ID
  // again.
  const DWORD bId = b->GetID();
  EXPECT_TRUE(p->UnwrapChild(bId));
  EXPECT_EQ(Children(p), "span \"one\" i \"two\"");
  ExpectConsistent(p);
  EXPECT_FALSE(body->IsLiveElement(b));
  EXPECT_TRUE(body->IsLiveElement(i));
  EXPECT_FALSE(p->UnwrapChild(bId));
}

// The arguments are the target, a reference ID in the target with its before or after flag, the
// mode, and a stop ID in the source. Mode 0 takes all children, mode 1 those before the stop, and
// mode 2 the stop and what follows.
TEST_F(TreeTest, MoveChildrenModes) {
  MakeBody();
  Element* from = Make("div");
  Element* to = Make("p");
  body->AppendChild(from);
  body->AppendChild(to);
  Element* a = MakeText("a");
  Element* b = MakeText("b");
  Element* c = MakeText("c");
  for (Element* e : {a, b, c}) from->AppendChild(e);

  // Mode 1 whose stop is the first child moves nothing.
  EXPECT_EQ(from->MoveChildren(to, 0, TRUE, 1, a->GetID()), a->GetID());
  EXPECT_EQ(to->childCount, 0);
  // Mode 2 moves from the stop onward.
  EXPECT_EQ(from->MoveChildren(to, 0, TRUE, 2, b->GetID()), c->GetID());
  EXPECT_EQ(Children(from), "\"a\"");
  EXPECT_EQ(Children(to), "\"b\" \"c\"");
  // Mode 0 backwards keeps the order too.
  from->AppendChild(MakeText("d"));
  // Reference 0 with FALSE puts the group in front of b and c. Linking a and then d each at the
  // very front would give d a, so the order has to be kept on purpose.
  EXPECT_NE(from->MoveChildren(to, 0, FALSE, 0, 0), 0u);
  EXPECT_EQ(Children(to), "\"a\" \"d\" \"b\" \"c\"");
  ExpectConsistent(to);
  ExpectConsistent(from);
  // Nothing to move: the mode number.
  EXPECT_EQ(from->MoveChildren(to, 0, TRUE, 0, 0), 0u);
}

TEST_F(TreeTest, MoveChildrenNeverMakesACycle) {
  MakeBody();
  Element* outer = Make("div");
  Element* inner = Make("p");
  body->AppendChild(outer);
  outer->AppendChild(inner);
  Element* sibling = Make("hr");
  body->AppendChild(sibling);
  EXPECT_EQ(body->MoveChildren(body, 0, TRUE, 0, 0), 0u);  // into itself: nothing moves
  EXPECT_EQ(Children(body), "div hr");
  // The tree is body[div[p] hr] and the target is the p. The div is an ancestor of the target and
  // stays behind, while the hr moves, which gives body[div[p[hr]]].
  body->MoveChildren(inner, 0, TRUE, 0, 0);
  EXPECT_EQ(Children(body), "div");
  EXPECT_EQ(Children(inner), "hr");
  EXPECT_EQ(inner->parent, outer);
}

TEST_F(TreeTest, MoveCurrentElementTo) {
  MakeBody();
  Element* p1 = Make("p");
  Element* p2 = Make("p");
  body->AppendChild(p1);
  body->AppendChild(p2);
  Element* x = MakeText("x");
  Element* y = MakeText("y");
  p1->AppendChild(x);
  p2->AppendChild(y);
  // x is still linked in p1 at this point. The move takes it out of its old list itself, unlike
  // AppendChild and InsertChild, which refuse a child that is still linked.
  x->MoveCurrentElementTo(p2, y->GetID(), FALSE);
  EXPECT_EQ(Children(p2), "\"x\" \"y\"");
  EXPECT_EQ(x->parent, p2);
  EXPECT_EQ(p1->childCount, 0);
  // Into its own subtree: refused, the tree unchanged.
  p2->MoveCurrentElementTo(p2, 0, TRUE);
  body->MoveCurrentElementTo(p2, 0, TRUE);
  EXPECT_EQ(Children(body), "p p");
  ExpectConsistent(body);
}

// Splits after a child by moving the later children into a copy placed after the element, as
// the editing operations do.
Element* SplitAfter(Element* e, DWORD childId) {
  // An offset of 0 gives the child with that ID itself, or null when it is not in this list.
  Element* child = e->GetChildRelative(childId, 0);
  if (!child || !e->parent) return nullptr;
  Element* piece = e->Clone();
  // Clone sets the copy's parent but does not link it, so the piece has to be inserted before it
  // is part of the tree.
  e->parent->InsertChild(piece, e->GetID(), TRUE);
  for (Element* c = child->nextSibling; c;) {
    // The next sibling is saved first because UnlinkChild clears the link. Unlinking must also
    // come before AppendChild, which refuses a child still held by a list.
    Element* next = c->nextSibling;
    e->UnlinkChild(c);
    piece->AppendChild(c);
    c = next;
  }
  return piece;
}

// Gives BreakElement a plain split, so that the climb made by BreakElementUpTo can be tested
// without any particular element kind. The constructor sets the owner and tag and enters the
// element in the registry itself, as it does not go through the fixture's Make.
class SplittingElement : public Element {
 public:
  SplittingElement(CXHTML* window, const char* tag) : Element(nullptr) {
    owner = window;
    SetTagName(tag, FALSE);
    window->document.registry.Enter(this);
  }
  Element* BreakElement(DWORD childId, BOOL) override { return SplitAfter(this, childId); }
};

TEST_F(TreeTest, BreakElementUpTo) {
  // A piece that holds nothing but one empty run is dropped, while two empty runs are enough to
  // keep it. For "right" the split after "left" climbs from b to p and leaves body[p[b["left"]]
  // p[b["right"]]].
  struct Case {
    std::vector<const char*> after;  // the runs after the split point
    bool pieceKept;
  } cases[] = {{{""}, false}, {{"right"}, true}, {{"", ""}, true}};
  for (const Case& c : cases) {
    MakeBody();
    auto* p = new SplittingElement(&window, "p");
    auto* b = new SplittingElement(&window, "b");
    body->AppendChild(p);
    p->AppendChild(b);
    Element* left = MakeText("left");
    b->AppendChild(left);
    for (const char* chars : c.after) b->AppendChild(MakeText(chars));

    Element* piece = nullptr;
    // The call succeeds even when the piece is dropped, so callers have to test the pointer as
    // well as the result.
    EXPECT_TRUE(b->BreakElementUpTo(piece, p->GetID(), left->GetID()));
    EXPECT_EQ(piece != nullptr, c.pieceKept);
    EXPECT_EQ(body->childCount, c.pieceKept ? 2 : 1);
    EXPECT_EQ(Children(b), "\"left\"");
    if (piece) {
      EXPECT_EQ(piece->prevSibling, p);
    }
    // The root pointer is cleared before the body goes, so that the document does not keep
    // pointing at a deleted element when the next round builds a new body.
    window.document.root = nullptr;
    delete body;
  }
}

TEST_F(TreeTest, BreakElementUpToWithoutAParentAboveTheStop) {
  MakeBody();
  auto* b = new SplittingElement(&window, "b");
  body->AppendChild(b);
  Element* left = MakeText("left");
  b->AppendChild(left);
  b->AppendChild(MakeText("x"));
  Element* piece = nullptr;
  // The stop ID is never met: the walk ends at the root, which has no parent.
  EXPECT_FALSE(b->BreakElementUpTo(piece, 0xDEAD, left->GetID()));
}

TEST_F(TreeTest, ClearDestroysChildrenAndAttributesButKeepsTextAndStyle) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  Element* run = MakeText("x");
  p->AppendChild(run);
  p->attributes.Set("class", "c");
  p->text = "kept";
  p->MutableStyle().weight = 700;
  p->Clear();
  EXPECT_EQ(p->childCount, 0);
  EXPECT_EQ(p->firstChild, nullptr);
  EXPECT_EQ(p->GetAttributeCount(), 0);
  EXPECT_STREQ(p->text.GetBuffer(), "kept");
  EXPECT_EQ(p->Style().weight, 700);
  EXPECT_FALSE(body->IsLiveElement(run));
}

TEST_F(TreeTest, DestroyedFloatLeavesTheRootsFloatList) {
  MakeBody();
  Element* div = Make("div");
  Element* img = Make("img");
  body->AppendChild(div);
  div->AppendChild(img);
  // The list entry and the element's flag are set together by hand, since no layout runs here. The
  // list holds plain pointers, and an entry left behind would point at a destroyed element.
  body->MutableExtra().floatList.push_back(img);
  img->inFloatList = TRUE;
  body->RemoveChild(div->GetID(), TRUE, FALSE);  // the float goes with its ancestor
  EXPECT_TRUE(body->Extra().floatList.empty());

  // A float that waited on the deferred list, or is deleted outright, leaves the list too.
  for (bool deferred : {true, false}) {
    Element* floating = Make("img");
    body->AppendChild(floating);
    body->MutableExtra().floatList.push_back(floating);
    floating->inFloatList = TRUE;
    if (deferred) {
      // This call only queues the float; the element is destroyed by DeleteDeferredElements, so
      // the list is checked after that.
      body->RemoveChild(floating->GetID(), TRUE, TRUE);
      window.document.DeleteDeferredElements();
    } else {
      body->UnlinkChild(floating);
      delete floating;
    }
    EXPECT_TRUE(body->Extra().floatList.empty()) << deferred;
  }
}

// Attributes, style, extra values and the specified box are copied. The laid-out box, the text and
// the children start empty, and the copy gets an ID of its own.
TEST_F(TreeTest, CloneCopiesTheElementWithoutItsContent) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  p->AppendChild(MakeText("child"));
  p->text = "not copied";
  p->attributes.Set("Class", "x");
  p->MutableStyle().color = 0x0000FF;
  p->MutableExtra().markerLabel = "label";
  p->MutableExtra().markerLabelLength = 5;
  p->specifiedBox.right = 40;
  p->box.right = 99;
  Element* copy = p->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTagName(), "p");
  EXPECT_NE(copy->GetID(), p->GetID());
  EXPECT_TRUE(p->HasSameAttributes(copy));
  EXPECT_EQ(copy->Style().color, 0x0000FF);
  EXPECT_EQ(copy->Extra().markerLabel, "label");
  EXPECT_EQ(copy->specifiedBox.right, 40);
  EXPECT_EQ(copy->box.right, 0);
  EXPECT_EQ(copy->childCount, 0);
  EXPECT_EQ(copy->text.GetLength(), 0);
  // The parent pointer is set although body's list does not hold the copy. Nothing else will free
  // it, so the test deletes it.
  EXPECT_EQ(copy->parent, body);
  EXPECT_EQ(Children(body), "p");  // not linked
  EXPECT_TRUE(body->IsLiveElement(copy));
  delete copy;
}

TEST_F(TreeTest, AChildStillInAListOrAnAncestorIsRefused) {
  MakeBody();
  Element* p = Add(body, "p");
  Element* q = Add(body, "div");
  Element* run = Add(p, "");
  Element* b = Add(q, "b");
  Element* i = Add(b, "i");
  // Still in p's list (as its only child): taking it would leave p's list pointing into q's.
  EXPECT_FALSE(q->AppendChild(run));
  EXPECT_FALSE(q->InsertChild(run, b->GetID(), TRUE));
  EXPECT_FALSE(body->InsertChild(p, 0, FALSE));  // already in its parent's list
  // With b out of q's list, the refusals below can come only from the cycle check and not from the
  // check for a child that is still linked.
  q->UnlinkChild(b);
  // The element itself, or an ancestor of the new parent, would make a cycle.
  EXPECT_FALSE(i->AppendChild(b));
  EXPECT_FALSE(b->InsertChild(b, 0, TRUE));
  EXPECT_TRUE(q->AppendChild(b));  // unlinked, it may go elsewhere
  EXPECT_EQ(Children(body), "p div");
  EXPECT_EQ(Children(p), "\"\"");
  EXPECT_EQ(Children(q), "b");
  EXPECT_EQ(Children(b), "i");
  for (Element* e : {body, p, q, b}) ExpectConsistent(e);
}

TEST_F(TreeTest, DeletingAnElementTakesItOutOfItsParentsList) {
  MakeBody();
  Element* a = Add(body, "p");
  Element* b = Add(body, "div");
  Element* c = Add(body, "ul");
  EXPECT_TRUE(body->DeleteElement(b));  // still linked: unlinked first
  EXPECT_EQ(Children(body), "p ul");
  ExpectConsistent(body);
  EXPECT_TRUE(a->DeleteElement(c));  // whoever asks, the element leaves its own parent
  EXPECT_EQ(Children(body), "p");
  ExpectConsistent(body);
}

TEST_F(TreeTest, TheCaretElementIsForgottenWhenItIsDestroyed) {
  MakeBody();
  Element* p = Add(body, "p");
  using Destroy = std::function<void(Element* holder, Element* run)>;
  // Each entry destroys run by another route, some by way of its holder. In the "unlinked" entry
  // the comma operator runs UnlinkChild first and then yields r for the delete.
  const std::pair<const char*, Destroy> ways[] = {
      {"removed", [](Element* h, Element* r) { h->RemoveChild(r->GetID(), TRUE, FALSE); }},
      {"deleted", [](Element* h, Element* r) { h->DeleteElement(r); }},
      {"with its parent", [&](Element* h, Element*) { p->RemoveChild(h->GetID(), TRUE, FALSE); }},
      {"with its siblings", [](Element* h, Element*) { h->RemoveChildren(TRUE); }},
      {"cleared", [](Element* h, Element*) { h->Clear(); }},
      {"unlinked", [](Element* h, Element* r) { delete (h->UnlinkChild(r), r); }},
      {"deferred", [&](Element* h, Element* r) {
         h->RemoveChild(r->GetID(), TRUE, TRUE);
         window.document.DeleteDeferredElements();
       }},
  };
  for (const auto& [way, destroy] : ways) {
    // Each round needs a new holder and run, since the run is destroyed every time and in one case
    // the holder too; p outlives them all.
    Element* holder = Add(p, "b");
    Element* run = Add(holder, "");
    run->MakeCurrent();
    // Without this check a MakeCurrent that did nothing would let the null test below pass for the
    // wrong reason.
    ASSERT_EQ(window.document.cursorElement, run);
    destroy(holder, run);
    EXPECT_EQ(window.document.cursorElement, nullptr) << way;
  }
}

}  // namespace
