// The style list and the toolbar state: combo indexes, the best item for an element, applying
// and taking items away, the buttons that follow the caret, and the element path.
#include "tests/editing/commands/command_fixture.h"
#include "layout/tree/element_paths.h"
#include "platform/dialogs/modal_hook.h"
#include "tests/support/well_formed.h"

namespace {

StyleItem Item(const char* name, std::vector<StyleItem::Attribute> attributes = {},
               const char* group = "") {
  StyleItem item;
  item.label = name;
  item.elementName = name;
  item.group = group;
  item.attributes = std::move(attributes);
  return item;
}

class StyleList : public CommandTest {
 protected:
  // The list as the control builds it: "None" first, then the items.
  void Items(std::vector<StyleItem> items) {
    StyleItem none;
    none.label = "None";
    styles = {none};
    styles.insert(styles.end(), items.begin(), items.end());
  }
  // Applies the item at the combo index as the style combo's choice does.
  void Apply(int index) { window().ApplyTagBoxSelection(index, nullptr); }
};

TEST_F(StyleList, ComboIndexesCountTheGroupsHeaderLines) {
  styles = {Item("p"), Item("h1", {}, "Headings"), Item("h2", {}, "Headings"),
            Item("b", {}, "Text")};
  EXPECT_EQ(window().GetTagBoxItem(0), &styles[0]);
  EXPECT_EQ(window().GetTagBoxItem(1), nullptr);  // the header of "Headings"
  EXPECT_EQ(window().GetTagBoxItem(2), &styles[1]);
  EXPECT_EQ(window().GetTagBoxItem(3), &styles[2]);
  EXPECT_EQ(window().GetTagBoxItem(4), nullptr);  // the header of "Text"
  EXPECT_EQ(window().GetTagBoxItem(5), &styles[3]);
  EXPECT_EQ(window().GetTagBoxItem(6), nullptr);
  EXPECT_EQ(window().GetTagBoxItem(-1), nullptr);  // nothing selected
  control.selection = 3;
  EXPECT_EQ(window().GetTagBoxItem(-1), &styles[2]);
}

TEST_F(StyleList, TheBestItemScoresItsMatchingAttributesAndTheLaterOfEqualsWins) {
  styles = {Item("p", {{"class", "x"}}), Item("p"), Item("p"), Item("p", {{"id", "guid()"}}),
            Item("P")};
  Load("<p class=\"x\">a</p><p class=\"y\">b</p><p id=\"k\">c</p><p id=\"\">d</p>");
  struct Row {
    int paragraph;
    int index;
  } rows[] = {
      {0, 0},  // class="x": score 1 beats the score 0 of the plain items
      {1, 2},  // class="y": the plain items score 0, the later one wins
      {2, 3},  // guid() takes any non-empty value
      {3, 2},  // but not an empty one; names compare case-sensitively
  };
  for (const Row& r : rows)
    EXPECT_EQ(window().FindStyleItemForElement(Find("p", r.paragraph), "", FALSE), r.index)
        << r.paragraph;
  EXPECT_EQ(window().FindStyleItemForElement(Find("body"), "", TRUE), -1);
  EXPECT_TRUE(control.images.empty());
  window().FindStyleItemForElement(Find("p"), "", TRUE);
  EXPECT_TRUE(control.IsStyleMarked(0));
}

TEST_F(StyleList, AHeadingItemTogglesTheCaretsParagraph) {
  Items({Item("h1")});
  Load("<p>a|b</p>");
  Apply(1);
  EXPECT_EQ(Markup(), "<h1>a|b</h1>");
  EXPECT_TRUE(control.IsStyleMarked(1));
  Apply(1);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
}

TEST_F(StyleList, AHeadingItemFormatsEverySelectedBlockAndMarkedTakesItAway) {
  Items({Item("h1")});
  Load("<p>[a</p><ul><li>b</li></ul><p>c]</p>");
  Apply(1);
  EXPECT_EQ(Markup(), "<h1>[a</h1><ul><li><h1>b</h1></li></ul><h1>c]</h1>");
  EXPECT_TRUE(control.IsStyleMarked(1));
  Apply(1);
  EXPECT_EQ(Markup(), "<p>[a</p><ul><li><p>b</p></li></ul><p>c]</p>");
}

TEST_F(StyleList, NoneClearsTheFormattingAtTheCaret) {
  Items({Item("b")});
  Load("<h2><b>a|b</b></h2>");
  Apply(0);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  EXPECT_EQ(control.selection, -1);
}

TEST_F(StyleList, AMarkedSpanItemIsTakenAwayAndAMarkedUIsAppliedAgain) {
  Items({Item("span", {{"class", "k"}}), Item("u")});
  Load("<p><span class=\"k\">a[b]c</span></p>");
  control.images[1] = 0;
  Apply(1);
  EXPECT_EQ(Markup(), "<p>a[b]c</p>");

  Load("<p>a[b]c</p>");
  control.images.clear();
  control.images[2] = 0;
  Apply(2);
  EXPECT_EQ(Markup(), "<p>a<u>[b]</u>c</p>");
}

TEST_F(StyleList, ALinkItemWithoutAddressAsksAndItsCancelChangesNothing) {
  Items({Item("a")});
  Load("<p>a[b]c</p>");
  dialogs.ok = false;
  Apply(1);
  EXPECT_EQ(Markup(), "<p>a[b]c</p>");
  dialogs.ok = true;
  dialogs.attributes = {{"href", "http://x/"}};
  Apply(1);
  EXPECT_EQ(Markup(), "<p>a<a href=\"http://x/\">[b]</a>c</p>");
  // The host may answer for the dialog: 1 cancels.
  Load("<p>a[b]c</p>");
  control.dialogAnswer = 1;
  Apply(1);
  EXPECT_EQ(Markup(), "<p>a[b]c</p>");
}

TEST_F(StyleList, AnAbbreviationWrittenBeforeGivesItsTitleWithoutADialog) {
  Items({Item("abbr")});
  Load("<p><abbr title=\"World Wide Web\">WWW</abbr> and [WWW]</p>");
  Apply(1);  // the dialog would cancel
  EXPECT_EQ(Markup(),
            "<p><abbr title=\"World Wide Web\">WWW</abbr> and <abbr title=\"World Wide Web\">[WWW]</abbr></p>");
  Load("<p><abbr title=\"World Wide Web\">WWW</abbr> and [WW]W</p>");
  Apply(1);
  EXPECT_EQ(Markup(), "<p><abbr title=\"World Wide Web\">WWW</abbr> and [WW]W</p>");
}

TEST_F(StyleList, ADivItemWrapsTheCaretsParagraphOrEverySelectedBlock) {
  Items({Item("div", {{"class", "box"}})});
  Load("<p>a|b</p><p>c</p>");
  Apply(1);
  EXPECT_EQ(Markup(), "<div class=\"box\"><p>a|b</p></div><p>c</p>");
  Load("<p>[a</p><p>b]</p><p>c</p>");
  control.images.clear();  // the marks the refresh after a load would clear
  Apply(1);
  EXPECT_EQ(Markup(), "<div class=\"box\"><p>[a</p><p>b]</p></div><p>c</p>");
}

TEST_F(StyleList, ItemsWithNothingToWorkOnChangeNothing) {
  Items({Item("frobnicate"), Item("b"), Item("")});
  for (const char* start : {"<p>a|b</p>", "<table><tbody><tr><td>|</td></tr></tbody></table>"}) {
    Load(start);
    const std::string before = Markup();
    Apply(1);  // an unknown tag needs a selection
    Apply(2);  // no b to take away at the caret
    Apply(3);  // an item without a name
    Apply(7);  // out of range
    EXPECT_EQ(Markup(), before);
    EXPECT_TRUE(driver.CaretInTree());
  }
  // An unknown tag over a selection wraps it like any inline element.
  Load("<p>a[b]c</p>");
  Apply(1);
  EXPECT_EQ(Markup(), "<p>a<frobnicate>[b]</frobnicate>c</p>");
}

TEST_F(StyleList, ALockedSelectionRefusesItems) {
  SetModalHook([](const ModalRequest&) { return IDOK; });
  Items({Item("b")});
  Load("<p><span style=\"-qn-lock: true\">a[b]c</span></p>");
  Apply(1);
  EXPECT_EQ(Markup(), "<p><span style=\"-qn-lock: true\">a[b]c</span></p>");
  SetModalHook(nullptr);
}

TEST_F(StyleList, TheStyleListMarksTheItemsAtTheCaretAndSelectsTheInnermost) {
  styles = {Item("p"), Item("b"), Item("i")};
  Load("<p><b>a|b</b></p>");
  window().DisplayTagBox();
  EXPECT_TRUE(control.IsStyleMarked(0));
  EXPECT_TRUE(control.IsStyleMarked(1));
  EXPECT_FALSE(control.IsStyleMarked(2));
  EXPECT_EQ(control.selection, 1);
}

TEST_F(StyleList, TagListChangeFiresForAnotherCaretElementEvenOnTheSamePath) {
  Load("<p>a|b</p><p>cd</p>");
  window().DisplayTagBox();
  EXPECT_EQ(control.tagListChanges, 1);  // the first refresh after a load
  window().DisplayTagBox();
  EXPECT_EQ(control.tagListChanges, 1);
  // Another run in the same paragraph: same path, another element.
  Element* p = Find("p");
  Element* run = CreateElement("", nullptr, window().document.root, &window());
  run->text = "x";
  p->AppendChild(run);
  window().document.cursorElement = run;
  window().DisplayTagBox();
  EXPECT_EQ(control.tagListChanges, 2);
}

TEST_F(StyleList, TheButtonsFollowTheListsAndLinksAtTheCaret) {
  constexpr int kOrdered = 6, kUnordered = 7, kUndoBlockquote = 8, kHyperlink = 17;
  Load("<blockquote><ul><li>a</li><ul><li>b|c</li></ul></ul></blockquote>");
  EXPECT_EQ(window().DisplayStyleButton(nullptr), 1);
  EXPECT_TRUE(control.checked[kUnordered]);
  EXPECT_FALSE(control.checked[kOrdered]);
  EXPECT_TRUE(control.enabled[kUndoBlockquote]);
  Load("<p><a href=\"x\">a|b</a></p>");
  window().DisplayStyleButton(nullptr);
  EXPECT_TRUE(control.enabled[kHyperlink]);
  EXPECT_FALSE(control.checked[kUnordered]);
  Load("<p>a|b</p>");
  window().DisplayStyleButton(nullptr);
  EXPECT_FALSE(control.enabled[kHyperlink]);
  // A caret element that went: the caret is cleared.
  Element* gone = CreateElement("", nullptr, window().document.root, &window());
  delete gone;
  window().document.cursorElement = gone;
  EXPECT_EQ(window().DisplayStyleButton(nullptr), 0);
  EXPECT_EQ(window().document.cursorElement, nullptr);
}

TEST_F(StyleList, TheSelectionPathNamesWhatHoldsTheWholeSelectionEscaped) {
  Load("<div title=\"a&lt;b &amp; &quot;c&quot;\"><p>[a</p><p>b]</p></div>");
  CString out;
  window().GetTagList(out, element_path::kTagNames);
  EXPECT_EQ(out, "body,div");
  window().GetTagList(out, element_path::kIndexed);
  EXPECT_EQ(out, "/body[1]/div[1]");
  window().GetTagList(out, element_path::kXml);
  EXPECT_WELL_FORMED(out.str());
  EXPECT_NE(out.Find("a&lt;b &amp; &quot;c&quot;"), -1) << out.str();
  // A selection flag over nothing selected.
  Load("<p>a|b</p>");
  window().document.selectionActive = TRUE;
  window().GetTagList(out, element_path::kXml);
  EXPECT_EQ(out, "<taglist />");
  window().GetTagList(out, element_path::kXmlClassOnly);
  EXPECT_EQ(out, "<taglist />");
  for (int type : {element_path::kTagNames, element_path::kSlashes, element_path::kIndexed}) {
    window().GetTagList(out, type);
    EXPECT_EQ(out, "") << type;
  }
}

}  // namespace
