/*
 * Checks how custom elements are filled with content fetched from a subdocument service. Loading a
 * page asks the service once for its definitions, which say what element names count and what
 * attributes hold the id and the options, and then downloads the content of each matching element.
 * LoadSubdocuments repeats that pass over the page already loaded and fetches only what has
 * changed. The document remembers the state of the service for its address, so most tests count
 * requests and boxes to show that nothing is asked or reported twice.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout/kinds/small_kinds.h"
#include "layout/style/style_queries.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/soap_test_service.h"
#include "tests/support/test_document.h"

namespace {

using Service = SoapTestService;

// The options are raw markup. An element such as option01Attribute names the attribute whose value
// is sent as option01, so "kind" with the value "k" arrives as k.
std::string Definition(const std::string& name, const std::string& id,
                       const std::string& options = "") {
  return "<subdocumentDefinition><elementName>" + name + "</elementName><idAttribute>" + id +
         "</idAttribute>" + options + "</subdocumentDefinition>";
}

// The service's markup travels as the text of its subdocument element.
Service::Answer Markup(const std::string& markup) {
  // CDATA lets tests write the markup unescaped, as long as it does not contain the sequence that
  // closes a CDATA section.
  return Service::Response("doSubdocumentDownloadResponse",
                           "<subdocument><![CDATA[" + markup + "]]></subdocument>");
}

class Subdocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    doc.control.SubdocumentURL = service.url("/sub").c_str();
    doc.control.localization.LoadLanguage("en");
    Describe(Definition("widget", "data", "<option01Attribute>kind</option01Attribute>"));
    service.On("doSubdocumentDownload", Markup("<b>seven</b>"));
  }
  void Describe(const std::string& definitions) {
    service.On("doSubdocumentDescribe",
               Service::Response("doSubdocumentDescribeResponse", definitions));
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
  // failed load still run.
  void Load(const std::string& markup) { ASSERT_TRUE(doc.window.LoadDocument(markup.c_str())); }
  DOCUMENT& document() { return doc.window.document; }
  // The n-th custom element of the document, in document order.
  CCustomElement* Custom(int n = 0) {
    // Walks in document order. The counter goes down only at custom elements, because the tag test
    // comes first, so Custom(1) is the second of them; null means there are fewer.
    for (Element* e = document().root; e; e = NextInSubtree(e, document().root))
      if (e->tagCode == tag_code::kCustom && n-- == 0) return static_cast<CCustomElement*>(e);
    return nullptr;
  }
  size_t Downloads() const { return service.RequestsOf("doSubdocumentDownload").size(); }
  size_t Describes() const { return service.RequestsOf("doSubdocumentDescribe").size(); }

  Service service;
  TestDocument doc;
  // Every box is answered: a box nobody expected shows in the counts instead of waiting.
  ShownBoxes boxes;
};

TEST_F(Subdocuments, AnElementOfADefinitionLoadsItsContentReadOnly) {
  service.On("doSubdocumentDownload",
             Markup("<b>seven</b><script>steal()</script><i onclick=\"steal()\">i</i>"
                    "<a href=\"javascript:steal()\">a</a>"));
  document().language = "x\"<&";
  Load("<p>before</p><widget data=\"7\" kind=\"k\"/>");
  CCustomElement* widget = Custom();
  ASSERT_TRUE(widget);
  EXPECT_TRUE(widget->contentOnly);
  // The script, the handler and the script address are gone, as from a paste.
  EXPECT_EQ(TestDocument::Tree(widget), "widget[b[\"seven\"] i[\"i\"] \"a\"]");
  CString value;
  // The tree text leaves out attributes, so the removal of the handler has to be checked on the
  // element itself.
  EXPECT_FALSE(widget->firstChild->nextSibling->GetAttribute("onclick", value));
  // Read-only in the view, and never part of what the document gives back.
  EXPECT_EQ(IsElementLocked(widget->firstChild->firstChild, false, false, false), 1);
  CString out;
  doc.window.GetDocumentMarkup(out, writer_flags::kSnapshot);
  EXPECT_EQ(out.Find("seven"), -1) << out;

  EXPECT_TRUE(boxes.boxes().empty());
  ASSERT_EQ(Describes(), 1u);
  ASSERT_EQ(Downloads(), 1u);
  const std::string ns = "xmlns='http://www.quillnote.org/2004/web-services'";
  EXPECT_NE(Service::Body(service.RequestsOf("doSubdocumentDescribe")[0])
                .find("<doSubdocumentDescribe " + ns + "><lang>x&quot;&lt;&amp;</lang>"
                      "</doSubdocumentDescribe>"),
            std::string::npos);
  // All ten options go, the unused ones empty.
  EXPECT_NE(Service::Body(service.RequestsOf("doSubdocumentDownload")[0])
                .find("<doSubdocumentDownload " + ns + "><lang>x&quot;&lt;&amp;</lang><type>widget"
                      "</type><id>7</id><option01>k</option01><option02></option02><option03>"
                      "</option03><option04></option04><option05></option05><option06></option06>"
                      "<option07></option07><option08></option08><option09></option09><option10>"
                      "</option10></doSubdocumentDownload>"),
            std::string::npos);
}

TEST_F(Subdocuments, OnlyElementsWithAnIdAndAnExactNameAreSubdocuments) {
  // Widget fails on its capital letter, gadget has no definition, and the last element has no data
  // attribute and so keeps its own content. The definitions are still asked for once, since only
  // they can tell.
  Load("<widget data=\"\"/><Widget data=\"7\"/><gadget data=\"7\"/><widget>own</widget>");
  EXPECT_EQ(Describes(), 1u);
  EXPECT_EQ(Downloads(), 0u);
  EXPECT_FALSE(Custom(0)->contentOnly);
  CString markup;
  // 0 means that the element is not a subdocument. One that is answers 1 even while its service is
  // down.
  EXPECT_EQ(document().LoadSubdocument(Custom(0), markup, FALSE), 0);
  EXPECT_EQ(document().LoadSubdocument(Custom(1), markup, FALSE), 0);
  EXPECT_EQ(document().LoadSubdocument(nullptr, markup, FALSE), 0);
  EXPECT_EQ(TestDocument::Tree(Custom(3)), "widget[\"own\"]");
}

TEST_F(Subdocuments, ANewIdFetchesAgainAndOptionsAloneDoNot) {
  Load("<widget data=\"7\" kind=\"k\"/>");
  CCustomElement* widget = Custom();
  EXPECT_FALSE(document().IsSubdocumentChanged(widget));
  // The option is sent with a download but is not part of the comparison: only the id decides
  // whether the content is out of date.
  widget->attributes.Set("kind", "other");
  EXPECT_FALSE(document().IsSubdocumentChanged(widget));
  document().LoadSubdocuments();
  EXPECT_EQ(Downloads(), 1u);

  service.On("doSubdocumentDownload", Markup("<b>eight</b>"));
  widget->attributes.Set("data", "8");
  EXPECT_TRUE(document().IsSubdocumentChanged(widget));
  document().LoadSubdocuments();
  EXPECT_EQ(Downloads(), 2u);
  // The new content replaces the old instead of being added after it, and the new id is
  // remembered, so the element no longer counts as changed.
  EXPECT_EQ(TestDocument::Tree(widget), "widget[b[\"eight\"]]");
  EXPECT_FALSE(document().IsSubdocumentChanged(widget));
}

TEST_F(Subdocuments, AFailingServiceIsReportedOnceAndNotAskedAgain) {
  service.On("doSubdocumentDescribe", Service::Raw(500, "down"));
  Load("<widget data=\"1\"/><widget data=\"2\"/>");
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].text, "Service is not available!: [" + service.url("/sub") + "]");
  // The failure is remembered for the address, not for the page. Neither a new page, another pass
  // nor a direct call asks again or shows a second box.
  Load("<widget data=\"3\"/>");
  document().LoadSubdocuments();
  EXPECT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(Describes(), 1u);
  CString markup;
  EXPECT_EQ(document().LoadSubdocument(Custom(), markup, TRUE), 1);
  EXPECT_EQ(Describes(), 1u);

  // A new address is asked again.
  Describe(Definition("widget", "data"));
  doc.control.SubdocumentURL = service.url("/other").c_str();
  Load("<widget data=\"1\"/>");
  EXPECT_EQ(Describes(), 2u);
  EXPECT_TRUE(Custom()->contentOnly);
}

TEST_F(Subdocuments, ADownloadThatFindsNoServiceStopsTheOthers) {
  service.On("doSubdocumentDownload", Service::Raw(502, "gateway"));
  Load("<widget data=\"1\"/><widget data=\"2\"/><widget data=\"3\"/>");
  // The first download fails with 502, so the two remaining elements are not tried and the user
  // sees one box instead of three.
  EXPECT_EQ(Downloads(), 1u);
  EXPECT_EQ(boxes.messages().size(), 1u);
}

TEST_F(Subdocuments, AServiceWithoutDefinitionsIsDescribedOncePerAddress) {
  Describe("");
  Load("<widget data=\"1\"/>");
  // A described service with no definitions differs from one not asked yet. Without this state the
  // empty list would bring a new request at every load.
  EXPECT_EQ(document().subdocuments.state, SubdocumentState::kDescribed);
  EXPECT_TRUE(document().subdocuments.definitions.empty());
  Load("<widget data=\"2\"/>");
  document().LoadSubdocuments();
  EXPECT_EQ(Describes(), 1u);
  doc.control.SubdocumentURL = service.url("/sub2").c_str();
  // A changed address is noticed by this pass too, without loading the page again.
  document().LoadSubdocuments();
  EXPECT_EQ(Describes(), 2u);
}

TEST_F(Subdocuments, BadContentIsRefusedWithItsMessageOnce) {
  struct Case {
    std::string page, markup, message;
  } cases[] = {
      {"<widget data=\"1\"/>", "<b>unclosed", "The subdocument is not well-formed XHTML."},
      {"<p>in <widget data=\"1\"/></p>", "<div>block</div>",
       "The subdocument cannot be inserted here: block content is not allowed inside an inline "
       "element, a paragraph or a heading."},
  };
  for (const Case& c : cases) {
    service.On("doSubdocumentDownload", Markup(c.markup));
    const size_t before = boxes.messages().size();
    Load(c.page);
    CCustomElement* widget = Custom();
    EXPECT_FALSE(widget->contentOnly) << c.markup;
    // A text node may be there, but no element of the refused markup may have got in.
    EXPECT_FALSE(widget->firstChild && !widget->firstChild->GetTagName().IsEmpty()) << c.markup;
    ASSERT_EQ(boxes.messages().size(), before + 1) << c.markup;
    EXPECT_EQ(boxes.messages().back().text, c.message);
    // Even with a new id, the same bad content brings no second box while this page stays loaded.
    widget->attributes.Set("data", "2");
    document().LoadSubdocuments();
    EXPECT_EQ(boxes.messages().size(), before + 1) << c.markup;
  }
  // A block element directly in the body keeps it.
  service.On("doSubdocumentDownload", Markup("<div>block</div>"));
  // Listing widget as a block element, before the page is loaded, is what allows a div inside it.
  doc.control.SetCustomBlockElements("widget");
  const size_t before = boxes.boxes().size();
  Load("<widget data=\"1\"/>");
  EXPECT_TRUE(Custom()->contentOnly) << TestDocument::Tree(document().root);
  EXPECT_EQ(boxes.boxes().size(), before);
}

TEST_F(Subdocuments, ASubdocumentNeverMakesTheDocumentFetchMore) {
  // A subdocument naming itself would be fetched without end: its custom elements go with the
  // clean-up, listed or not, and are never asked for.
  service.On("doSubdocumentDownload", Markup("<widget data=\"7\"/><b>x</b>"));
  doc.control.SetCustomInlineElements("widget");
  Load("<widget data=\"7\"/>");
  // A second pass would come across an inner widget if one had been left in the tree, and the
  // count would then rise above 1.
  document().LoadSubdocuments();
  EXPECT_EQ(Downloads(), 1u);
  EXPECT_EQ(TestDocument::Tree(Custom()), "widget[b[\"x\"]]");
}

TEST_F(Subdocuments, NothingIsAskedWithoutAnAddress) {
  doc.control.SubdocumentURL.Empty();
  Load("<widget data=\"7\"/>");
  // Counts connections rather than requests, so even a bare attempt to reach the service would
  // show.
  EXPECT_EQ(service.connections(), 0);
}

}  // namespace
