/*
 * Checks what an element can tell about its place in the tree: indexes, neighbours, walks in
 * document order, block starts, floats and coordinates. Other tests change the tree, by inserting,
 * renaming, unlinking or dropping empty runs, and ask again, since the answers have to follow.
 * Trees are built by hand below the fixture's body, and an element that ends up outside the tree
 * is deleted by its test. The ID counter, the debug flag and the modal hook are not part of a
 * tree; the tests that need them set them themselves.
 */
#include "foundation/services/process_values.h"
#include "layout/tree/element_id.h"
#include "platform/dialogs/message_box.h"
#include "tests/support/element_fixture.h"

namespace {

using QueryTest = ElementTest;

TEST_F(QueryTest, GetIndexCountsSameTagSiblingsAndPiecesOnce) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  Element* b1 = Make("b");
  Element* i = Make("i");
  Element* b2a = Make("b");
  Element* b2b = Make("b");
  Element* B = Make("B");
  Element* b3 = Make("b");
  for (Element* e : {b1, i, b2a, b2b, B, b3}) p->AppendChild(e);
  b2a->SetWrapGroup(7);  // two pieces of one split element
  b2b->SetWrapGroup(7);
  EXPECT_EQ(b1->GetIndex(), 0);
  EXPECT_EQ(i->GetIndex(), 0);
  // Both pieces answer 1, as only b1 stands before their group. The group counts once, so b3 gets
  // 2 and not 3.
  EXPECT_EQ(b2a->GetIndex(), 1);
  EXPECT_EQ(b2b->GetIndex(), 1);
  EXPECT_EQ(B->GetIndex(), 0);  // exact case
  EXPECT_EQ(b3->GetIndex(), 2);
  EXPECT_EQ(body->GetIndex(), 0);
  // This index counts every child, whatever its tag or group: b1, i, b2a, b2b and B make 5.
  EXPECT_EQ(b3->GetIndexInParent(), 5);
}

TEST_F(QueryTest, APathKeyIsNeverZeroWhateverTheIds) {
  // IDs 1, 2 and 3 XOR to 0, the key of no caret element: the undo list took typing there for
  // no move of the caret.
  element_id::SetNextForTesting(1);
  // The three elements have to be made in this order right after the counter is set, so that they
  // get 1, 2 and 3.
  MakeBody();
  Element* p = Add(body, "p");
  Element* run = Add(p, "");
  // 1 ^ 2 is 3, and 3 ^ 3 is 0. Without this collision the checks below would prove nothing, so
  // the test stops here if the IDs differ.
  ASSERT_EQ(body->GetID() ^ p->GetID() ^ run->GetID(), 0u);
  EXPECT_NE(run->GetPathKey(), 0u);
  EXPECT_NE(run->GetPathKey(), p->GetPathKey());
}

TEST_F(QueryTest, SiblingCountsFollowEveryChangeOfTheList) {
  MakeBody();
  Element* p = Add(body, "p");
  Element* b1 = Add(p, "b");
  Add(p, "i");
  Element* b2 = Add(p, "b");
  EXPECT_EQ(b2->GetIndex(), 1);
  EXPECT_EQ(b2->GetIndexInParent(), 2);

  Element* front = Make("b");
  // With no anchor ID the new child goes to the front, which moves b2 from 1 to 2 among the b
  // elements.
  p->InsertChild(front, 0, FALSE);
  EXPECT_EQ(b2->GetIndex(), 2);
  EXPECT_EQ(b2->GetIndexInParent(), 3);
  // No child is added or removed here, yet the count has to change: front no longer is a b.
  front->SetTagName("i", FALSE);  // a sibling's name
  EXPECT_EQ(b2->GetIndex(), 1);
  Element* piece = Make("b");
  p->InsertChild(piece, b1->GetID(), TRUE);
  EXPECT_EQ(b2->GetIndex(), 2);
  // The list stays the same, but two b elements now count as one, so b2 falls from 2 to 1.
  b1->SetWrapGroup(4);  // b1 and the piece become one split element
  piece->SetWrapGroup(4);
  EXPECT_EQ(b2->GetIndex(), 1);
  EXPECT_EQ(piece->GetIndex(), 0);

  // Taken off the list, it keeps its parent pointer: the whole list stands before it.
  p->RemoveChild(b1->GetID(), FALSE, FALSE);
  // Four children are left: front, piece, i and b2. So b1 answers 4, and 2 among the b elements,
  // piece and b2.
  EXPECT_EQ(b1->GetIndexInParent(), p->childCount);
  EXPECT_EQ(b1->GetIndex(), 2);
  EXPECT_EQ(b2->GetIndexInParent(), 3);
  body->AppendChild(b1);  // counted in its new list
  EXPECT_EQ(b1->GetIndexInParent(), 1);
  EXPECT_EQ(b1->GetIndex(), 0);

  Element* ul = Add(body, "ul");
  Element* first = Add(ul, "li");
  Add(ul, "");
  Element* last = Add(ul, "li");
  EXPECT_EQ(last->GetIndex(), 1);  // li siblings only
  // FALSE places the new item before the anchor, so first moves from 0 to 1 and last from 1 to 2.
  // The text run between them is not counted.
  ul->InsertChild(Make("li"), first->GetID(), FALSE);
  EXPECT_EQ(last->GetIndex(), 2);
  EXPECT_EQ(first->GetIndex(), 1);
  // The unlinked item is the caller's to delete. Unlike the removed b above, which counted its
  // whole old list, an li off the list answers 0.
  ul->UnlinkChild(last);
  EXPECT_EQ(last->GetIndex(), 0);  // no li before an item off the list
  delete last;
}

TEST_F(QueryTest, ChildLookupsAndNeighbours) {
  MakeBody();
  Element* a = Make("p");
  Element* b = MakeText("");
  Element* c = Make("div");
  for (Element* e : {a, b, c}) body->AppendChild(e);
  // The second argument picks the child relative to the ID: 0 the child itself, 1 the next, 2 the
  // previous.
  EXPECT_EQ(body->GetChildRelative(b->GetID(), 0), b);
  EXPECT_EQ(body->GetChildRelative(b->GetID(), 1), c);
  EXPECT_EQ(body->GetChildRelative(b->GetID(), 2), a);
  EXPECT_EQ(body->GetChildRelative(0xDEAD, 0), nullptr);
  EXPECT_EQ(body->GetChildCount(), 3);
  EXPECT_EQ(body->GetChildCount(TRUE), 2);  // without the empty run
  // The element itself is included in the count.
  EXPECT_EQ(a->GetElementCountInParent(), 3);
  BOOL found = FALSE;
  EXPECT_EQ(b->GetNeighbour(TRUE, &found), c);
  EXPECT_TRUE(found);
  EXPECT_EQ(c->GetNeighbour(TRUE, &found), nullptr);
  EXPECT_EQ(a->GetNeighbour(FALSE), nullptr);
  // The body has no parent and so no list to stand in; the flag reports that, which the null
  // result alone could not.
  EXPECT_EQ(body->GetNeighbour(TRUE, &found), nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(a->GetSibling(TRUE, FALSE, TRUE), c);  // past the text run
  EXPECT_EQ(a->GetSibling(TRUE, FALSE, FALSE), b);
  body->UnlinkChild(b);  // its parent pointer stays
  // The parent pointer still leads to body, so the lookup must not take it as proof that b is in
  // the list.
  EXPECT_EQ(b->GetNeighbour(TRUE, &found), nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(body->GetChildRelative(b->GetID(), 0), nullptr);
  delete b;
}

TEST_F(QueryTest, SiblingSkipsOwnPieces) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  Element* s1 = Make("span");
  Element* s2 = Make("span");
  Element* after = Make("b");
  for (Element* e : {s1, s2, after}) p->AppendChild(e);
  s1->SetWrapGroup(3);
  s2->SetWrapGroup(3);
  // The second argument skips pieces of the element's own wrap group; without it the next piece,
  // s2, is the answer.
  EXPECT_EQ(s1->GetSibling(TRUE, TRUE, FALSE), after);
  EXPECT_EQ(s1->GetSibling(TRUE, FALSE, FALSE), s2);
}

TEST_F(QueryTest, DocumentOrderWalks) {
  MakeBody();
  // body: p[b["x"], "y"], div[img], hr
  Element* p = Make("p");
  Element* b = Make("b");
  Element* x = MakeText("x");
  Element* y = MakeText("y");
  Element* div = Make("div");
  Element* img = Make("img");
  Element* hr = Make("hr");
  body->AppendChild(p);
  p->AppendChild(b);
  b->AppendChild(x);
  p->AppendChild(y);
  body->AppendChild(div);
  div->AppendChild(img);
  body->AppendChild(hr);

  std::vector<Element*> all;
  // After the list come the tag to leave out, the selected-only switch, the tag wanted and the
  // limit; 0 means no restriction. The body itself is not collected.
  body->GetAllChildren(all, 0, FALSE, 0, 0);
  EXPECT_EQ(all, (std::vector<Element*>{p, b, x, y, img, hr}));  // the div only searched into
  std::vector<Element*> texts;
  body->GetAllChildren(texts, 0, FALSE, tag_code::kText, 0);
  EXPECT_EQ(texts, (std::vector<Element*>{x, y}));
  std::vector<Element*> first;
  body->GetAllChildren(first, 0, FALSE, tag_code::kText, 1);
  EXPECT_EQ(first, (std::vector<Element*>{x}));
  std::vector<Element*> two;
  body->GetAllChildren(two, 0, FALSE, 0, 2);
  EXPECT_EQ(two.size(), 2u);
  std::vector<Element*> withoutP;
  // Leaving out p leaves out all below it: b, x and y are missing too.
  body->GetAllChildren(withoutP, tag_code::kP, FALSE, 0, 0);
  EXPECT_EQ(withoutP, (std::vector<Element*>{img, hr}));
  y->selected = TRUE;
  std::vector<Element*> selected;
  body->GetAllChildren(selected, 0, TRUE, 0, 0);
  EXPECT_EQ(selected, (std::vector<Element*>{y}));

  std::vector<Element*> kinds;
  // Asking for the div by its code does not help: it is still only searched into.
  body->CollectChildrenOfKinds(kinds, {tag_code::kDiv, tag_code::kImg, tag_code::kHr});
  EXPECT_EQ(kinds, (std::vector<Element*>{img, hr}));
  kinds.clear();
  // An empty set of kinds collects nothing, whereas a wanted tag of 0 in GetAllChildren takes
  // every kind.
  body->CollectChildrenOfKinds(kinds, {});
  EXPECT_TRUE(kinds.empty());

  int counter = 0;
  // Both the starting element and the one looked for are counted.
  EXPECT_TRUE(body->CountUntil(counter, y->GetID()));
  EXPECT_EQ(counter, 5);  // body, p, b, x, y
  counter = 0;
  EXPECT_FALSE(body->CountUntil(counter, 0xDEAD));

  // The walk passes over the div and goes on with its child.
  EXPECT_EQ(body->GetElementAfter(y->GetID()), img);
  // An ID of 0 starts from the element itself: from x the walk climbs out of b to reach y, from
  // body it goes down to p.
  EXPECT_EQ(x->GetElementAfter(0), y);
  EXPECT_EQ(body->GetElementAfter(hr->GetID()), nullptr);
  EXPECT_EQ(body->GetElementAfter(0), p);
  EXPECT_EQ(body->GetElementAfter(img->GetID()), hr);     // out of the div
  EXPECT_EQ(body->GetElementAfter(div->GetID()), nullptr);  // a div is not in the order
  // Its ID is a real one, but no element below body has it.
  Element* loose = Make("p");
  EXPECT_EQ(body->GetElementAfter(loose->GetID()), nullptr);
  delete loose;

  EXPECT_NE(x->GetPathKey(), 0u);
  EXPECT_EQ(x->GetPathKey(), x->GetPathKey());
  EXPECT_NE(x->GetPathKey(), y->GetPathKey());
  EXPECT_TRUE(x->IsDescendantOf(p));
  EXPECT_FALSE(x->IsDescendantOf(x));
  EXPECT_FALSE(x->IsDescendantOf(nullptr));
  EXPECT_FALSE(p->IsDescendantOf(div));
}

TEST_F(QueryTest, MarkerPlacementFillsThePaintedBoxes) {
  MakeBody();
  Element* p = Make("p");
  Element* b = Make("b");
  body->AppendChild(p);
  p->AppendChild(b);
  p->box = {0, 0, 100, 20};
  p->position = {5, 7};
  b->position = {10, 2};
  std::vector<Element*> list;
  // Passed in the place of the tag to leave out, kMarkerPlacement leaves out neither element here;
  // it makes the walk also store the painted box and document origin in what it collects.
  body->GetAllChildren(list, tag_code::kMarkerPlacement, FALSE, 0, 0);
  EXPECT_EQ(list, (std::vector<Element*>{p, b}));
  // The inline b gets the box of its paragraph, and its origin is the sum of both positions: 5 +
  // 10 and 7 + 2.
  EXPECT_EQ(b->paintedBox, p->box);
  EXPECT_EQ(b->documentOrigin, (POINT{15, 9}));
}

TEST_F(QueryTest, IsAtBlockStart) {
  MakeBody();
  Element* p = Make("p");
  Element* empty = MakeText("");
  Element* b = Make("b");
  Element* x = MakeText("x");
  body->AppendChild(p);
  p->AppendChild(empty);
  p->AppendChild(b);
  b->AppendChild(x);
  Element* block = nullptr;
  // The empty run before b counts as content unless the first flag is TRUE; then x starts the
  // block, and p is handed back.
  EXPECT_FALSE(x->IsAtBlockStart(&block, FALSE, FALSE));
  EXPECT_TRUE(x->IsAtBlockStart(&block, TRUE, FALSE));
  EXPECT_EQ(block, p);

  Element* ul = Make("ul");
  Element* li = Make("li");
  Element* run = MakeText("y");
  body->AppendChild(ul);
  ul->AppendChild(li);
  li->AppendChild(run);
  EXPECT_FALSE(run->IsAtBlockStart(&block, FALSE, FALSE));  // at the start of an li
  EXPECT_TRUE(run->IsAtBlockStart(&block, FALSE, TRUE));
  EXPECT_EQ(block, li);
  // Never appended, it has no block to be at the start of; the block pointer may be null.
  Element* loose = Make("b");
  EXPECT_FALSE(loose->IsAtBlockStart(nullptr, FALSE, FALSE));
  delete loose;
}

TEST_F(QueryTest, FloatsAndRightToLeftAncestors) {
  MakeBody();
  Element* div = Make("div");
  Element* span = Make("span");
  Element* img = Make("img");
  body->AppendChild(div);
  div->AppendChild(span);
  span->AppendChild(img);
  EXPECT_FALSE(img->IsFloat());
  img->MutableStyle().floatValue.value = 16;
  EXPECT_FALSE(img->IsFloat());  // not set
  img->MutableStyle().floatValue.set = 1;
  EXPECT_TRUE(img->IsFloat());
  EXPECT_EQ(body->GetFirstChild(TRUE), div);

  div->ApplyAttributeHint("dir", "rtl");
  EXPECT_EQ(img->FindRtlAncestor(nullptr), div);
  EXPECT_EQ(img->FindRtlAncestor(div), nullptr);  // below the stop only

  // A float does not add the x of its inline ancestors.
  div->position = {100, 10};
  span->position = {30, 1};
  img->position = {2, 3};
  POINT point;
  img->ToDocumentPoint(point);
  // The x is 100 + 2, without the 30 of the span, but the y still adds all three: 10 + 1 + 3.
  EXPECT_EQ(point, (POINT{102, 14}));
  img->MutableStyle().floatValue.set = 0;
  point = {};
  img->ToDocumentPoint(point);
  // No longer a float, the image adds the span's x as well: 100 + 30 + 2.
  EXPECT_EQ(point, (POINT{132, 14}));
  img->box = {0, 0, 10, 10};
  // Less the origin (132, 14) this is (10, 10), the right and bottom edge of the box; one more in
  // x is outside.
  point = {142, 24};
  EXPECT_TRUE(img->FromDocumentPoint(point));  // edges included
  EXPECT_EQ(point, (POINT{10, 10}));
  point = {143, 24};
  EXPECT_FALSE(img->FromDocumentPoint(point));
}

TEST_F(QueryTest, NormalizeTextRuns) {
  // An empty run goes when another run stands next to it, and stays when it is the only one
  // between elements, so one of several is kept. Runs with text are not joined: "a" and "b" remain
  // two.
  struct Case {
    std::vector<const char*> runs;  // nullptr stands for a b element
    const char* result;
  } cases[] = {
      {{"a", ""}, "\"a\""},
      {{"", "a"}, "\"a\""},
      {{"", "", "a"}, "\"a\""},
      {{nullptr, "", nullptr}, "b \"\" b"},
      {{"", ""}, "\"\""},
      {{"a", "", "b"}, "\"a\" \"b\""},
      // Leading empty runs in a row, with and without a non-empty one after them.
      {{"", "", "", nullptr, "", "", "a"}, "\"\" b \"a\""},
      {{nullptr, "", "", "a", "", nullptr, "", ""}, "b \"a\" b \"\""},
  };
  for (const Case& c : cases) {
    MakeBody();
    Element* p = Make("p");
    body->AppendChild(p);
    for (const char* chars : c.runs) p->AppendChild(chars ? MakeText(chars) : Make("b"));
    // Called on body although the runs are below p, so the call has to work down the tree.
    body->NormalizeTextRuns();
    EXPECT_EQ(Children(p), c.result);
    // Body is deleted in each round, so root must not be left pointing at it when the next one is
    // built.
    window.document.root = nullptr;
    delete body;
  }
}

TEST_F(QueryTest, NormalizeTextRunsMovesTheCurrentElement) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  Element* a = MakeText("a");
  Element* empty = MakeText("");
  p->AppendChild(a);
  p->AppendChild(empty);
  // The run about to be removed is the current element, so the role has to pass to the run before
  // it, or body would hold a deleted element.
  empty->MakeCurrent();
  EXPECT_EQ(body->GetCurrentElement(), empty);
  p->NormalizeTextRuns();
  EXPECT_EQ(body->GetCurrentElement(), a);

  Element* lead = MakeText("");
  p->InsertChild(lead, 0, FALSE);
  body->MakeCurrent(lead);
  p->NormalizeTextRuns();
  EXPECT_EQ(body->GetCurrentElement(), a);  // the run after a leading one
}

TEST_F(QueryTest, BoxSpacingLeavesNegativeSidesUnchanged) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  p->SetBoxSpacing(1, -1, 3, -5);
  // The sides run left, top, right, bottom. Top and bottom were given as -1 and -5 and keep the 19
  // that p had; the margins are updated in the same call.
  EXPECT_EQ(p->defaultSpacing, (RECT{1, 19, 3, 19}));
  EXPECT_EQ(p->margins, p->defaultSpacing);
}

TEST_F(QueryTest, ResetChangedFlagsClearsTheSubtree) {
  MakeBody();
  Element* table = Make("table");
  Element* tr = Make("tr");
  Element* td = Make("td");
  body->AppendChild(table);
  table->AppendChild(tr);
  tr->AppendChild(td);
  // The tr between them is not marked, so the reset has to go on below an unmarked element to
  // reach td.
  table->cellSelected = td->cellSelected = TRUE;
  EXPECT_TRUE(body->ResetChangedFlags());
  EXPECT_FALSE(table->cellSelected);
  EXPECT_FALSE(td->cellSelected);
}

TEST_F(QueryTest, ReportExceptionShowsTheBoxOnlyWithDebug) {
  std::vector<ModalRequest> shown;
  // The hook answers in place of a real box, so the test does not wait for a user. It holds a
  // reference to the local list and therefore has to be taken off before the test returns.
  SetModalHook([&](const ModalRequest& request) {
    shown.push_back(request);
    return IDOK;
  });
  Element::ReportException("Element::DeleteElement");
  EXPECT_TRUE(shown.empty());
  ProcessValues::debug = true;
  Element::ReportException("Element::DeleteElement");
  // Stops here if no request came, since the checks below read the first one.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Internal Error");
  // The text is the same for every caller: the name passed in does not appear in it.
  EXPECT_EQ(shown[0].text, "Exception occured(Element)!");
  EXPECT_EQ(shown[0].flags, MB_OK | MB_ICONERROR);
  SetModalHook(nullptr);
}

}  // namespace
