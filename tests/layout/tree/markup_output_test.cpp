// The raw element markup of a subtree under each writer flag, and the markup of a selection.
// Every markup output is checked to parse as XML.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "layout/kinds/small_kinds.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/writer_flags.h"
#include "tests/support/element_fixture.h"
#include "tests/support/well_formed.h"

namespace {

using namespace writer_flags;

// Passing the length keeps the whole buffer, where a plain char pointer would stop at a zero byte.
std::string Str(const StrBuf& text) { return std::string(text.GetBuffer(), static_cast<size_t>(text.GetLength())); }

class MarkupOutput : public ElementTest {
 protected:
  // The element's markup, checked to be XML unless it is text only.
  std::string Written(const Element* e, int flags, int level = 0) {
    // The old content must be gone afterwards. A writer that appended to the buffer would leave
    // "stale" in front and fail the comparisons.
    StrBuf out("stale");
    e->WriteMarkup(out, level, flags);
    std::string text = Str(out);
    // Text-only output is not escaped, so a run such as "a  <b>" would not parse.
    if (!(flags & kTextOnly)) EXPECT_WELL_FORMED(text);
    return text;
  }
  // The first child of the body loaded from the markup.
  Element* First(const std::string& markup) {
    Element* loaded = LoadBody(markup);
    EXPECT_TRUE(loaded) << markup;
    return loaded ? loaded->firstChild : nullptr;
  }
  std::string Selection(const Element* e, int mode = 0) {
    StrBuf out("untouched");
    // When nothing is selected the call returns false and must leave the buffer alone; showing its
    // content in the result lets a test see both.
    if (!e->GetSelectionCode(out, mode)) return "(none: " + Str(out) + ")";
    std::string text = Str(out);
    EXPECT_WELL_FORMED(text);
    return text;
  }
};

TEST_F(MarkupOutput, EachKindWritesItsGoldenMarkup) {
  // Some rows show values the output supplies by itself: an empty alt on an img, dir="rtl" on a
  // bdo without one, and a paragraph around a lone object. Character references are normalized
  // too, so &apos; comes back as a plain quote while a line feed in an attribute stays &#10;.
  struct Case {
    const char* markup;
    int flags;
    const char* expected;
  } cases[] = {
      // An empty paragraph keeps a hard space so that it survives the next load.
      {"<p></p>", 0, "<p>&#160;</p>"},
      {"<p>   </p>", 0, "<p>&#160;</p>"},
      {"<p><br/></p>", 0, "<p><br /></p>"},
      {"<hr class=\"x\"/>", 0, "<hr class=\"x\" />"},
      {"<p><img src=\"a.png\"/><img alt=\"x\" src=\"b\"/></p>", 0,
       "<p><img src=\"a.png\" alt=\"\" /><img alt=\"x\" src=\"b\" /></p>"},
      {"<p><bdo>x</bdo><bdo dir=\"ltr\">y</bdo></p>", 0,
       "<p><bdo dir=\"rtl\">x</bdo><bdo dir=\"ltr\">y</bdo></p>"},
      {"<p title='a&amp;b&lt;c&gt;&quot;d&apos;&#10;e'>a&lt;b &amp; \"c\"</p>", 0,
       "<p title=\"a&amp;b&lt;c&gt;&quot;d'&#10;e\">a&lt;b &amp; &quot;c&quot;</p>"},
      {"<p>caf\xC3\xA9</p>", 0, "<p>caf\xC3\xA9</p>"},
      // Merging: alike inline neighbours become one; a class, a comment or a line break never.
      {"<p><b>x</b><b>y</b><b class=\"c\">z</b></p>", kMerge, "<p><b>xy</b><b class=\"c\">z</b></p>"},
      {"<p><b>x</b><b>y</b></p>", 0, "<p><b>x</b><b>y</b></p>"},
      // Tags the factory does not know share one code: only the same name merges.
      {"<p><del>x</del><ins>y</ins><ins>z</ins><del>w</del></p>", kMerge,
       "<p><del>x</del><ins>yz</ins><del>w</del></p>"},
      {"<p>a<!--one--><!--two--><br/><br/></p>", kMerge,
       "<p>a<!-- one --><!-- two --><br /><br /></p>"},
      {"<p>a<b>b</b></p>", kTagsOnly, "<p></p>"},
      {"<div><p>a</p>b<b>c</b></div>", kTextOnly, "abc"},
      {"<p><!--c--></p>", 0, "<p><!-- c --></p>"},
      // Scripts keep their code: the load's "//" mark goes again, a URL stays.
      {"<script>// a\nvar a = 1;</script>", 0, "<script>// a\nvar a = 1;</script>"},
      {"<script>x('http://h/')</script>", 0, "<script>x('http://h/')</script>"},
      {"<object data=\"m\"><param name=\"p\" value=\"1\"/></object>", 0,
       "<p><object data=\"m\"><param name=\"p\" value=\"1\"/></object></p>"},
  };
  for (const Case& c : cases) {
    const Element* e = First(c.markup);
    ASSERT_TRUE(e);
    EXPECT_EQ(Written(e, c.flags), c.expected) << c.markup;
  }
}

TEST_F(MarkupOutput, ControlCharactersInAttributeValuesAreWrittenAsReplacementCharacters) {
  Element* p = First("<p>x</p>");
  ASSERT_TRUE(p);
  // XML 1.0 forbids the characters 0x02 and 0x1F even as references, so each becomes U+FFFD, the
  // bytes EF BF BD. A tab is allowed and is written as &#9; so that attribute normalization does
  // not turn it into a space; 0x7F is allowed as it is.
  p->SetAttribute("title", "t\x02u\x1F\tv\x7F");
  EXPECT_EQ(Written(p, 0), "<p title=\"t\xEF\xBF\xBDu\xEF\xBF\xBD&#9;v\x7F\">x</p>");
}

TEST_F(MarkupOutput, IndentingPutsTabsPerLevelAndCrLfLineEnds) {
  // The loose inline content after the first paragraph has been wrapped in a paragraph of its own,
  // which is why two p elements are written. Level 1 puts one tab before the div and one more for
  // each step down.
  const Element* div = First("<div><p>a</p>b<b>c</b>d</div>");
  EXPECT_EQ(Written(div, kIndent, 1),
            "\t<div>\r\n"
            "\t\t<p>\r\n\t\t\ta\r\n\t\t</p>\r\n"
            "\t\t<p>\r\n\t\t\tb\r\n\t\t\t<b>\r\n\t\t\t\tc\r\n\t\t\t</b>\r\n\t\t\td\r\n\t\t</p>\r\n"
            "\t</div>\r\n");
  // Consecutive runs: only the first is indented.
  Element* p = Make("p");
  p->AppendChild(MakeText("a"));
  p->AppendChild(MakeText("b"));
  EXPECT_EQ(Written(p, kIndent), "<p>\r\n\tab\r\n</p>\r\n");
  delete p;
  Element* comment = First("<!--note-->");
  // Level 2 gives two tabs, and the comment has a line break of its own before it as well as
  // after.
  EXPECT_EQ(Written(comment, kIndent, 2), "\r\n\t\t<!-- note -->\r\n");
  Element* script = First("<script>run()</script>");
  EXPECT_EQ(Written(script, kIndent, 1), "\t<script>\r\n\t\trun()\r\n\t</script>\r\n");
}

TEST_F(MarkupOutput, TextRunsEscapeAndMayKeepRunsOfSpacesAsHardSpaces) {
  Element* run = MakeText("a  <b>");
  EXPECT_EQ(Written(run, 0), "a  &lt;b&gt;");
  control.Options = Text::kOptionHardSpaces;
  // The first of two spaces stays an ordinary one and the second becomes &#160;, so the line can
  // still break there. The text-only form below ignores the option and writes both spaces plainly.
  EXPECT_EQ(Written(run, 0), "a &#160;&lt;b&gt;");
  EXPECT_EQ(Written(run, kIndent, 2), "\t\ta &#160;&lt;b&gt;");
  EXPECT_EQ(Written(run, kTextOnly), "a  <b>");
  // Only the selected characters, widened to whole characters.
  run->text = "x\xC3\xA9y";
  run->selected = TRUE;
  // The two-byte character fills bytes 1 and 2, and the end is exclusive, so 1 to 2 covers half of
  // it. The output widens the end to 3 and never cuts a character apart.
  run->selectionStart = 1;
  run->selectionEnd = 2;  // inside the character: the whole of it
  EXPECT_EQ(Written(run, kTextOnly | kSelectedTextOnly), "\xC3\xA9");
  run->selected = FALSE;
  EXPECT_EQ(Written(run, kTextOnly | kSelectedTextOnly), "");
  run->text = "";
  // An empty run writes nothing at all, not even its tabs or the debug form's text tag.
  EXPECT_EQ(Written(run, kIndent | kDebug), "");
  delete run;
}

TEST_F(MarkupOutput, TheDebugFormWritesLayoutValuesAsAttributes) {
  Element* p = First("<p>ab</p>");
  p->position = POINT{3, 4};
  p->box = RECT{0, 0, 50, 20};
  p->contentArea = RECT{1, 2, 3, 4};
  p->specifiedBox = RECT{5, 6, 7, 8};
  p->containingArea = RECT{0, 0, 100, 40};
  // Appears in the output as eight hex digits, inlineid="000000AB".
  p->SetWrapGroup(0xAB);
  p->selected = TRUE;
  Element* run = p->firstChild;
  run->selected = TRUE;
  run->selectionStart = 0;
  run->selectionEnd = 2;
  std::string written = Written(p, kDebug);
  // Element IDs vary, so they are replaced with # before comparing. The pattern is case sensitive
  // and therefore leaves the lower-case inlineid alone.
  written = std::regex_replace(written, std::regex("ID=\"[0-9A-F]{8}\""), "ID=\"#\"");
  EXPECT_EQ(written,
            "<p inlineid=\"000000AB\" Selected=\"TRUE\" offset=\"3:4\" area=\"50:20\" ID=\"#\" "
            "Inline=\"0\" LnMark=\"00000000\" max=\"1,2,3,4\" min=\"5,6,7,8\" containermax=\"100-40\" "
            "box=\"0\" resizing=\"0\"><text Selected=\"0:2\" ID=\"#\">ab</text></p>");
}

TEST_F(MarkupOutput, ARightToLeftRowIsWrittenInDocumentOrder) {
  Element* table = First("<table><tr><td>1</td><td>2</td></tr></table>");
  // The loop goes down through first children until it meets the tr, so it works whether or not
  // the load puts a section between table and row.
  Element* row = table->firstChild;
  while (row && row->tagCode != tag_code::kTr) row = row->firstChild;
  ASSERT_TRUE(row);
  // As the load leaves a right-to-left row: its cells in visual order.
  Element* second = row->lastChild;
  // The cell must leave the list before it is linked again. Afterwards the list holds 2 and then
  // 1, and with rtl set the writer goes through it backwards to give 1 and then 2.
  row->UnlinkChild(second);
  row->LinkFirst(second);
  row->MutableStyle().rtl = 1;
  EXPECT_EQ(Written(row, 0), "<tr><td>1</td><td>2</td></tr>");
  // With both cells selected, the selection output has to undo the visual order in the same way.
  row->firstChild->selected = TRUE;
  row->lastChild->selected = TRUE;
  EXPECT_EQ(Selection(row), "<tr><td>1</td><td>2</td></tr>");
}

TEST_F(MarkupOutput, CommentsStayCommentsAndSubdocumentsTheirEmptyTag) {
  Element* comment = Make("_comment_");
  // XML allows neither "--" inside a comment nor a "-" right before its end. A space splits the
  // pair, so "a--b-" becomes "a- -b-", and the space ahead of the closing mark deals with the last
  // hyphen.
  comment->text = "a--b-";
  EXPECT_EQ(Written(comment, 0), "<!-- a- -b- -->");
  delete comment;

  Element* custom = First("<mydoc src=\"s\"><p>loaded</p></mydoc>");
  ASSERT_EQ(custom->tagCode, tag_code::kCustom);
  // The children now count as loaded content that is not part of this document. They are left out
  // by default, and with kSubdocumentContent they are written without the mydoc tag around them.
  custom->contentOnly = TRUE;
  EXPECT_EQ(Written(custom, 0), "<mydoc src=\"s\" />");
  EXPECT_EQ(Written(custom, kSubdocumentContent), "<p>loaded</p>");
}

TEST_F(MarkupOutput, ASelectedDivIsMarked) {
  Element* div = First("<div>a</div>");
  div->selected = TRUE;
  EXPECT_EQ(Written(div, kMarkSelectedDiv), "<div divselected=\"yes\">a</div>");
  // Mode 2 adds the mark to the selection, while mode 0 leaves it out although the div is selected
  // just the same.
  EXPECT_EQ(Selection(div, 2), "<div divselected=\"yes\">a</div>");
  EXPECT_EQ(Selection(div, 0), "<div>a</div>");
}

TEST_F(MarkupOutput, TheSelectionComesInItsAncestorsTags) {
  Element* body = LoadBody("<p>x<b>one two</b></p><p>y</p>");
  EXPECT_EQ(Selection(body), "(none: untouched)");
  Element* run = body->firstChild->lastChild->firstChild;
  run->selected = TRUE;
  // In "one two" the offsets 4 to 7 cover "two", with the end exclusive.
  run->selectionStart = 4;
  run->selectionEnd = 7;
  EXPECT_EQ(Selection(body->firstChild), "<p><b>two</b></p>");
  // Ancestor tags reach up only as far as the element that was asked, so the run alone gives bare
  // text.
  EXPECT_EQ(Selection(run), "two");
  // The declarations go on the body tag, so they show when the body is the element asked.
  control.Namespaces = "xmlns:q=\"urn:q\"";
  EXPECT_EQ(Selection(body), "<body xmlns:q=\"urn:q\"><p><b>two</b></p></body>");
  // A selected element comes whole; escaped text stays escaped.
  run->selected = FALSE;
  // The paragraph is selected but its run is not; the selection of an element takes in everything
  // below it.
  body->lastChild->selected = TRUE;
  body->lastChild->firstChild->text = "<y>";
  EXPECT_EQ(Selection(body), "<body xmlns:q=\"urn:q\"><p>&lt;y&gt;</p></body>");
}

}  // namespace
