/*
 * Drives LibraryClient::ShowList against test services and checks the items it lists, the columns
 * it chooses, the requests it sends and the boxes it shows. A test registers an answer, takes a
 * client from the fixture and calls ShowList with a target, or with null to list the location
 * itself. Results land in browseItems or searchItems depending on the client's page, and the
 * return value is 1 for a listing and 0 for a failure or a cancelled search. The modes differ in
 * transport: library and directory listings are posted as SOAP, while CMS listings go by GET with
 * their values in the query and the headers.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/dialogs/dialog_templates.h"
#include "platform/dialogs/dialog.h"
#include "net/library/library_client.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/soap_test_service.h"

namespace {

using Service = SoapTestService;

// Wraps the items in a result element. Other tests place their items straight under the response
// element, so the client has to find them in both positions.
std::string Browsed(const std::string& inner) {
  return "<doLibraryBrowseResult>" + inner + "</doLibraryBrowseResult>";
}

class LibraryListing : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    control.ImageLibraryURL = service.url("/img").c_str();
    control.DirectoryURL = service.url("/dir/svc").c_str();
    control.CMSDirectoryURL = service.url("/cms").c_str();
    // Cookie and user ID are set for every test, so that a test can tell whether they were sent to
    // a service or held back.
    control.requestInfo.Cookie = "session=secret";
    control.requestInfo.UserID = "u1";
  }
  // A client of the mode on the Browse page of the location.
  LibraryClient Client(int mode, const std::string& url) {
    // The client keeps pointers to this record, so it lives in the fixture and not on this
    // function's stack. A second call to Client overwrites it, and an earlier client then sees the
    // new location too.
    location = LibraryServiceInfo::ForURL(url.c_str());
    LibraryClient client(&control, mode);
    client.currentLocation = &location;
    client.chosenLocation = &location;
    return client;
  }

  Service service;
  CTarvoXEditorCtrl control;
  LibraryServiceInfo location;
};

TEST_F(LibraryListing, ContainerPathsGrowByTheirObjectName) {
  const std::string longPath(400, 'p');
  // Path and object name are joined by exactly one slash: "images" and "images/" both give
  // "images/2006". With an empty path the name stands alone, with an empty name the path stays as
  // it is, and the 400-character path must come back uncut, as 402 characters.
  struct Case {
    std::string path, objectName, expected;
  } cases[] = {
      {"images", "2006", "images/2006"}, {"images/", "2006", "images/2006"},
      {"", "2006", "2006"},              {"/", "", "/"},
      {"C:\\", "", "C:\\"},              {longPath, "x", longPath + "/x"},
  };
  std::string containers;
  // All cases go into one answer, so item i belongs to case i and the loop below also checks that
  // the order is kept.
  for (const Case& c : cases)
    containers += "<libContainer><path>" + c.path + "</path><objectName>" + c.objectName +
                  "</objectName><label>L</label><options>3</options></libContainer>";
  service.On("doLibraryBrowse", Service::Response("doLibraryBrowseResponse", Browsed(containers)));
  LibraryClient client = Client(library_modes::kImage, service.url("/img"));
  BrowseTarget target;
  target.path = "images";
  ASSERT_EQ(client.ShowList(&target), 1);
  ASSERT_EQ(client.browseItems.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(client.browseItems[i].kind, LibraryItem::kContainer);
    EXPECT_EQ(client.browseItems[i].path, cases[i].expected.c_str());
    EXPECT_EQ(client.browseItems[i].options, 3);
  }
  // Containers alone ask for no further columns.
  EXPECT_EQ(client.browseColumns, library_columns::kAlways);
  const std::string request = service.lastRequest();
  EXPECT_NE(Service::Body(request).find("<doLibraryBrowse xmlns=\"http://www.quillnote.org/"
                                        "2004/web-services\"><lang>en</lang><path>images</path>"
                                        "</doLibraryBrowse>"),
            std::string::npos);
  // A listing through the URL fetch carries plain "text/xml" under SOAP 1.1.
  EXPECT_EQ(Service::Header(request, "Content-Type"), "text/xml");
  EXPECT_EQ(Service::Header(request, "SOAPAction"),
            "http://www.quillnote.org/2004/web-services/doLibraryBrowse");
  EXPECT_EQ(Service::Header(request, "Cookie"), "session=secret");
}

TEST_F(LibraryListing, ObjectsSetTheColumnsTheirValuesCallFor) {
  // The object name has two dots and capitals: the extension is what follows the last dot, "JPG",
  // with its case kept.
  auto object = [](const std::string& attrs, const std::string& props) {
    return "<libObject><label>O</label><objectName>a.b.JPG</objectName><attrs>" + attrs +
           "</attrs><props>" + props + "</props></libObject>";
  };
  auto pair = [](const char* kind, const char* name, const char* value) {
    return std::string("<") + kind + "><name>" + name + "</name><value>" + value + "</value></" +
           kind + ">";
  };
  // The columns are bit flags. Bit 1 is there in every case; 2 joins it for a width or a height,
  // but only in image mode; a size and a date together add 4 and 8. An element with an empty value
  // adds nothing, as the third and last cases show.
  struct Case {
    int mode;
    std::string object;
    int columns;
  } cases[] = {
      {library_modes::kImage, object(pair("attr", "width", "10"), ""), 1 | 2},
      {library_modes::kImage, object(pair("attr", "height", "10"), ""), 1 | 2},
      {library_modes::kImage, object(pair("attr", "width", ""), ""), 1},
      {library_modes::kAttachment, object(pair("attr", "width", "10"), ""), 1},
      {library_modes::kAttachment, object("", pair("prop", "size", "9") + pair("prop", "date", "d")),
       1 | 4 | 8},
      {library_modes::kImage, object("", pair("prop", "date", "")), 1},
  };
  for (const Case& c : cases) {
    service.On("doLibraryBrowse", Service::Response("r", Browsed(c.object)));
    LibraryClient client = Client(c.mode, service.url("/img"));
    ASSERT_EQ(client.ShowList(nullptr), 1);
    ASSERT_EQ(client.browseItems.size(), 1u);
    const LibraryItem& item = client.browseItems[0];
    EXPECT_EQ(item.kind, LibraryItem::kObject);
    EXPECT_EQ(item.extension, "JPG");
    EXPECT_EQ(client.browseColumns, c.columns) << c.object;
  }
}

TEST_F(LibraryListing, DirectoryLocationsAreResolvedAndFollowedOnlyOverTheWeb) {
  // A second service on its own address plays the other host.
  SoapTestService stranger;
  const std::string strangerList = stranger.url("/list");
  service.On("doDirectoryBrowse",
             Service::Response("r", "<dirContainer><id>7</id><label>Sub</label>"
                                    "<location>sub/list</location><metadata>m</metadata>"
                                    "</dirContainer>"
                                    "<dirContainer><id>8</id><location>file:///etc/passwd"
                                    "</location></dirContainer>"
                                    "<dirContainer><id>9</id><location>javascript:alert(1)"
                                    "</location></dirContainer>"
                                    "<dirContainer><id>10</id><location>" + strangerList +
                                    "</location></dirContainer>"
                                    "<dirObject><label>P</label><data>x</data></dirObject>"));
  LibraryClient client = Client(library_modes::kDirectory, service.url("/dir/svc"));
  ASSERT_EQ(client.ShowList(nullptr), 1);
  ASSERT_EQ(client.browseItems.size(), 5u);
  EXPECT_EQ(client.browseItems[0].path, "7");
  // "sub/list" is resolved against /dir/svc the way a relative link is: the last segment "svc" is
  // replaced, which gives /dir/sub/list.
  EXPECT_EQ(client.browseItems[0].locationOrData, service.url("/dir/sub/list").c_str());
  // A location that is not a web address is emptied, but its container stays in the list, hence
  // five items above.
  EXPECT_TRUE(client.browseItems[1].locationOrData.IsEmpty());
  EXPECT_TRUE(client.browseItems[2].locationOrData.IsEmpty());
  EXPECT_EQ(client.browseItems[3].locationOrData, strangerList.c_str());
  // For an object the same field carries the data element, and it is not resolved as a URL.
  EXPECT_EQ(client.browseItems[4].locationOrData, "x");

  // The next browse goes where the location says, with the container's id and metadata.
  BrowseTarget target;
  target.location = client.browseItems[0].locationOrData;
  target.path = "7";
  target.metadata = "m";
  client.browseItems.clear();
  ASSERT_EQ(client.ShowList(&target), 1);
  const std::string request = service.lastRequest();
  // The 19 characters include the blank after the path, so the check also proves that no query was
  // added.
  EXPECT_EQ(Service::RequestLine(request).substr(0, 19), "POST /dir/sub/list ");
  EXPECT_NE(Service::Body(request).find("<lang>en</lang><id>7</id><metadata>m</metadata>"),
            std::string::npos);

  // Another host is listed, but the user's identity stays home.
  stranger.On("doDirectoryBrowse", Service::Response("r", ""));
  target.location = strangerList.c_str();
  ASSERT_EQ(client.ShowList(&target), 1);
  ASSERT_EQ(stranger.requests().size(), 1u);
  // Both headers have values in the control, so their absence here is the client's doing. An empty
  // header would not be enough: the flag tells a missing header from an empty one.
  for (const char* header : {"Cookie", "X-User-ID"}) {
    bool sent = true;
    Service::Header(stranger.lastRequest(), header, &sent);
    EXPECT_FALSE(sent) << header;
  }
}

TEST_F(LibraryListing, ADirectoryRefusingThePostIsAskedAgainByGet) {
  // The POST gets a 405 and the GET gets the list, so the single ShowList call below has to make
  // both requests to succeed.
  service.On("doDirectoryBrowse",
             Service::ByMethod(Service::Raw(405, "no POST"),
                               Service::Response("r", "<dirObject><label>P</label></dirObject>")));
  LibraryClient client = Client(library_modes::kDirectory, service.url("/dir/svc"));
  client.extraHeaders.SetAt("X-Selected-URL", "http://example.test/");
  ASSERT_EQ(client.ShowList(nullptr), 1);
  EXPECT_EQ(client.browseItems.size(), 1u);
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(Service::RequestLine(requests[1]).substr(0, 13), "GET /dir/svc ");
  EXPECT_TRUE(Service::Body(requests[1]).empty());
  // The retry must carry the same headers as the refused POST, although its body is empty.
  // Comparing the two requests with each other avoids spelling out the values again.
  for (const char* header : {"SOAPAction", "Cookie", "X-Selected-URL", "Content-Type"})
    EXPECT_EQ(Service::Header(requests[1], header), Service::Header(requests[0], header)) << header;
}

TEST_F(LibraryListing, CmsListingsGoByGetWithPlainValues) {
  // Registered by path and not by operation, because a CMS request has no SOAPAction to select an
  // answer by.
  service.OnPath("/cms", Service::Raw(200, "<list><container><id>c1</id><label>C</label></container>"
                                           "<object><label>O</label></object></list>"));
  LibraryClient client = Client(library_modes::kCmsDirectory, service.url("/cms"));
  BrowseTarget first;
  first.path = "a&b c";
  // The line break must be taken out, leaving "m1": within a header value it would end the header
  // line.
  first.metadata = "m\r\n1";
  ASSERT_EQ(client.ShowList(&first), 1);
  ASSERT_EQ(client.browseItems.size(), 2u);
  EXPECT_EQ(client.browseItems[0].path, "c1");
  // A target without metadata keeps the last request's, in the query and in the headers.
  BrowseTarget second;
  second.path = "c1";
  ASSERT_EQ(client.ShowList(&second), 1);
  const std::string request = service.lastRequest();
  const std::string line = Service::RequestLine(request);
  // Pins the order of the query: metadata, id, then a time stamp of 14 digits, which is matched by
  // pattern because it changes from run to run.
  EXPECT_TRUE(std::regex_search(
      line, std::regex("^GET /cms\\?x-cms-directory-metadata=m1&x-cms-directory-id=c1"
                       "&x-time-stamp=[0-9]{14} ")))
      << line;
  EXPECT_EQ(Service::Header(request, "X-CMS-Directory-Metadata"), "m1");
  EXPECT_EQ(Service::Header(request, "X-CMS-Directory-ID"), "c1");
  bool action = true;
  Service::Header(request, "SOAPAction", &action);
  EXPECT_FALSE(action);
  // In the query "a&b c" is percent-encoded; a bare "&" would start a new parameter and a blank
  // would end the request target.
  EXPECT_NE(Service::RequestLine(service.requests()[0]).find("x-cms-directory-id=a%26b%20c"),
            std::string::npos);

  // The same client is switched to the other CMS mode. The path now travels in a header of another
  // name, and there it is sent unencoded.
  client.mode = library_modes::kCmsImage;
  ASSERT_EQ(client.ShowList(&first), 1);
  EXPECT_EQ(Service::Header(service.lastRequest(), "X-CMS-Library-Path"), "a&b c");
}

TEST_F(LibraryListing, NamespacedCmsAnswersYieldNoItems) {
  // One answer uses a default namespace, the other a prefix. Both are well-formed, so the call
  // succeeds with 1, yet the elements are not taken for items.
  for (const char* answer : {"<list xmlns='urn:x'><object><label>O</label></object></list>",
                             "<p:list xmlns:p='urn:x'><p:object><p:label>O</p:label></p:object>"
                             "</p:list>"}) {
    service.OnPath("/cms", Service::Raw(200, answer));
    LibraryClient client = Client(library_modes::kCmsImage, service.url("/cms"));
    EXPECT_EQ(client.ShowList(nullptr), 1);
    EXPECT_TRUE(client.browseItems.empty()) << answer;
  }
}

TEST_F(LibraryListing, FailuresShowTheirTexts) {
  // An answer that does not parse, one that parses but lies in a foreign namespace, and a fault
  // each have their own text under the same title. The texts are compared letter by letter,
  // spelling included.
  struct Case {
    Service::Answer reply;
    std::string text;
  } cases[] = {
      {Service::Raw(200, "<unclosed"), "Service is not available! [Error SOAP response]"},
      {Service::Raw(200, "<r xmlns='urn:other'/>"),
       "Responsed SOAP message doesn't contain quillnote namespace!"},
      {Service::Fault("soap:Server", "Index rebuilding"), "Index rebuilding"},
  };
  for (const Case& c : cases) {
    service.On("doLibraryBrowse", c.reply);
    LibraryClient client = Client(library_modes::kImage, service.url("/img"));
    ShownBoxes boxes;
    EXPECT_EQ(client.ShowList(nullptr), 0);
    EXPECT_EQ(client.browseColumns, library_columns::kAlways);
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0].title, "Service is not available!");
    EXPECT_EQ(boxes.messages()[0].text, c.text);
    // The same recorder stays in place, so a count still at 1 proves that the second failure,
    // though it returns 0 again, showed nothing.
    client.showMessages = false;
    EXPECT_EQ(client.ShowList(nullptr), 0);
    EXPECT_EQ(boxes.messages().size(), 1u);
  }
}

TEST_F(LibraryListing, ASearchSendsItsFieldsAndCanBeCancelled) {
  service.On("doLibrarySearch",
             Service::Response("r", "<libContainer><path>p</path></libContainer>"
                                    "<libObject><label>hit</label></libObject>"));
  LibraryClient client = Client(library_modes::kImage, service.url("/img"));
  client.page = library_pages::kSearch;
  // The outer blanks are trimmed and the rest is escaped for XML, giving "sun &lt;set&gt;" in the
  // body. The filter element is sent even though no filter is set.
  client.searchFor = "  sun <set>  ";
  client.tagList = "body,p,img";
  {
    // Kept in a scope of its own so that this recorder is gone before the one for the cancelled
    // search is made.
    ShownBoxes boxes;
    ASSERT_EQ(client.ShowList(nullptr), 1);
  }
  // A search lists objects only.
  ASSERT_EQ(client.searchItems.size(), 1u);
  EXPECT_EQ(client.searchItems[0].label, "hit");
  EXPECT_TRUE(client.browseItems.empty());
  EXPECT_NE(Service::Body(service.lastRequest())
                .find("<lang>en</lang><searchFor>sun &lt;set&gt;</searchFor><filterBy></filterBy>"),
            std::string::npos);
  EXPECT_EQ(Service::Header(service.lastRequest(), "X-TagList"), "body,p,img");

  // The busy dialog shows once the answer is slow; its Cancel ends the search unread.
  service.On("doLibrarySearch",
             Service::Slow(Service::Response("r", "<libObject><label>late</label></libObject>"),
                           1500));
  client.searchItems.clear();
  ShownBoxes boxes(IDOK, IDD_BUSY);
  EXPECT_EQ(client.ShowList(nullptr), 0);
  EXPECT_TRUE(client.searchItems.empty());
  // The dialog is the only box: a cancelled search returns 0 like a failure but shows no error
  // message.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].templateId, IDD_BUSY);
}

TEST_F(LibraryListing, TheHostMayAnswerTheListing) {
  location = LibraryServiceInfo::ForURL("x-library:images");
  LibraryClient client(&control, library_modes::kImage);
  client.currentLocation = &location;
  // The callback fills the response only for a browse request. The location's scheme is not one
  // for the web, and the connection count of 0 below shows that the host's answer was used without
  // reaching the service.
  control.onSOAPCall = [](const CString&, const CString& request, CString& response) {
    if (request.Find("<doLibraryBrowse ") >= 0)
      response = "<r xmlns='http://www.quillnote.org/2004/web-services'><libObject><label>h"
                 "</label></libObject></r>";
  };
  ASSERT_EQ(client.ShowList(nullptr), 1);
  ASSERT_EQ(client.browseItems.size(), 1u);
  EXPECT_EQ(client.browseItems[0].label, "h");
  EXPECT_EQ(service.connections(), 0);
}

TEST_F(LibraryListing, NoLocationListsNothing) {
  LibraryClient client(&control, library_modes::kImage);
  // Without a current location ShowList returns 1 and opens no connection, on the Browse page and
  // on the Search page alike; this is an empty listing, not a failure.
  EXPECT_EQ(client.ShowList(nullptr), 1);
  client.page = library_pages::kSearch;
  EXPECT_EQ(client.ShowList(nullptr), 1);
  EXPECT_EQ(service.connections(), 0);
}

}  // namespace
