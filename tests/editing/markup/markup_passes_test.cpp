/*
 * Pins the markup clean-up passes by pairs of input and expected output. For a table row the input
 * is parsed inside a body, one pass changes that tree in place, and the body's content is written
 * compactly, compared and parsed again as XML. Each row gets a fresh tree, so rows do not affect
 * one another. The last two tests run whole pass sequences instead: the output sequence must
 * repeat its own text, and the input sequence must follow its flags and options.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/markup/markup_node.h"
#include "editing/markup/markup_pass_order.h"
#include "platform/xml/xml_document.h"
#include "tests/editing/markup/markup_harness.h"

namespace {

using Pass = std::function<void(MarkupNode&)>;

// One table can mix passes because each row carries its own callable. The expected text must match
// the writer exactly: attributes in name order, a blank inside each end of a comment, and
// childless elements closed with a blank before the slash.
struct Row {
  const char* name;
  Pass pass;
  const char* in;
  const char* out;
};

std::string Run(const Pass& pass, const char* markup) {
  auto root = ParseBody(markup);
  // The pass gets the body node itself, so top-level input is handled as children of a body and
  // not as a document of its own.
  pass(*root);
  return Content(*root);
}

void Check(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    std::string written = Run(r.pass, r.in);
    // A mismatch is reported and the loop goes on, so one run shows all failing rows of a table.
    EXPECT_EQ(written, r.out) << r.name << ": " << r.in;
    XmlDocument doc = XmlDocument::Create();
    // The body wrapper is needed because a result may be bare text or several siblings, such as
    // x<p>a</p>, and XML allows a single root element.
    EXPECT_TRUE(doc.loadXML("<body>" + written + "</body>")) << r.name << ": " << written;
  }
}

const Pass kMerge = [](MarkupNode& n) { n.MergeAdjacentSiblings(); };
const Pass kEmptyInline = [](MarkupNode& n) { n.RemoveEmptyInline(1); };
// With 0 only anchors without an address are unwrapped; with 1 a bare span goes too, so
// <span>z</span> becomes z.
const Pass kBareAnchors0 = [](MarkupNode& n) { n.UnwrapBareAnchors(0); };
const Pass kBareAnchors1 = [](MarkupNode& n) { n.UnwrapBareAnchors(1); };
const Pass kSingleWrappers = [](MarkupNode& n) { n.UnwrapSingleBlockWrappers(); };
// The argument decides about class: 0 drops it together with style and lang, 1 keeps it.
const Pass kNormalizePaste = [](MarkupNode& n) { n.NormalizeTagsAndAttributes(0); };
const Pass kNormalizeKeepClass = [](MarkupNode& n) { n.NormalizeTagsAndAttributes(1); };
const Pass kUnknownTags = [](MarkupNode& n) { n.UnwrapUnknownTags(); };
const Pass kNesting = [](MarkupNode& n) { n.FixNesting(); };
const Pass kPhrase = [](MarkupNode& n) { n.CleanPhraseElements(); };
const Pass kCaption = [](MarkupNode& n) { n.FixCaptionBlockquote(0); };
const Pass kEmptyParagraphs = [](MarkupNode& n) { n.RemoveEmptyParagraphs(); };
const Pass kHandlers = [](MarkupNode& n) { n.StripEventHandlers(); };
// Without a list both x and y are unwrapped; with the list below y stays. An unwrapped element
// that held a paragraph becomes a div, while one with inline content leaves just that content.
const Pass kCustomNone = [](MarkupNode& n) { n.UnwrapCustomElements(nullptr); };
const Pass kCustomListed = [](MarkupNode& n) { n.UnwrapCustomElements(",y,"); };
const Pass kAlignAndId = [](MarkupNode& n) { n.StripAlignAndId(); };

}  // namespace

// Joining depends on the element and its attributes: equal b elements and lists join, paragraphs
// do not, and a class on one side keeps two b elements apart. Removal works through nesting, so
// <b><i></i></b> vanishes whole, while an anchor with a non-empty id stays as a target. A table
// collapses to its content only with a single cell, and divselected keeps its div but is itself
// dropped.
TEST(MarkupPasses, MergeRemoveAndUnwrap) {
  Check({
      {"merge", kMerge, "<b>x</b><b>y</b>", "<b>xy</b>"},
      {"merge", kMerge, "<b class=\"k\">x</b><b>y</b>", "<b class=\"k\">x</b><b>y</b>"},
      {"merge", kMerge, "<p>a</p><p>b</p>", "<p>a</p><p>b</p>"},
      {"merge", kMerge, "<ul><li>a</li></ul><ul><li>b</li></ul>", "<ul><li>a</li><li>b</li></ul>"},
      // neither comments nor elements without children are joined: each stands for itself
      {"merge", kMerge, "<p>a<!--x--><!--y--></p>", "<p>a<!-- x --><!-- y --></p>"},
      {"merge", kMerge, "<table><col/><col/><tr><td>x</td></tr></table><x/><x/><input/><input/>",
       "<table><col /><col /><tr><td>x</td></tr></table><x /><x /><input /><input />"},
      {"empty inline", kEmptyInline, "<p>a<span></span><a id=\"k\"></a><a id=\"\"></a></p>",
       "<p>a<a id=\"k\"></a></p>"},
      {"empty inline", kEmptyInline, "<p><b><i></i></b>x<!--c--></p>", "<p>x<!-- c --></p>"},
      {"bare anchors 0", kBareAnchors0, "<a>x</a><a href=\"h\">y</a><span>z</span>",
       "x<a href=\"h\">y</a><span>z</span>"},
      {"bare anchors 1", kBareAnchors1, "<a>x</a><a href=\"h\">y</a><span>z</span>", "x<a href=\"h\">y</a>z"},
      {"single wrappers", kSingleWrappers, "<table><tr><td>x</td></tr></table>", "x"},
      {"single wrappers", kSingleWrappers, "<table><tr><td>x</td><td>y</td></tr></table>",
       "<table><tr><td>x</td><td>y</td></tr></table>"},
      {"single wrappers", kSingleWrappers, "<div divselected=\"yes\">x</div>", "<div>x</div>"},
      {"single wrappers", kSingleWrappers, "<div><blockquote><p><b>x</b></p></blockquote></div>", "<b>x</b>"},
  });
}

TEST(MarkupPasses, TagsAndAttributes) {
  Check({
      {"normalize paste", kNormalizePaste, "<p style=\"c\" class=\"k\" lang=\"en\">x</p>", "<p>x</p>"},
      {"normalize keep class", kNormalizeKeepClass, "<p style=\"c\" class=\"k\" lang=\"en\">x</p>",
       "<p class=\"k\">x</p>"},
      {"normalize", kNormalizePaste, "<table><tr><td COLSPAN=\"2\" Width=\"5\">x</td></tr></table>",
       "<table><tr><td colspan=\"2\">x</td></tr></table>"},
      {"normalize", kNormalizePaste, "<img src=\"s\" onload=\"x\" onclick=\"y\"/>", "<img onclick=\"y\" src=\"s\" />"},
      // the later of two names differing in case wins
      {"normalize", kNormalizePaste, "<a HREF=\"1\" href=\"2\">x</a>", "<a href=\"2\">x</a>"},
      {"unknown tags", kUnknownTags, "<pre>x</pre><form><p>a</p></form>", "x<p>a</p>"},
      {"unknown tags", kUnknownTags, "<dl><dt>t</dt><dd>d<tt>x</tt></dd></dl><!--c-->",
       "<dl><dt>t</dt><dd>dx</dd></dl><!-- c -->"},
      {"align and id", kAlignAndId, "<p align=\"left\" id=\"i\" class=\"c\"><b valign=\"top\">x</b></p>",
       "<p class=\"c\"><b>x</b></p>"},
      {"custom, no names", kCustomNone, "<x><p>b</p></x><y>i</y><!--c-->", "<div><p>b</p></div>i<!-- c -->"},
      {"custom, listed", kCustomListed, "<x><p>b</p></x><y>i</y>", "<div><p>b</p></div><y>i</y>"},
  });
}

TEST(MarkupPasses, ScriptsHandlersAndScriptAddressesGo) {
  Check({
      {"handlers", kHandlers, "<p onclick=\"x\">a<script>s</script><noscript>n<script>t</script></noscript></p>",
       "<p>an</p>"},
      {"handlers", kHandlers,
       "<a href=\"jav&#x09;ascript:alert(1)\">1</a><a href=\" JavaScript:x\">2</a><img src=\"VBScript:x\" alt=\"3\"/>"
       "<a href=\"&amp;#106;avascript:x\">4</a><a href=\"java&#10;script&#58;x\">5</a>",
       "<a>1</a><a>2</a><img alt=\"3\" /><a>4</a><a>5</a>"},
      {"handlers", kHandlers, "<a href=\"http://h/javascript:x\" onfocus=\"f\">x</a><img src=\"javascript.png\"/>",
       "<a href=\"http://h/javascript:x\">x</a><img src=\"javascript.png\" />"},
  });
}

// Text survives but its order may change: in the table row with a and b, b stood after the cell
// and still ends up before the table, giving ab. The last row shows the second look: b leaves the
// tr, and only then is the div inside it unwrapped.
TEST(MarkupPasses, NestingKeepsEveryText) {
  Check({
      {"nesting", kNesting, "<p><h1>t</h1></p>", "<p>t</p>"},
      {"nesting", kNesting, "<ul><p>x</p></ul>", "<ul><p>x</p></ul>"},
      {"nesting", kNesting, "<b><div>x</div></b>", "<b>x</b>"},
      {"nesting", kNesting, "<a href=\"1\">x<a href=\"2\">y</a></a>", "<a href=\"1\">xy</a>"},
      // text and inline content a container cannot hold moves out before it; blanks go
      {"nesting", kNesting, "<dl>text<dt>t</dt> <dd>d</dd></dl>", "text<dl><dt>t</dt><dd>d</dd></dl>"},
      {"nesting", kNesting, "<table><p>a</p><tr> <td>x</td>b</tr></table>",
       "ab<table><tr><td>x</td></tr></table>"},
      {"nesting", kNesting, "<div><table><tbody><tr><td>x</td></tr><b>bold</b></tbody></table></div>",
       "<div><b>bold</b><table><tbody><tr><td>x</td></tr></tbody></table></div>"},
      {"nesting", kNesting, "<select><option>o</option>s<b>t</b></select>", "s<b>t</b><select><option>o</option></select>"},
      {"nesting", kNesting, "<p>a<br>b<i>c</i></br></p>", "<p>ab<i>c</i><br /></p>"},
      {"nesting", kNesting, "<table><tr><td>x</td></tr><caption>c</caption><!--k--></table>",
       "<table><caption>c</caption><tr><td>x</td></tr><!-- k --></table>"},
      // what moves out is looked at in its new place
      {"nesting", kNesting, "<table><tr><b><div>x</div></b></tr></table>", "<b>x</b><table><tr></tr></table>"},
  });
}

// The letter in the third paragraph is the bytes C3 A0 and a hard space is C2 A0, so a blank check
// on the last byte alone would delete real text. A paragraph holding a break or a comment is not
// blank.
TEST(MarkupPasses, PhrasesCaptionsQuotesAndBlankParagraphs) {
  Check({
      {"phrase", kPhrase, "<b>x</b><br/>", "<b>x<br /></b>"},
      {"phrase", kPhrase, "<br/><i>y</i>", "<i><br />y</i>"},
      {"phrase", kPhrase, "<!--c--><br/><!--d-->", "<!-- c --><br /><!-- d -->"},
      {"caption", kCaption, "<blockquote>text</blockquote>", "<blockquote><p>text</p></blockquote>"},
      {"caption", kCaption, "<div>a<p>b</p></div>", "<div><p>a</p><p>b</p></div>"},
      {"caption", kCaption, "<b><br/>x<br/></b>", "<br /><b>x</b><br />"},
      {"caption", kCaption, "<div><p>b</p></div><div><!--c--><p>d</p></div>",
       "<div><p>b</p></div><div><!-- c --><p>d</p></div>"},
      {"empty paragraphs", kEmptyParagraphs, "<p>&#160;</p><p><br/></p><p>\xC3\xA0</p><p><!--c--></p>",
       "<p><br /></p><p>\xC3\xA0</p><p><!-- c --></p>"},
  });
}

TEST(MarkupPasses, TheOutputPassesGiveTheSameTextTheSecondTime) {
  for (const char* markup : {
           "<table><tr><td><p>x</p></td><td>a<p>b</p></td></tr></table>",
           "<blockquote>q<p>r</p></blockquote><div><p>d</p>tail</div>",
           "<b>x</b><br/><b>y</b><p><span></span><a>z</a></p>",
           "<dl><dt>t</dt><dd>a<p>b</p></dd></dl><caption>c<p>x</p></caption>",
       }) {
    auto root = ParseBody(markup);
    RunOutputCleanUpPasses(*root);
    std::string once = Content(*root);
    // The second run starts from the written text, not from the tree already cleaned, so a
    // difference that arises in writing and parsing shows as well. The test fixes no particular
    // output, only that it repeats.
    auto again = ParseBody(once);
    RunOutputCleanUpPasses(*again);
    EXPECT_EQ(Content(*again), once) << markup;
  }
}

// Flags 0 leaves the attributes and the x element alone, and 8 differs from it here only by
// unwrapping x. Flags 1 also drops style, and the option takes the id away. Flags 2 goes furthest:
// of the attributes only id remains, and the span, the script and the blank paragraph are gone.
TEST(MarkupPasses, TheInputPassesFollowTheFlags) {
  struct Case {
    int flags;
    DWORD options;
    std::string out;
  };
  const char* in =
      "<p style=\"s\" class=\"k\" id=\"i\" onclick=\"f\">a<span>b</span><x>c</x><script>d</script></p><p> </p>";
  // The shared tail of the rows with flags 1 and 8, starting after the letter a because only the
  // opening tag differs between them.
  const char* kept = "<span>b</span>c<script><![CDATA[d]]></script></p><p>&#160;</p>";
  for (const Case& c : std::vector<Case>{
           {0, 0, "<p class=\"k\" id=\"i\" onclick=\"f\" style=\"s\">a<span>b</span><x>c</x><script><![CDATA[d]]></script></p><p>&#160;</p>"},
           {1, 0, (std::string("<p class=\"k\" id=\"i\" onclick=\"f\">a") + kept)},
           {1, cleanup_options::kStripAlignAndId, (std::string("<p class=\"k\" onclick=\"f\">a") + kept)},
           {2, 0, "<p id=\"i\">abc</p>"},
           {8, 0, (std::string("<p class=\"k\" id=\"i\" onclick=\"f\" style=\"s\">a") + kept)},
  }) {
    auto root = ParseBody(in);
    RunInputCleanUpPasses(*root, c.flags, c.options, "");
    EXPECT_EQ(Content(*root), c.out) << c.flags;
  }
}
