// Hit tests, the caret of object-like elements, the nearest element in a direction and the
// selection marks, on documents laid out with fixed metrics (8 x 16 a character).
#include <random>
#include <string>
#include <vector>

#include "layout/flow/line_index.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tree_walk.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

using namespace tag_code;

// Points are given to the body in document coordinates, so the tests turn each element's box into
// those before they compare anything. The elements are looked up again after each Lay.
class HitTest : public LayoutTest {
 protected:
  // Shifts a copy, so the element's own box stays as the layout left it. The result is a snapshot:
  // take it again after a relayout or after a box is changed by hand.
  RECT DocRect(Element* e) {
    RECT r = e->box;
    e->ToAbsoluteRect(r);
    return r;
  }
  // Walks the tree from the body and returns the first run whose whole text equals the argument,
  // or null. Spaces count, so "one " needs its trailing one, and a text that occurs twice in the
  // markup gives the earlier run.
  Element* Run(const char* chars) {
    for (Element* e = body; e; e = NextInSubtree(e, body)) {
      if (e->tagCode == kText && e->text.Equals(chars)) return e;
    }
    return nullptr;
  }
};

TEST_F(HitTest, RightOfAShortHeadingHitsTheHeading) {
  ASSERT_TRUE(Lay("<h2>Hi</h2><p>text</p>"));
  Element* h2 = Find(kH2);
  RECT r = DocRect(h2);
  // Keeps the test meaningful: the heading's box has to end well left of x = 300, or the hit below
  // would only be a point inside the box.
  ASSERT_LT(r.right, 200);
  EXPECT_EQ(body->ElementFromPoint(300, r.top + 2), h2);
}

TEST_F(HitTest, AFloatIsHitOverTheFlowUnderIt) {
  ASSERT_TRUE(Lay("<p><img src=\"x\" width=\"40\" height=\"40\" style=\"float: right\"/>"
                  "text text text text text text text text text text text text</p>"));
  Element* img = Find(kImg);
  RECT r = DocRect(img);
  EXPECT_EQ(body->ElementFromPoint(r.left + 5, r.top + 5), img);
}

TEST_F(HitTest, ANarrowDivIsHitNearItsWidenedEdgeOnly) {
  ASSERT_TRUE(Lay("<div><p>a</p></div>"));
  Element* div = Find(kDiv);
  // A box narrower than the area it was given.
  div->box.right = 100;
  // The area stays 300 wide while the box ends at 100. The paragraph inside is narrowed as well,
  // so that it does not cover the points tried below.
  div->contentArea.right = div->contentArea.left + 300;
  div->firstChild->box.right = 100;
  RECT r = DocRect(div);
  // The last pixel column of the area, r.left + 299. The two probes then stand at r.left + 297 and
  // r.left + 279.
  const LONG areaEnd = r.left + (div->contentArea.right - div->contentArea.left) - 1;
  // Both probes must lie right of the narrowed box; otherwise the second would hit the div through
  // its box and say nothing about the edge.
  ASSERT_GT(areaEnd, r.right + 20);
  const LONG y = r.top + (r.bottom - r.top) / 2;
  EXPECT_EQ(body->ElementFromPoint(areaEnd - 2, y), div);   // within 4 pixels of the edge
  EXPECT_EQ(body->ElementFromPoint(areaEnd - 20, y), body);  // further in: the parent
}

// Far down a long page, a selected element is hit on its rows, its edges included, and nowhere
// else: a div, an image in a cell and a floating image.
TEST_F(HitTest, TheSelectionIsHitOnItsOwnRowsFarDownALongPage) {
  struct Case {
    const char* markup;
    LONG kind;
  };
  std::string filler;
  // The same filler goes before and after the target, so the points 40 pixels above and below it
  // still fall on page content.
  for (int i = 0; i < 150; ++i) filler += "<p>filler " + std::to_string(i) + "</p>";
  for (const Case& c : std::vector<Case>{
           {"<div>target</div>", kDiv},
           {"<table><tr><td><img src=\"x\" width=\"30\" height=\"20\"/></td></tr></table>", kImg},
           {"<p><img src=\"x\" width=\"40\" height=\"40\" style=\"float: right\"/>beside</p>", kImg},
       }) {
    ASSERT_TRUE(Lay(filler + c.markup + filler)) << c.markup;
    Element* target = Find(c.kind);
    // The flag is set on the element itself and not through MarkSelection, so nothing else on the
    // page is selected.
    target->selected = TRUE;
    const RECT r = DocRect(target);
    const LONG x = (r.left + r.right) / 2;
    EXPECT_TRUE(body->HitTestSelection(x, (r.top + r.bottom) / 2)) << c.markup;
    EXPECT_TRUE(body->HitTestSelection(x, r.top)) << c.markup;
    // The bottom row counts as part of the selection here, although a RECT's bottom is by custom
    // the first row outside it.
    EXPECT_TRUE(body->HitTestSelection(x, r.bottom)) << c.markup;
    EXPECT_FALSE(body->HitTestSelection(x, r.top - 40)) << c.markup;
    EXPECT_FALSE(body->HitTestSelection(x, r.bottom + 40)) << c.markup;
    // The same middle point must miss once the flag is gone, which shows that the hit came from
    // the selection and not from the position alone.
    target->selected = FALSE;
    EXPECT_FALSE(body->HitTestSelection(x, (r.top + r.bottom) / 2)) << c.markup;
  }
}

TEST_F(HitTest, AnImagesCaretSpansItAndStandsOutsideItsEdges) {
  ASSERT_TRUE(Lay("<p>a<img src=\"x\" width=\"40\" height=\"30\"/>b</p>"));
  Element* img = Find(kImg);
  RECT r = DocRect(img);
  // The image's 30 pixels and one more.
  EXPECT_EQ(img->GetCaretHeight(), 31);
  POINT p;
  img->caretOffset = 0;
  // With -1 the position follows the element's caretOffset: 0 stands one pixel left of the image,
  // 1 one pixel right of it.
  img->GetCaretPos(p, -1);
  EXPECT_EQ(p.x, r.left - 1);
  EXPECT_EQ(p.y, r.bottom + 1);
  img->caretOffset = 1;
  img->GetCaretPos(p, -1);
  EXPECT_EQ(p.x, r.right + 1);
  img->backgroundColor = 0xFFFFFF;
  EXPECT_EQ(img->GetCaretColor(), 0u);
  img->backgroundColor = 0x102030;
  // The caret takes the complement of the background: 0xFFFFFF - 0x102030 = 0xEFDFCF, and white
  // gives 0 above.
  EXPECT_EQ(img->GetCaretColor(), 0xEFDFCFu);
}

TEST_F(HitTest, DownFromTheFirstLineFindsTheNextLineNearestInX) {
  ASSERT_TRUE(Lay("<p>abcdef</p><p>ghijkl</p><p>mnopqr</p>"));
  Element* first = Run("abcdef");
  Element* second = Run("ghijkl");
  RECT r = DocRect(first);
  POINT best{-1, -1};
  Element* found = nullptr;
  // Direction 2 is down, and the goal is the lower edge of the first line. The x, 20 pixels in,
  // lies within the 48 pixels of a six-character run, so it comes back unchanged.
  body->FindNearElement(r.left + 20, r.bottom, 2, best, found, first->GetID(), TRUE, first);
  EXPECT_EQ(found, second);
  EXPECT_EQ(best.x, r.left + 20);
  EXPECT_EQ(best.y, DocRect(second).top);
}

// Among the many children of a block the search looks only near the point; it finds what the
// walk over the whole document finds, in every direction, after edits that moved what follows
// them, in a nested block of many paragraphs, a table, and text lying directly in the body.
TEST_F(HitTest, TheNearestElementAmongManyIsTheOneTheWholeWalkFinds) {
  std::string page = "loose text <b>in the body</b>";
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(i);
    page += "<h2>Section " + n + "</h2><p>Some <b>bold</b> text " + n +
            " long enough to wrap over the width of the view at least once</p>"
            "<ul><li>one</li><li>two <em>more</em></li></ul>";
    if (i % 9 == 4) page += "<table border=\"1\"><tr><td>cell</td><td>two lines in a cell</td></tr></table>";
    if (i == 20) {
      page += "<div>";
      for (int k = 0; k < 50; ++k) page += "<p>nested " + std::to_string(k) + "</p>";
      page += "</div>";
    }
  }
  ASSERT_TRUE(Lay(page));
  std::vector<Element*> runs;
  for (Element* e = body; e; e = NextInSubtree(e, body)) {
    if (e->tagCode == kText && e->text.GetLength() > 0) runs.push_back(e);
  }
  // A fixed seed, so a failing query number means the same edit and the same point on the next
  // run.
  std::mt19937 random(111);
  // Lines added here and there: what follows them carries the index's shifts.
  for (int i = 0; i < 12; ++i) {
    Element* run = runs[random() % runs.size()];
    run->text = (std::string(run->text.GetBuffer()) + " and a good many words more").c_str();
    // The text was assigned straight to the field, so the run has to be marked as changed and its
    // parent notified by hand for the lines to be laid out again.
    run->changed = 255;
    run->NotifyParentLayout(2);
  }
  ASSERT_NE(flow::LineIndexOf(*body), nullptr);
  // Without an index that carries shifts, the two passes below would agree without testing the
  // shifted positions.
  ASSERT_TRUE(flow::LineIndexOf(*body)->Shifted());
  // The reference is the run a vertical move starts from; it is null for the directions other than
  // 1 and 2.
  struct Query {
    Element* reference;
    POINT goal;
    int direction;
  };
  std::vector<Query> queries;
  for (int i = 0; i < 300; ++i) {
    Element* run = runs[random() % runs.size()];
    RECT r = DocRect(run);
    const int direction = static_cast<int>(random() % 5);
    const LONG x = static_cast<LONG>(random() % kWidth);
    // Direction 1 starts one pixel above the run and 2 at its bottom edge; the others aim 4 pixels
    // below its top. The x is drawn over the whole view, so it is often far from the run.
    queries.push_back({direction == 1 || direction == 2 ? run : nullptr,
                       POINT{x, direction == 1 ? r.top - 1 : direction == 2 ? r.bottom : r.top + 4},
                       direction});
  }
  // Both results start from fixed values, so a search that finds nothing compares equal in the two
  // passes instead of leaving stale values behind.
  auto search = [&](const Query& q) {
    POINT best{-1, -1};
    Element* found = nullptr;
    body->FindNearElement(q.goal.x, q.goal.y, q.direction, best, found,
                          q.reference ? q.reference->GetID() : 0, TRUE, q.reference);
    return std::make_pair(found, best);
  };
  std::vector<std::pair<Element*, POINT>> near;
  // All the answers must be collected before the indexes are dropped below, and no layout may come
  // between the passes, since they compare pointers and positions.
  for (const Query& q : queries) near.push_back(search(q));
  // Without the indexes, the walk goes over every element.
  for (Element* e = body; e; e = NextInSubtree(e, body)) {
    if (e->drawing) e->drawing->lines.reset();
  }
  int found = 0;
  for (size_t i = 0; i < queries.size(); ++i) {
    SCOPED_TRACE(std::to_string(i) + ": direction " + std::to_string(queries[i].direction));
    auto whole = search(queries[i]);
    EXPECT_EQ(near[i].first, whole.first);
    EXPECT_EQ(near[i].second, whole.second);
    found += whole.first != nullptr;
  }
  // Two null results also compare equal, so more than 250 of the 300 queries have to find
  // something for the comparison to count.
  EXPECT_GT(found, 250);
}

TEST_F(HitTest, ADragOverAParagraphEndingInsideASpanSelectsItsRunsOnly) {
  ASSERT_TRUE(Lay("<p>one <span>two three</span></p><p>after</p>"));
  Element* start = Run("one ");
  Element* end = Run("two three");
  ASSERT_TRUE(start && end);
  POINT from, to;
  start->GetCaretPos(from, 0);
  // Offset 4 stands after "two ", so the drag ends inside the span's run and selectionEnd must
  // come back as 4.
  end->GetCaretPos(to, 4);
  BOOL inRange = FALSE;
  std::vector<Element*> cells;
  body->MarkSelection(start->GetID(), from.x, 0, end->GetID(), to.x, 0, inRange, FALSE, &cells);
  // The flag is carried through the walk; it is false again once the end element has closed the
  // range, so "after" stays unselected.
  EXPECT_FALSE(inRange);
  EXPECT_TRUE(start->selected);
  EXPECT_TRUE(end->selected);
  EXPECT_EQ(end->selectionEnd, 4);
  EXPECT_FALSE(Find(kP)->selected);
  EXPECT_FALSE(Run("after")->selected);
  EXPECT_TRUE(body->HasSelection());
  EXPECT_EQ(body->FindFirstSelected(1), start);
  body->ClearSelection(TRUE);
  EXPECT_FALSE(body->HasSelection());
}

TEST_F(HitTest, TheFormatStateHoldsOnlyWhenEverySelectedElementHasIt) {
  ASSERT_TRUE(Lay("<p><b>one</b> <b>two</b></p><div align=\"center\"><p>c</p></div>"));
  Run("one")->SetSelected(TRUE);
  Run("two")->SetSelected(TRUE);
  EXPECT_TRUE(body->GetSelectionFormatState(kB));
  // The space between the two b elements is a run of its own outside both. Selecting it is enough
  // to turn the state off.
  Run(" ")->SetSelected(TRUE);
  EXPECT_FALSE(body->GetSelectionFormatState(kB));
  body->ClearSelection(FALSE);
  Run("c")->SetSelected(TRUE);
  // The alignment is set on the div, two levels above the selected run, so the state has to be
  // found through the ancestors.
  EXPECT_TRUE(body->GetSelectionFormatState(kFormatAlignCenter));
  EXPECT_FALSE(body->GetSelectionFormatState(kFormatAlignRight));
  EXPECT_TRUE(body->IsSelectionUnderTag("div", ""));
  EXPECT_FALSE(body->IsSelectionUnderTag("div", "other"));
}

TEST_F(HitTest, TheFormatSearchStopsAtACell) {
  ASSERT_TRUE(Lay("<b><table><tr><td>x</td></tr></table></b>"));
  // The run does have a b among its ancestors, but the cell lies between them and ends the search.
  Run("x")->SetSelected(TRUE);
  EXPECT_FALSE(body->GetSelectionFormatState(kB));
}

}  // namespace
