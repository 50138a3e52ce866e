/*
 * Checks what loading markup does to a document: the tree it builds, the head, style and direction
 * it keeps, and what stays when a load fails. The document tests feed text through Load and
 * compare a printed form of the tree, in which body[p["x"]] is a body holding a paragraph with one
 * text run. Several loads often run in a row on the same document, so an expectation may rest on
 * what the load before it left. Path lookup, rule copying, the undo stack and the clearing of
 * formatting are tested at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"
#include "tests/support/element_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

// Joins the selectors in list order with a bar, so order and repeats both show. A null sheet gives
// an empty string, the same as a sheet without rules.
std::string Selectors(const StyleSheet* sheet) {
  std::string out;
  for (StyleRule* rule = sheet ? sheet->Head() : nullptr; rule; rule = rule->next)
    out += (out.empty() ? "" : "|") + rule->selectorText;
  return out;
}

class DocumentLoadTest : public ElementTest {
 protected:
  // A reference to the document of the fixture's window, so loads and direct changes to its fields
  // act on the same object.
  DOCUMENT& doc = window.document;
  BOOL Load(const char* text) { return doc.LoadDocument(text); }
  std::string Body() { return doc.root ? Tree(doc.root) : "<none>"; }
};

// Even empty text yields a paragraph with an empty run. In the expected strings the UTF-8 bytes of
// the hard space are followed by a separate literal, because a b right after the hex escape would
// be read as another hex digit.
TEST_F(DocumentLoadTest, TextWithoutABodyIsWrapped) {
  struct Case {
    const char* text;
    BOOL result;
    const char* body;
  } cases[] = {
      {"", TRUE, "body[p[\"\"]]"},
      {"<p>x</p>", TRUE, "body[p[\"x\"]]"},
      {"text <b>bold</b>", TRUE, "body[p[\"text \" b[\"bold\"] \"\"]]"},
      {"<html><body><p>a&nbsp;b</p></body></html>", TRUE, "body[p[\"a\xC2\xA0" "b\"]]"},
      {"<html><body></body></html>", TRUE, "body[p[\"\"]]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.text), c.result) << c.text;
    EXPECT_EQ(Body(), c.body) << c.text;
  }
  // The flag describes the latest load only: the last case of the table had a body tag, and the
  // fragment loaded next clears it.
  EXPECT_TRUE(doc.hadBodyTag);
  Load("<p>x</p>");
  EXPECT_FALSE(doc.hadBodyTag);
  EXPECT_EQ(doc.root->margins.left, 10);
  EXPECT_EQ(doc.root->margins.top, 15);
  EXPECT_EQ(doc.root->margins.right, 10);
  EXPECT_EQ(doc.root->margins.bottom, 16);
}

// Pages pasted together hold several bodies: the first takes the content of the later ones.
TEST_F(DocumentLoadTest, TheContentOfEveryBodyIsKept) {
  // The x between two bodies belongs to neither and is dropped, and the empty body adds nothing.
  // The upper case BODY counts as a body too, and its bare text gets a paragraph of its own.
  EXPECT_TRUE(Load("<html><body><p>a</p></body><body><p>b</p></body>x<body></body>"
                   "<BODY>c</BODY></html>"));
  EXPECT_EQ(Body(), "body[p[\"a\"] p[\"b\"] p[\"c\"]]");
}

TEST_F(DocumentLoadTest, AFailedLoadKeepsThePageItWouldHaveReplaced) {
  ASSERT_TRUE(Load("<html title=\"t\"><head><title>T</title></head><body><p>x</p></body></html>"));
  // The pointer is kept as well as the printed tree, so a page rebuilt with equal content would
  // not pass.
  Element* kept = doc.root;
  // The head is copied because the buffer belongs to the document and a load may change it.
  const CString head = doc.headMarkup.GetBuffer(), start = doc.htmlStartTag;
  // A body outside any html element, a paragraph left open, and a body that occurs only in a
  // comment.
  for (const char* bad : {"<body><p>y</p></body>", "<html><body><p>y</body></html>",
                          "<html><p>no body</p></html><!--<body></body>-->"}) {
    EXPECT_FALSE(Load(bad)) << bad;
    EXPECT_EQ(doc.root, kept) << bad;
    EXPECT_EQ(Body(), "body[p[\"x\"]]") << bad;
    EXPECT_EQ(CString(doc.headMarkup.GetBuffer()), head) << bad;
    EXPECT_EQ(doc.htmlStartTag, start) << bad;
  }
}

TEST_F(DocumentLoadTest, AFailedLoadRestoresTheDirectionCaretAndViewOfThePage) {
  ASSERT_TRUE(Load("<html dir=\"rtl\"><body><p>x</p></body></html>"));
  ASSERT_TRUE(doc.rtlPage);
  Element* caret = doc.root->firstChild->firstChild;
  // Caret, view and selection get values that a successful load would reset, so finding them
  // unchanged shows that the failed load put them back.
  doc.cursorElement = doc.hoverElement = caret;
  doc.scrollPos = POINT{0, 4};
  doc.selectionActive = TRUE;
  // The second text asks for left to right, so rtlPage staying TRUE shows that a direction read
  // before the failure does not stick.
  for (const char* bad : {"<html><body><p>y</body></html>", "<html dir=\"ltr\"><p>no body</p></html><!--<body></body>-->",
                          "<p>not <b>closed</p>"}) {
    EXPECT_FALSE(Load(bad)) << bad;
    EXPECT_FALSE(doc.loadError.IsEmpty()) << bad;
    EXPECT_TRUE(doc.rtlPage) << bad;
    EXPECT_TRUE(doc.hadBodyTag) << bad;
    EXPECT_EQ(doc.cursorElement, caret) << bad;
    EXPECT_EQ(doc.hoverElement, caret) << bad;
    EXPECT_EQ(doc.scrollPos.y, 4) << bad;
    EXPECT_TRUE(doc.selectionActive) << bad;
  }
  // The next restyle keeps the kept page right to left.
  doc.root->StyleChanged(1);
  EXPECT_TRUE(doc.root->firstChild->Style().rtl);
  EXPECT_TRUE(Load("<p>y</p>"));
  // A load that succeeds clears the error text of the failed ones before it.
  EXPECT_EQ(doc.loadError, "");
}

TEST_F(DocumentLoadTest, AFirstLoadThatFailsLeavesAnEmptyBodyWithItsRun) {
  EXPECT_FALSE(Load("<html><body><p>x</body></html>"));
  // With no earlier page to keep, a failed load falls back to a blank page, so the caret still has
  // a run to stand in.
  EXPECT_EQ(Body(), "body[p[\"\"]]");

  CXHTML other;
  other.control = &control;
  control.Namespaces = "xmlns:=";  // the fallback page does not parse either
  EXPECT_FALSE(other.document.LoadDocument("<p>x"));
  ASSERT_NE(other.document.root, nullptr);
  // When the fallback fails as well, the root is a bare body holding one empty run, without a
  // paragraph. Code after a load can still count on a root.
  EXPECT_EQ(Tree(other.document.root), "body[\"\"]");
}

TEST_F(DocumentLoadTest, TheHtmlAndHeadStartTagsAreKeptEscaped) {
  ASSERT_TRUE(Load("<html lang=\"a&amp;b&lt;&quot;\"><head profile=\"p&amp;\"/>"
                   "<body><p>x</p></body></html>"));
  // The values are escaped again when the tag is stored, so it can be written back into markup as
  // it stands. The self-closed head becomes a start tag, and headMarkup gets the matching end tag.
  EXPECT_EQ(doc.htmlStartTag, "<html lang=\"a&amp;b&lt;&quot;\">");
  EXPECT_EQ(doc.headStartTag, "<head profile=\"p&amp;\">");
  EXPECT_STREQ(doc.headMarkup.GetBuffer(), "<head profile=\"p&amp;\"></head>");
}

TEST_F(DocumentLoadTest, TheFirstDirAttributeDecidesTheDirection) {
  ASSERT_TRUE(Load("<html dir=\"RTL\"><body><p>x</p></body></html>"));
  EXPECT_TRUE(doc.rtlPage);
  EXPECT_TRUE(doc.root->firstChild->Style().rtl);
  // XML names are case-sensitive, so DIR and dir are two attributes and the text still parses. The
  // first one wins, and its value is read in any case, as the RTL above shows.
  ASSERT_TRUE(Load("<html DIR=\"ltr\" dir=\"rtl\"><body><p>x</p></body></html>"));
  EXPECT_FALSE(doc.rtlPage);
  EXPECT_FALSE(doc.root->firstChild->Style().rtl);
}

TEST_F(DocumentLoadTest, ThePagesFirstStyleComesAfterTheMasterRules) {
  doc.masterRules = new StyleSheet;
  ParseStyleSheetText(*doc.masterRules, "h1 { color: blue } p { color: green }");
  const char* page =
      "<html><head><title>T</title><style>p{color:red}</style><style>b{}</style></head>"
      "<body><p>x</p></body></html>";
  ASSERT_TRUE(Load(page));
  // The page's p rule stands after the master p rule and so wins over green. The colour is a
  // COLORREF with red in the low byte, hence 0x0000FF.
  EXPECT_EQ(Selectors(doc.activeRules), "h1|p|p");
  EXPECT_EQ(doc.root->firstChild->Style().color, 0x0000FF);
  // Only the first style element is taken out of the head and turned into rules. The second stays
  // in the head markup, and its b rule is not among the active ones.
  EXPECT_EQ(doc.styleMarkup, "<style>p{color:red}</style>");
  EXPECT_STREQ(doc.headMarkup.GetBuffer(),
               "<head><title>T</title><style>b{}</style></head>");

  // With this flag the page's own style replaces the master rules instead of following them. A
  // page without a style still gets the master rules.
  doc.usingDefaultCSS = TRUE;
  ASSERT_TRUE(Load(page));
  EXPECT_EQ(Selectors(doc.activeRules), "p");
  ASSERT_TRUE(Load("<p>x</p>"));
  EXPECT_EQ(Selectors(doc.activeRules), "h1|p");
}

TEST_F(DocumentLoadTest, TheHeadGivesTheBaseAndAnEmptyHeadIsOpened) {
  control.Base = "http://control/";
  doc.baseURL = control.Base;
  ASSERT_TRUE(Load("<html><head/><body><p>x</p></body></html>"));
  EXPECT_STREQ(doc.headMarkup.GetBuffer(), "<head></head>");
  // Without a base element the document's own base is used. The one in the next page takes its
  // place, with the spaces around the address trimmed.
  EXPECT_EQ(*doc.root->Extra().baseURL, "http://control/");
  ASSERT_TRUE(Load("<html><head><base href=\" http://h/ \"/></head><body><p>x</p></body></html>"));
  EXPECT_EQ(*doc.root->Extra().baseURL, "http://h/");
}

TEST_F(DocumentLoadTest, MarkupIsReadAsUtf8AndSafely) {
  ScratchFolder folder;
  // A real file with a marker word, so that content pulled in through the entity would show up in
  // the tree.
  std::string secret = folder.Write("secret.txt", "SECRET");
  // A declared encoding does not change how the text is read.
  ASSERT_TRUE(Load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                   "<html><body><p>\xC3\xA9</p></body></html>"));
  EXPECT_EQ(Body(), "body[p[\"\xC3\xA9\"]]");
  // Internal entities give their text; external ones are refused, and nothing is read.
  ASSERT_TRUE(Load("<!DOCTYPE html [<!ENTITY w \"word\">]><html><body><p>&w;</p></body></html>"));
  EXPECT_EQ(Body(), "body[p[\"word\"]]");
  std::string external = "<!DOCTYPE html [<!ENTITY s SYSTEM \"file://" + secret +
                         "\">]><html><body><p>&s;</p></body></html>";
  // The external entity makes the whole load fail; it is not just left blank.
  EXPECT_FALSE(Load(external.c_str()));
  EXPECT_EQ(Body().find("SECRET"), std::string::npos);
}

TEST_F(DocumentLoadTest, HeadElementsStandingInTheHtmlElementAreKeptInTheHead) {
  // No head is written here, so one is made, and the stray elements go into it in their order.
  ASSERT_TRUE(Load("<html><title>T</title><meta name=\"k\" content=\"v\"/><body><p>x</p></body></html>"));
  EXPECT_STREQ(doc.headMarkup.GetBuffer(), "<head><title>T</title><meta name=\"k\" content=\"v\"/></head>");
  EXPECT_EQ(doc.headStartTag, "<head>");
  // Beside a head, they join it; a style among them gives the page its rules.
  ASSERT_TRUE(Load("<html><head><title>T</title></head><style>p{color:red}</style><body><p>x</p></body></html>"));
  // The style is missing here because it was moved to styleMarkup, just like a style inside the
  // head.
  EXPECT_STREQ(doc.headMarkup.GetBuffer(), "<head><title>T</title></head>");
  EXPECT_EQ(doc.styleMarkup, "<style>p{color:red}</style>");
  EXPECT_EQ(doc.root->firstChild->Style().color, 0x0000FF);
}

TEST_F(DocumentLoadTest, HardSpacesAreReadInMarkupOnlyAndStyleInAnyCase) {
  ASSERT_TRUE(Load("<html><body><script>//<![CDATA[\nvar s = '&nbsp;';\n//]]></script>"
                   "<!-- a&nbsp;b --><p STYLE=\"color: red\">a&nbsp;b</p></body></html>"));
  const Element* script = doc.root->FindChildOfKind(tag_code::kScript);
  ASSERT_NE(script, nullptr);
  // Script text must keep the entity as written, since replacing it would change the string in the
  // script. The comment keeps it as well, though its leading space is gone.
  EXPECT_NE(std::string(script->text.GetBuffer()).find("var s = '&nbsp;';"), std::string::npos) << script->text.GetBuffer();
  const Element* comment = doc.root->FindChildOfKind(tag_code::kComment);
  ASSERT_NE(comment, nullptr);
  EXPECT_STREQ(comment->text.GetBuffer(), "a&nbsp;b ");
  const Element* p = doc.root->FindChildOfKind(tag_code::kP);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Tree(p), "p[\"a\xC2\xA0" "b\"]");
  // The upper case STYLE attribute has to take effect on loading and again when the style is
  // worked out anew.
  EXPECT_EQ(p->Style().color, 0x0000FF);
  // Restyled, it keeps the colour.
  doc.root->StyleChanged(1);
  EXPECT_EQ(p->Style().color, 0x0000FF);
}

TEST_F(DocumentLoadTest, ABomIsNoContentAndANulRefusesTheText) {
  // The three bytes of the UTF-8 byte order mark would otherwise become text in front of the
  // paragraph.
  ASSERT_TRUE(Load("\xEF\xBB\xBF<p>x</p>"));
  EXPECT_EQ(Body(), "body[p[\"x\"]]");
  // The length is given because a plain C string would end at the NUL. 27 is the full size of the
  // literal: 13 characters, the NUL, 12 characters and the closing NUL.
  EXPECT_FALSE(doc.LoadDocument(CString(std::string("<p>before</p>\0<p>after</p>", 27))));
  EXPECT_NE(doc.loadError.str().find("NUL character"), std::string::npos) << doc.loadError.str();
  EXPECT_EQ(Body(), "body[p[\"x\"]]");
}

TEST_F(DocumentLoadTest, DocumentsNestUpTo4096LevelsDeep) {
  // Builds exactly the given number of nested elements: html and body are two, and the loop adds
  // levels - 2 more. For 4 it adds a blockquote at 2 and a div at 3. The second loop runs
  // backwards, so the end tags match.
  auto nested = [](int levels) {
    std::string text = "<html><body>";
    for (int i = 2; i < levels; ++i) text += i % 2 ? "<div>" : "<blockquote>";
    text += "x";
    for (int i = levels - 1; i >= 2; --i) text += i % 2 ? "</div>" : "</blockquote>";
    return text + "</body></html>";
  };
  for (int levels : {300, 4096}) {
    CString text(nested(levels));
    ASSERT_TRUE(doc.CleanUpMarkup(text, 0)) << levels;
    ASSERT_TRUE(doc.LoadDocument(text)) << levels << doc.loadError.str();
    CString out;
    window.GetDocumentMarkup(out, writer_flags::kSnapshot);
    // The comparison is with the text as CleanUpMarkup left it, so loading and writing a snapshot
    // must return the same characters even at the greatest depth.
    EXPECT_EQ(out, text) << levels;
  }
  CString tooDeep(nested(4097));
  // One level more is refused by both entry points with the same message, so the limit does not
  // depend on which of them sees the text first.
  EXPECT_FALSE(doc.CleanUpMarkup(tooDeep, 0));
  EXPECT_EQ(doc.loadError, "The elements of the document nest more than 4096 levels deep.");
  EXPECT_FALSE(doc.LoadDocument(tooDeep));
  EXPECT_EQ(doc.loadError, "The elements of the document nest more than 4096 levels deep.");
}

TEST_F(DocumentLoadTest, LoadingEmptiesTheImageCacheAndResetsTheView) {
  ASSERT_TRUE(Load("<p>x</p>"));
  doc.imageCache.Get("missing.png", nullptr, nullptr);
  ImageCache& cache = doc.imageCache;
  EXPECT_EQ(cache.Find("missing.png"), nullptr);
  doc.scrollPos = POINT{5, 7};
  doc.lastDragPoint = POINT{3, 3};
  doc.selectionActive = TRUE;
  // These pointers lead into the tree that the next load replaces. If they were not cleared they
  // would point to elements of the old page.
  doc.dragElement = doc.resizeElement = doc.cellSelectionTable = doc.root->firstChild;
  ASSERT_TRUE(Load("<p>y</p>"));
  EXPECT_EQ(doc.dragElement, nullptr);
  EXPECT_EQ(doc.resizeElement, nullptr);
  EXPECT_EQ(doc.cellSelectionTable, nullptr);
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(doc.scrollPos.x, 0);
  EXPECT_EQ(doc.scrollPos.y, 0);
  // The drag point goes back to -1 and not to 0, unlike the scroll position.
  EXPECT_EQ(doc.lastDragPoint.x, -1);
  EXPECT_FALSE(doc.selectionActive);
  EXPECT_EQ(doc.cursorElement, nullptr);
}

TEST_F(DocumentLoadTest, GetElementByPath) {
  ASSERT_TRUE(Load("<p>1</p><div>d</div><p>2</p>"));
  Element* second = doc.root->lastChild;
  const std::string longName(100, 'x');
  // Positions count from 1 among siblings of the same name, so p[2] skips the div. A step without
  // a position, or one past the last match, gives null. Position 0, a name of 100 characters and
  // an empty last step all end at the element reached so far, here the body.
  struct Case {
    std::string path;
    Element* expected;
  } cases[] = {
      {"/body[1]", doc.root},
      {"/body[1]/p[2]", second},
      {"/body", nullptr},
      {"/div[1]", nullptr},
      {"/body[1]/p[0]", doc.root},
      {"/body[1]/p[9]", nullptr},
      {"/body[1]/" + longName + "[1]", doc.root},
      {"/body[1]/div[1]/p[1]", nullptr},
      {"/body[1]/", doc.root},
  };
  for (const Case& c : cases) EXPECT_EQ(doc.GetElementByPath(c.path.c_str()), c.expected) << c.path;
  EXPECT_EQ(doc.GetElementByPath(nullptr), nullptr);
}

TEST_F(DocumentLoadTest, CopyStylesPrependsInTheSourceOrder) {
  StyleSheet source;
  ParseStyleSheetText(source, "a { color: red } b { color: blue }");
  doc.activeRules = new StyleSheet;
  ParseStyleSheetText(*doc.activeRules, "p { color: green }");
  doc.CopyStyles(&source, doc.activeRules, TRUE);
  // The rules go in front of the existing ones but keep their own order: a, b and then p, not b,
  // a, p. The source still has its rules afterwards, so they are copied and not moved.
  EXPECT_EQ(Selectors(doc.activeRules), "a|b|p");
  EXPECT_EQ(Selectors(&source), "a|b");
  doc.CopyStyles(&source, doc.activeRules, FALSE);
  // With FALSE the old content is dropped first; otherwise a and b would stand there twice.
  EXPECT_EQ(Selectors(doc.activeRules), "a|b");
  doc.CopyStyles(nullptr, doc.editorRules, TRUE);
  // A null source leaves a null target as it is and makes no empty sheet.
  EXPECT_EQ(doc.editorRules, nullptr);

  doc.masterRules = new StyleSheet;
  doc.editorRules = new StyleSheet;
  // Frees all three sheets in one call and clears the pointers, so nothing is left pointing to a
  // freed sheet.
  doc.FreeStyleClass(0);
  EXPECT_EQ(doc.activeRules, nullptr);
  EXPECT_EQ(doc.masterRules, nullptr);
  EXPECT_EQ(doc.editorRules, nullptr);
}

TEST(UndoStack, HoldsAtMostFortyNineSnapshotsAndDropsTheOldest) {
  UndoStack stack;
  for (int i = 0; i < 60; ++i) stack.Push({CString(std::to_string(i)), POINT{-3, i}, POINT{i, -1}});
  EXPECT_EQ(stack.GetCount(), UndoStack::kMaxSnapshots);
  // 60 snapshots are pushed and 49 fit, so numbers 0 to 10 fall out and 11 is the oldest left.
  EXPECT_EQ(stack.Oldest().markup, "11");
  // The last push had a caret x of -3 and a scroll y of -1. Negative coordinates are stored as 0.
  EXPECT_EQ(stack.Newest().caret.x, 0);
  EXPECT_EQ(stack.Newest().scroll.y, 0);
  UndoSnapshot newest;
  ASSERT_TRUE(stack.PopNewest(newest));
  EXPECT_EQ(newest.markup, "59");
  stack.Clear();
  // Popping an empty stack reports FALSE.
  EXPECT_FALSE(stack.PopNewest(newest));
}

class ClearFormattingTest : public DocumentLoadTest {
 protected:
  // Clears the formatting above the first text run holding the word.
  std::string Clear(const char* markup, const char* word) {
    // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_TRUE(Load(markup));
    Element* run = nullptr;
    for (Element* e = doc.root; e && !run; e = NextInSubtree(e, doc.root)) {
      if (e->tagCode == tag_code::kText && e->text.Equals(word)) run = e;
    }
    doc.RemoveUnexpectTag(run);
    return Body();
  }
};

TEST_F(ClearFormattingTest, FormattingGoesAndStructureStays) {
  // The empty runs are the caret places the load gave the b and the i.
  EXPECT_EQ(Clear("<p style=\"color: red\" class=\"k\"><b><i>t</i></b></p>", "t"),
            "body[p[\"\" \"\" \"t\" \"\"]]");
  CString value;
  // The attributes themselves must go, not just their effect, or the next restyle would bring the
  // red back.
  EXPECT_FALSE(doc.root->firstChild->GetAttribute("style", value));
  EXPECT_FALSE(doc.root->firstChild->GetAttribute("class", value));
  EXPECT_EQ(doc.root->firstChild->Style().color, 0);

  // A heading counts as formatting of a block: it turns into a p and keeps its text.
  EXPECT_EQ(Clear("<h2>t</h2>", "t"), "body[p[\"t\"]]");
  // A block holding blocks is unwrapped: it does not become a p holding paragraphs.
  EXPECT_EQ(Clear("<blockquote><p><b>t</b></p></blockquote>", "t"), "body[p[\"\" \"t\" \"\"]]");
  // The span carries the lock and therefore stays, while the b inside it is removed.
  EXPECT_EQ(Clear("<p><span style=\"-qn-lock: true\"><b>t</b></span></p>", "t"),
            "body[p[\"\" span[\"\" \"t\"] \"\"]]");
}

TEST_F(ClearFormattingTest, ADivIsFormattingWhenTheOptionsSaySo) {
  control.Options = 0x800;
  // With this option a div holding only text turns into a p. A div holding paragraphs is
  // unwrapped, and both paragraphs remain although only the run "t" was passed in.
  EXPECT_EQ(Clear("<div>t</div>", "t"), "body[p[\"t\"]]");
  EXPECT_EQ(Clear("<div><p>t</p><p>u</p></div>", "t"), "body[p[\"t\"] p[\"u\"]]");
}

}  // namespace
