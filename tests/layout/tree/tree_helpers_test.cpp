/*
 * Tests the free helper functions that wrap, move, search and clean up parts of the element tree.
 * Most tests build a small tree from nested E and T calls, hang it into the body with InBody, run
 * one helper and compare the result with a string from Dump or DumpChildren. Selection and caret
 * tests set the fields on the elements directly and check the answers. The last group builds a
 * chain of 20000 nested spans and runs the walks on a thread with a small stack, so a walk that
 * recurses by depth crashes instead of passing unnoticed.
 */
#include <pthread.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "layout/tree/empty_content.h"
#include "layout/tree/paragraph_wrapping.h"
#include "layout/tree/selection_marks.h"
#include "layout/tree/tree_helpers.h"
#include "platform/text_encoding.h"
#include "tests/support/element_fixture.h"

namespace {

class TreeHelpersTest : public ElementTest {
 protected:
  TreeHelpersTest() { MakeBody(); }

  // An element with the given children; a tag starting with '"' makes a text run of the rest.
  Element* E(const char* tag, std::initializer_list<Element*> children = {}) {
    // The children are arguments, so they are created before their parent and appended in the
    // order written.
    Element* e = Make(tag);
    for (Element* c : children) e->AppendChild(c);
    return e;
  }
  Element* T(const char* chars) { return MakeText(chars); }
  // Returns the element itself, so a test can build a tree and step down to a child in one
  // expression.
  Element* InBody(Element* e) {
    body->AppendChild(e);
    return e;
  }

  // The subtree as tag(children...), text runs in quotes.
  static std::string Dump(const Element* e) {
    // An empty run prints as a pair of quotes and so stays visible in the expected strings, while
    // an element without children prints as its bare name.
    if (e->tagCode == tag_code::kText) return "\"" + std::string(e->text.GetBuffer()) + "\"";
    std::string out = e->GetTagName().str();
    if (!e->firstChild) return out;
    out += "(";
    for (Element* c = e->firstChild; c; c = c->nextSibling) {
      if (c != e->firstChild) out += " ";
      out += Dump(c);
    }
    return out + ")";
  }
  static std::string DumpChildren(const Element* e) {
    std::string out;
    for (Element* c = e->firstChild; c; c = c->nextSibling) {
      if (!out.empty()) out += " ";
      out += Dump(c);
    }
    return out;
  }
};

// --- paragraph wrapping ---

TEST_F(TreeHelpersTest, WrapInlineChildrenPutsEachInlineRunIntoOneParagraph) {
  Element* div = InBody(E("div", {T("a"), E("b", {T("b")}), E("table"), T("c")}));
  // The table ends the first run, so "a" and the b share a paragraph and "c" gets a second one.
  WrapInlineChildren(div);
  EXPECT_EQ(DumpChildren(div), "p(\"a\" b(\"b\")) table p(\"c\")");

  Element* plain = InBody(E("div", {T("only text")}));
  WrapInlineChildren(plain);  // no block child: left alone
  EXPECT_EQ(DumpChildren(plain), "\"only text\"");
}

TEST_F(TreeHelpersTest, WrapInlineChildrenOnTheBodyAlwaysWrapsAndRestyles) {
  body->MutableStyle().color = 0x0000FF;
  body->MutableStyle().colorSet = 1;
  body->AppendChild(T("loose"));
  // The body holds just a text run and no block. The div in the test above was left alone in that
  // state, but loose text in the body is wrapped regardless.
  WrapInlineChildren(body);
  EXPECT_EQ(DumpChildren(body), "p(\"loose\")");
  // The new paragraph and the run moved into it take the body's colour.
  EXPECT_EQ(body->firstChild->Style().color, 0x0000FF);
  EXPECT_EQ(body->firstChild->firstChild->Style().color, 0x0000FF);
}

TEST_F(TreeHelpersTest, ScriptsAndCommentsStayWithoutEndingTheRun) {
  Element* div = InBody(E("div", {T("a"), E("script"), T("b"), E("_comment_"), T("c"), E("hr")}));
  // The script and the comment do not split the text into several paragraphs. They are left behind
  // in the div and so end up after the paragraph, in their old order.
  WrapInlineChildren(div);
  EXPECT_EQ(DumpChildren(div), "p(\"a\" \"b\" \"c\") script _comment_ hr");
}

TEST_F(TreeHelpersTest, AChildHoldingBlocksInsideCustomElementsEndsTheRunAndStays) {
  // The paragraph sits two custom elements deep. The span counts as holding a block all the same,
  // so it must not be put into a paragraph and separates the runs around it.
  Element* holder = E("span", {E("x-box", {E("x-inner", {E("p")})})});
  Element* div = InBody(E("div", {T("a"), holder, T("b"), E("hr")}));
  WrapInlineChildren(div);
  EXPECT_EQ(DumpChildren(div), "p(\"a\") span(x-box(x-inner(p))) p(\"b\") hr");
}

TEST_F(TreeHelpersTest, EnsureParagraphsWrapsTheCellNearestTheElement) {
  Element* inner = E("b", {T("x")});
  Element* th = E("th", {inner, E("div")});
  Element* td = E("td", {T("outer"), E("table", {E("tr", {th})})});
  InBody(E("table", {E("tr", {td})}));
  // The search climbs from the text run and stops at the first cell, the th. The td further out
  // also mixes text with a block, so wrapping it by mistake would show in the check below.
  EnsureParagraphs(inner->firstChild, nullptr);
  EXPECT_EQ(DumpChildren(th), "p(b(\"x\")) div");
  EXPECT_EQ(Dump(td->firstChild), "\"outer\"");  // the outer cell is not touched

  // With no cell above the run there is nothing to wrap, and the paragraph stays as it is.
  Element* p = InBody(E("p", {T("not in a table")}));
  EnsureParagraphs(p->firstChild, nullptr);
  EXPECT_EQ(DumpChildren(p), "\"not in a table\"");
}

TEST_F(TreeHelpersTest, SplitAtBlockChildrenLeavesParagraphsAndBlocksInOrder) {
  Element* quote =
      InBody(E("blockquote", {T("one"), E("b", {T("two")}), E("p", {T("mid")}), T("end")}));
  InBody(E("hr"));
  // The contents move out behind the blockquote and before the hr. Inline runs get new paragraphs,
  // the existing p moves as it is, and the blockquote itself stays as an empty element.
  EXPECT_EQ(SplitAtBlockChildren(quote), 1);
  EXPECT_EQ(DumpChildren(body), "blockquote p(\"one\" b(\"two\")) p(\"mid\") p(\"end\") hr");
  EXPECT_EQ(quote->childCount, 0);
  // The dump follows only child and sibling links, so the parent pointers are checked separately.
  for (Element* c = body->firstChild; c; c = c->nextSibling) EXPECT_EQ(c->parent, body);

  Element* orphan = E("div", {T("x")});
  EXPECT_EQ(SplitAtBlockChildren(orphan), 0);  // no parent: nothing moves
  EXPECT_EQ(DumpChildren(orphan), "\"x\"");
  // It was never put into a tree, so the test deletes it.
  delete orphan;
}

TEST_F(TreeHelpersTest, MoveToBlockTakesTheRunUpToTheNextBlock) {
  Element* a = T("a");
  InBody(E("div", {T("before"), a, E("i", {T("b")}), E("p"), T("after")}));
  Element* target = InBody(E("p"));
  // The run starts at the given element, not at the start of the block: "before" stays, and the p
  // ends the run before "after".
  MoveToBlock(a, target);
  EXPECT_EQ(DumpChildren(body), "div(\"before\" p \"after\") p(\"a\" i(\"b\"))");
}

TEST_F(TreeHelpersTest, MoveToBlockNeverMovesTheTargetIntoItself) {
  // The target inside the run: the run stops before it.
  Element* a = T("a");
  Element* target = E("span");
  Element* div = InBody(E("div", {a, T("b"), target, T("c")}));
  // Taking the target along would make it its own child. Only "a" and "b" move, and "c" behind the
  // target is not reached.
  MoveToBlock(a, target);
  EXPECT_EQ(DumpChildren(div), "span(\"a\" \"b\") \"c\"");

  // The parent itself as the target: the run goes to its end once, the walk ends.
  Element* x = T("x");
  Element* p = InBody(E("p", {x, T("y"), E("div"), T("z")}));
  // Appending to the same parent puts the moved elements behind "z", where a walk following the
  // changed sibling links would meet them again. Only x and "y" may move, and only once.
  MoveToBlock(x, p);
  EXPECT_EQ(DumpChildren(p), "div \"z\" \"x\" \"y\"");
}

// --- navigation ---

TEST_F(TreeHelpersTest, GetCurrentBlockChildrenListsTheInlineRunWithDescendants) {
  Element* y = T("y");
  InBody(E("p", {E("hr"), T("x"), E("b", {y, E("div", {T("d")})}), T("z"), E("table")}));
  std::vector<Element*> list;
  // Starting from y inside the b, the listing covers the whole run in the paragraph, bounded by
  // the hr before it and the table after it.
  GetCurrentBlockChildren(y, list);
  std::string names;
  for (Element* e : list)
    names += (e->tagCode == tag_code::kText ? e->text.GetBuffer() : e->GetTagName().str()) + " ";
  // The div below b is searched into but not listed itself.
  EXPECT_EQ(names, "x b y d z ");

  std::vector<Element*> none;
  GetCurrentBlockChildren(body, none);  // no block ancestor
  EXPECT_TRUE(none.empty());
}

TEST_F(TreeHelpersTest, BlockQueries) {
  // The div is two levels below the span, so looking at direct children misses it and only the
  // deep search finds it.
  Element* deepBlock = E("span", {E("i", {E("div")})});
  Element* p = InBody(E("p", {T("a"), deepBlock}));
  EXPECT_FALSE(ContainsBlock(p, false));
  EXPECT_TRUE(ContainsBlock(p, true));
  EXPECT_FALSE(HasBlockChild(p, true));  // i is not a custom element
  Element* custom = InBody(E("div", {E("x-a", {E("x-b", {E("p")})})}));
  EXPECT_FALSE(HasBlockChild(custom, false));
  // The flag lets the search pass through custom elements, here x-a and x-b, down to the p.
  // Without it only the direct child x-a is looked at, which is not a block.
  EXPECT_TRUE(HasBlockChild(custom, true));
  EXPECT_FALSE(ContainsBlock(nullptr, true));
}

TEST_F(TreeHelpersTest, EnclosingParagraphAndAncestors) {
  Element* run = T("t");
  Element* h2 = InBody(E("div", {E("h2", {E("b", {run})})}))->firstChild;
  EXPECT_EQ(GetEnclosingHeadingOrParagraph(run), h2);
  EXPECT_EQ(GetEnclosingHeadingOrParagraph(h2), nullptr);  // ancestors only
  std::vector<Element*> chain;
  CollectAncestors(run, chain);
  // The b, the h2, the div and the body, nearest first; the run itself is not part of its chain.
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain.front(), run->parent);
  EXPECT_EQ(chain.back(), body);
}

TEST_F(TreeHelpersTest, IsEarlierBlockBranchComparesWhereTheChainsPartAtABlock) {
  Element* a = T("a");
  Element* b = T("b");
  Element* c = T("c");
  InBody(E("p", {E("b", {a})}));
  InBody(E("p", {b, E("i", {c})}));
  // The chains of a and b meet in the body, and below it they pass through two different
  // paragraphs. The first of these comes earlier, so a is in the earlier branch.
  EXPECT_TRUE(IsEarlierBlockBranch(a, b));
  EXPECT_FALSE(IsEarlierBlockBranch(b, a));
  // Both are in the same paragraph and part at a text run and an i, neither of which is a block,
  // so the answer is false although b does come first.
  EXPECT_FALSE(IsEarlierBlockBranch(b, c));  // the chains part at no block
}

TEST_F(TreeHelpersTest, GetInnermostListItemFollowsTheLastNestedLists) {
  Element* innermost = E("li", {T("deep")});
  Element* top = E("li", {T("1"), E("ul", {E("li"), E("li", {T("2"), E("ol", {innermost})})})});
  InBody(E("ul", {top}));
  // From the top item the way leads through the last item of the ul, the one with "2", and from
  // there into the ol. The empty item before it is passed over.
  EXPECT_EQ(GetInnermostListItem(top), innermost);
  EXPECT_EQ(GetInnermostListItem(innermost), innermost);
  Element* empty = InBody(E("ul", {E("li")}))->firstChild;
  // An item without content gives null, unlike the innermost item above, which has text and
  // returns itself.
  EXPECT_EQ(GetInnermostListItem(empty), nullptr);
  Element* brokenChain = InBody(E("ul", {E("li", {E("ul", {E("p")})})}))->firstChild;
  // The nested list ends in a p instead of an item, so the descent breaks off with null and does
  // not fall back to the outer item.
  EXPECT_EQ(GetInnermostListItem(brokenChain), nullptr);
  EXPECT_EQ(GetInnermostListItem(body), nullptr);
}

TEST_F(TreeHelpersTest, ReverseChildrenAndIdLookups) {
  Element* deep = T("3");
  Element* tr = InBody(E("tr", {E("td", {T("1")}), E("td", {T("2")}), E("td", {E("b", {deep})})}));
  ReverseChildren(tr);
  EXPECT_EQ(DumpChildren(tr), "td(b(\"3\")) td(\"2\") td(\"1\")");
  EXPECT_EQ(tr->childCount, 3);
  // The old first child is now last, so its link to the next cell must have been cleared, or walks
  // would run on in a circle.
  EXPECT_EQ(tr->lastChild->nextSibling, nullptr);
  EXPECT_TRUE(ContainsID(tr, deep->GetID()));
  // ContainsID looks below the element only; IsOrContainsID also accepts the element itself.
  EXPECT_FALSE(ContainsID(tr, tr->GetID()));
  EXPECT_TRUE(IsOrContainsID(tr, tr->GetID()));
  // After the reversal the middle cell is still the one with "2", and the run with "3" is in the
  // first cell.
  EXPECT_FALSE(IsOrContainsID(tr->firstChild->nextSibling, deep->GetID()));
}

// --- right-to-left text ---

TEST_F(TreeHelpersTest, RightToLeftMeansARightToLeftScript) {
  struct Case {
    const char* text;
    bool rtl;
  } cases[] = {
      {"Really? Yes!", false},            // marks alone are not right-to-left
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},  // Hebrew
      {"abc \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", true},  // Arabic after Latin
      {"\xEF\xB7\xB2", true},             // Arabic ligature (presentation forms)
      {"\xF0\x9E\xA4\x80", true},         // Adlam
      {"caf\xC3\xA9 \xE2\x80\x94 \xE4\xB8\xAD", false},
      {"\xEF\xBB\xBF", false},            // byte order mark
      {"\xD7", false},                    // a cut sequence is passed over
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasRightToLeftChars(c.text), c.rtl) << c.text;
    Element* p = InBody(E("p", {T(c.text)}));
    // The same text goes through the element version, which must agree with the plain string
    // version.
    EXPECT_EQ(HasRightToLeftText(p, false), c.rtl) << c.text;
  }
}

TEST_F(TreeHelpersTest, HasRightToLeftTextLooksDeeperOnlyWhenAsked) {
  Element* p = InBody(E("p", {T("plain"), E("b", {E("i", {T("\xD7\x90")})})}));
  // The matching text is two levels down, so without the deep flag only "plain" is seen.
  EXPECT_FALSE(HasRightToLeftText(p, false));
  EXPECT_TRUE(HasRightToLeftText(p, true));
  Element* img = E("img");
  InBody(E("p", {img, T("after")}));
  // The answer comes from the position of the image and not from the text, since "after" has no
  // right-to-left characters. An image behind other text gets false.
  EXPECT_TRUE(HasRightToLeftText(img, false));  // an image opening its block
  Element* later = E("img");
  InBody(E("p", {T("x"), later}));
  EXPECT_FALSE(HasRightToLeftText(later, false));
}

// --- selection and caret ---

TEST_F(TreeHelpersTest, SelectionTestsOverASubtree) {
  Element* run = T("hello");
  Element* img = E("img");
  Element* p = InBody(E("p", {E("b", {run}), img}));
  EXPECT_FALSE(IsSubtreeSelected(p));
  // Both pieces of content are marked: a run or an image left unmarked would make the paragraph
  // less than fully selected.
  run->selected = img->selected = TRUE;
  // Bytes 1 to 5 leave out the first letter, so the paragraph counts as selected but not as fully
  // selected.
  run->selectionStart = 1;
  run->selectionEnd = 5;
  EXPECT_TRUE(IsSubtreeSelected(p));
  EXPECT_FALSE(IsSubtreeFullySelected(p));
  run->selectionStart = 0;
  EXPECT_TRUE(IsSubtreeFullySelected(p));
  run->selectionEnd = 4;  // stops before the last character
  EXPECT_FALSE(IsSubtreeFullySelected(p));
  EXPECT_FALSE(IsSubtreeSelected(nullptr));

  // The last character is a whole UTF-8 sequence: "caf\u00e9" ends with two bytes at 3 and 4.
  run->text = "caf\xC3\xA9";
  // Five bytes for four characters, so 5 is the end of the text; 3 leaves out the two bytes of the
  // last one.
  run->selectionEnd = 5;
  EXPECT_TRUE(IsSubtreeFullySelected(p));
  run->selectionEnd = 3;
  EXPECT_FALSE(IsSubtreeFullySelected(p));
}

TEST_F(TreeHelpersTest, IsCaretAtElementEdge) {
  Element* run = InBody(E("p", {T("hello")}))->firstChild;
  Element* cellRun = T("\xC2\xA0");
  InBody(E("table", {E("tr", {E("td", {cellRun})})}));
  Element* img = InBody(E("p", {E("img")}))->firstChild;
  // An offset beyond the text, 9 in a run of 5, counts as the end. The hard space alone in a cell
  // stands for an empty cell, so with inCell set offset 0 is already its end. An image has the
  // edges 0 and 1, and the body has none.
  struct Case {
    Element* element;
    LONG offset;
    bool atStart, inCell, expected;
  } cases[] = {
      {run, 5, false, false, true},     {run, 5, true, false, false},
      {run, 0, true, false, true},      {run, 9, false, false, true},
      {run, 2, false, true, false},     {cellRun, 0, false, false, false},
      {cellRun, 0, false, true, true},  {img, 1, false, false, true},
      {img, 1, true, false, false},     {img, 0, true, false, true},
      {body, 0, true, false, false},
  };
  for (const Case& c : cases) {
    // The cases share their elements, so the offset is set anew before each check.
    c.element->caretOffset = c.offset;
    EXPECT_EQ(IsCaretAtElementEdge(c.element, c.atStart, c.inCell), c.expected)
        << Dump(c.element) << " offset " << c.offset << (c.atStart ? " start" : " end");
  }
  EXPECT_FALSE(IsCaretAtElementEdge(nullptr, true, true));
}

// --- empty content ---

TEST_F(TreeHelpersTest, RemoveEmptyInlineUnwrapsBlankAncestorsAndMovesTheCaret) {
  Element* before = T("before");
  Element* empty = T("");
  Element* p = InBody(E("p", {E("i", {before}), E("em", {E("b", {empty})}), T("after")}));
  // The blank b and em are dissolved and the empty run stays in the paragraph. With 1 the caret
  // goes to the end of the text before it, offset 6 in "before".
  EXPECT_TRUE(RemoveEmptyInline(empty, 1));
  EXPECT_EQ(DumpChildren(p), "i(\"before\") \"\" \"after\"");
  EXPECT_EQ(window.document.cursorElement, before);
  EXPECT_EQ(before->caretOffset, 6);

  Element* next = T("next");
  Element* other = T("");
  Element* q = InBody(E("p", {E("b", {other}), E("i", {next})}));
  // With 2 the caret goes forward instead, to offset 0 of the following text.
  EXPECT_TRUE(RemoveEmptyInline(other, 2));
  EXPECT_EQ(DumpChildren(q), "\"\" i(\"next\")");
  EXPECT_EQ(window.document.cursorElement, next);
  EXPECT_EQ(next->caretOffset, 0);
}

TEST_F(TreeHelpersTest, RemoveEmptyInlineKeepsALabelledWholeParent) {
  Element* empty = T("");
  Element* b = E("b", {empty});
  // The label keeps the b alive although its content is blank, so the call reports false and
  // changes nothing.
  b->MutableExtra().markerLabel = "b";
  Element* p = InBody(E("p", {T("x"), b}));
  EXPECT_FALSE(RemoveEmptyInline(empty, 1));
  EXPECT_EQ(DumpChildren(p), "\"x\" b(\"\")");

  // Cut over lines, the labelled piece goes all the same.
  Element* other = E("b", {T("rest")});
  p->AppendChild(other);
  b->SetWrapGroup(9);
  // The shared group number makes the two b elements pieces of one, so removing the blank piece
  // leaves the labelled element represented by the other.
  other->SetWrapGroup(9);
  EXPECT_TRUE(RemoveEmptyInline(empty, 0));
  EXPECT_EQ(DumpChildren(p), "\"x\" \"\" b(\"rest\")");
}

TEST_F(TreeHelpersTest, RemoveEmptyInlineElsewhereRemovesBlankSiblings) {
  Element* keep = T("keep");
  Element* p = InBody(E("p", {T("x"), E("_comment_"), T(""), E("b", {T("")}), keep, T(""),
                              E("br"), T("")}));
  // On the left the empty run and the blank b go while the comment stays. On the right the br
  // stops the removal, so the empty run behind it remains.
  EXPECT_TRUE(RemoveEmptyInline(keep, 1));  // keep is not empty: its blank neighbours go
  EXPECT_EQ(DumpChildren(p), "\"x\" _comment_ \"keep\" br \"\"");
  // The first call took all there was, so a second one has nothing to remove and reports false.
  EXPECT_FALSE(RemoveBlankSiblings(keep));
  EXPECT_FALSE(RemoveBlankSiblings(body));

  // Objects, maps and scripts have no children, yet are content: they stop the removal.
  Element* middle = T("m");
  Element* q = InBody(E("p", {E("object"), T(""), middle, E("b", {T("")}), E("script"), T("")}));
  // The empty run and the blank b next to the middle go, and the last empty run is shielded by the
  // script.
  EXPECT_TRUE(RemoveBlankSiblings(middle));
  EXPECT_EQ(DumpChildren(q), "object \"m\" script \"\"");
  Element* map = E("map");
  InBody(E("p", {T("y"), map}));
  EXPECT_FALSE(IsBlankSubtree(map, true));
}

// --- deep trees ---

// Runs the work on a thread with a small stack, so that a walk recursing over the depth of the
// tree overflows it at once.
void RunOnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // A stack of 256 KB shared by 20000 levels leaves about 13 bytes for each, less than a call
  // frame needs.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  // pthread_create wants a plain function pointer, which a lambda converts to only if it captures
  // nothing. The work therefore travels through the void pointer.
  auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  // The const is dropped only to fit the void pointer parameter; the thread casts back to a const
  // function and never changes it.
  auto* arg = const_cast<std::function<void()>*>(&work);
  ASSERT_EQ(pthread_create(&thread, &attributes, run, arg), 0);
  // The work refers to local variables of the test, so the thread must have ended before this
  // function returns and the results are read.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// A chain of nested spans far deeper than the small stack could walk by recursion.
class DeepTreeTest : public TreeHelpersTest {
 protected:
  // chain[0] is the div and chain[i] the span at depth i, so the chain has kDepth + 1 entries and
  // the deepest span is chain.back().
  static constexpr int kDepth = 20000;
  DeepTreeTest() {
    chain.push_back(InBody(E("div")));
    for (int i = 0; i < kDepth; ++i) {
      Element* span = E("span");
      chain.back()->LinkLast(span);
      // The parent is set by hand next to LinkLast; the upward walks depend on it.
      span->parent = chain.back();
      chain.push_back(span);
    }
    // One right-to-left character at the very bottom, so the text search has to go the full depth
    // to find it.
    leaf = T("\xD7\x90");
    leaf->parent = chain.back();
    chain.back()->LinkLast(leaf);
  }
  std::vector<Element*> chain;
  Element* leaf = nullptr;
};

TEST_F(DeepTreeTest, WalksNeverRecurse) {
  Element* top = chain.front();
  // Each value starts as the opposite of what is expected, so a walk that never ran could not
  // pass.
  bool block = true, rtl = false, found = false, selected = true, blank = true, earlier = true;
  size_t listed = 0;
  RunOnSmallStack([&] {
    block = ContainsBlock(top->firstChild, true);
    rtl = HasRightToLeftText(top, true);
    found = ContainsID(top, leaf->GetID());
    selected = IsSubtreeSelected(top);
    blank = IsBlankSubtree(top, false);
    earlier = IsEarlierBlockBranch(leaf, top);
    std::vector<Element*> list;
    GetCurrentBlockChildren(leaf, list);
    listed = list.size();
  });
  EXPECT_FALSE(block);
  EXPECT_TRUE(rtl);
  EXPECT_TRUE(found);
  EXPECT_FALSE(selected);
  EXPECT_FALSE(blank);
  EXPECT_FALSE(earlier);
  // The list holds 20000 spans and the leaf, the chain the div and 20000 spans: both come to
  // 20001.
  EXPECT_EQ(listed, chain.size());  // every span and the leaf
}

TEST_F(DeepTreeTest, ElementOperationsNeverRecurse) {
  Element* top = chain.front();
  Element* empty = T("");  // an empty run before the leaf goes
  chain.back()->LinkFirst(empty);
  empty->parent = chain.back();
  // Set at the bottom of the chain, so the flag is cleared only if the walks below get all the way
  // down.
  leaf->cellSelected = TRUE;
  leaf->MakeCurrent();
  size_t all = 0, spans = 0;
  int counted = 0;
  Element* after = nullptr;
  BOOL broke = FALSE;
  RunOnSmallStack([&] {
    Element* piece = nullptr;
    broke = chain.back()->BreakElementUpTo(piece, top->GetID(), leaf->GetID());
    std::vector<Element*> list;
    top->GetAllChildren(list, 0, FALSE, 0, 0);
    all = list.size();
    after = chain[kDepth - 1]->GetElementAfter(0);
    // Emptied so that the size read next counts the spans alone.
    list.clear();
    top->CollectChildrenOfKinds(list, {tag_code::kSpan});
    spans = list.size();
    // Runs before the calls that drop the empty run, since the expected count of 20003 still
    // includes it.
    top->CountUntil(counted, leaf->GetID());
    top->NormalizeTextRuns();
    top->ResetChangedFlags();
    top->StyleChanged(1);
    top->StyleChanged(0);
    top->ReapplyStyle(1);
  });
  EXPECT_TRUE(broke);  // every level up to the top, none of them split
  // 20000 spans and two runs make 20002, and the chain has 20001 entries.
  EXPECT_EQ(all, chain.size() + 1);  // every span and both runs
  // The element after a span is its first child, here the deepest span.
  EXPECT_EQ(after, chain.back());
  EXPECT_EQ(spans, static_cast<size_t>(kDepth));
  EXPECT_EQ(counted, kDepth + 3);  // the div, the spans, the empty run and the leaf
  EXPECT_EQ(chain.back()->firstChild, leaf);
  EXPECT_FALSE(leaf->cellSelected);
  // The empty run beside the leaf was removed, but the caret set on the leaf beforehand must stay
  // there.
  EXPECT_EQ(window.document.cursorElement, leaf);
}

TEST_F(DeepTreeTest, DeletingTheTreeNeverRecurses) {
  Element* top = chain.front();
  RunOnSmallStack([&] {
    // Unlinked first, so that the body keeps no pointer to the deleted tree.
    top->parent->UnlinkChild(top);
    delete top;
  });
  EXPECT_EQ(body->firstChild, nullptr);
}

}  // namespace
