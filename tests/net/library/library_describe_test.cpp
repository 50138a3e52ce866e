/*
 * Asks a test SOAP service to describe a picture library or a directory, then checks both the
 * record that LibraryClient::GetServiceName fills in and the request that reached the service. A
 * test first registers an answer under the operation name, then calls Describe, and reads the
 * request back afterwards, so that order matters. The record starts from its URL alone, which is
 * why the tests can tell a field read from the answer from one left at its default.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "net/library/library_client.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/soap_test_service.h"

namespace {

using Service = SoapTestService;

// Numbers the entries from 1 and puts a blank on each side of the name, so a count of 51 ends with
// " t51 " and serves to check both the trimming and the limit on entries.
std::string PhysicalTypes(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += "<physicalType> t" + std::to_string(i) + " </physicalType>";
  return out;
}

class LibraryDescribe : public ::testing::Test {
 protected:
  void SetUp() override {
    // Done before any request, so that proxy settings of the machine running the tests do not
    // decide where the requests go.
    ClearProxyEnvironment();
    control.ImageLibraryURL = service.url("/img").c_str();
    control.DirectoryURL = service.url("/dir").c_str();
  }
  // Builds a new client for each call and returns the record by value, so the result outlives the
  // client. The fixture's tagList is copied in here; a test that wants another list must set it
  // before calling.
  LibraryServiceInfo Describe(int mode, const std::string& url) {
    LibraryClient client(&control, mode);
    client.tagList = tagList;
    client.extraHeaders.SetAt("X-Selected-URL", "http://example.test/a.pdf");
    LibraryServiceInfo info = LibraryServiceInfo::ForURL(url.c_str());
    client.GetServiceName(&info);
    return info;
  }

  Service service;
  CTarvoXEditorCtrl control;
  CString tagList = "body,p";
};

TEST_F(LibraryDescribe, ReadsEveryField) {
  // The flags come in several spellings on purpose: " Yes ", "TRUE" and "true" must all read as 1,
  // "no" and "FALSE" as 0, so neither case nor surrounding blanks may matter.
  service.On("doLibraryDescribe",
             Service::Response(
                 "doLibraryDescribeResponse",
                 "<library><name> Pictures </name><baseURL>http://img.test/</baseURL>"
                 "<maxUploadSize>250000</maxUploadSize></library>"
                 "<libraryBrowse><enabled> Yes </enabled></libraryBrowse>"
                 "<librarySearch><enabled>TRUE</enabled></librarySearch>"
                 "<uploadToRootContainerEnabled>true</uploadToRootContainerEnabled>"
                 "<uploadToSubContainerEnabled>no</uploadToSubContainerEnabled>"
                 "<uploadReplaceEnabled>FALSE</uploadReplaceEnabled>"
                 "<uploadCompressionType> zip </uploadCompressionType>"
                 "<uploadEncodingType>base64</uploadEncodingType>"
                 "<uploadPacketSize>4096</uploadPacketSize>"
                 "<acceptedObjectType><objectType> image</objectType>" + PhysicalTypes(51) +
                 "</acceptedObjectType>"
                 "<acceptedObjectType><objectType></objectType><physicalType>exe</physicalType>"
                 "</acceptedObjectType>"
                 "<acceptedObjectType><objectType>doc</objectType><group><physicalType>pdf"
                 "</physicalType></group></acceptedObjectType>"
                 "<librarySearchFilter><id>recent</id><label>Recent</label><icon>r.png</icon>"
                 "</librarySearchFilter><librarySearchFilter><id>all</id><label>All</label>"
                 "</librarySearchFilter>"));
  LibraryServiceInfo info = Describe(library_modes::kImage, service.url("/img"));
  EXPECT_EQ(info.described, 1);
  EXPECT_EQ(info.name, "Pictures");
  EXPECT_EQ(info.baseURL, "http://img.test/");
  EXPECT_EQ(info.maxUploadSize, 250000);
  EXPECT_EQ(info.browseEnabled, 1);
  EXPECT_EQ(info.searchEnabled, 1);
  EXPECT_EQ(info.uploadToRootContainerEnabled, 1);
  EXPECT_EQ(info.uploadToSubContainerEnabled, 0);
  EXPECT_EQ(info.uploadReplaceEnabled, 0);
  EXPECT_EQ(info.uploadCompressionType, "zip");
  EXPECT_EQ(info.uploadEncodingType, "base64");
  EXPECT_EQ(info.uploadPacketSize, 4096);
  // The empty object type goes with its physical types; a type keeps its blanks, the physical
  // types (found at any depth) are trimmed, and the 51st is dropped.
  ASSERT_EQ(info.acceptedTypes.size(), 2u);
  EXPECT_EQ(info.acceptedTypes[0].objectType, " image");
  ASSERT_EQ(info.acceptedTypes[0].physicalTypes.size(), 50u);
  // The names count from 1, so index 49 holds "t50", the last entry kept.
  EXPECT_EQ(info.acceptedTypes[0].physicalTypes[49], "t50");
  // This is the "doc" type. It is third in the answer but second here, because the entry with the
  // empty object type takes no place in the list.
  EXPECT_EQ(info.acceptedTypes[1].physicalTypes.size(), 1u);
  ASSERT_EQ(info.searchFilters.size(), 2u);
  EXPECT_EQ(info.searchFilters[0].id, "recent");
  EXPECT_EQ(info.searchFilters[0].icon, "r.png");
  // The second filter has no icon element; it is still kept, with an empty icon.
  EXPECT_TRUE(info.searchFilters[1].icon.IsEmpty());

  const std::string request = service.lastRequest();
  EXPECT_EQ(Service::Header(request, "SOAPAction"),
            "http://www.quillnote.org/2004/web-services/doLibraryDescribe");
  EXPECT_EQ(Service::Header(request, "X-TagList"), "body,p");
  EXPECT_EQ(Service::Header(request, "X-Selected-URL"), "http://example.test/a.pdf");
  // Matches the body only as far as the language element, so this check leaves open what follows
  // it.
  EXPECT_NE(Service::Body(request).find("<doLibraryDescribe xmlns=\"http://www.quillnote.org/"
                                        "2004/web-services\"><lang>en</lang>"),
            std::string::npos);
}

TEST_F(LibraryDescribe, WhatTheAnswerLeavesOutKeepsItsDefault) {
  // Not searchable: the filters it lists are not read. An empty name keeps the URL.
  service.On("doLibraryDescribe",
             Service::Response("r", "<library><name> </name></library>"
                                    "<librarySearch><enabled>maybe</enabled></librarySearch>"
                                    "<librarySearchFilter><id>x</id></librarySearchFilter>"));
  LibraryServiceInfo info = Describe(library_modes::kImage, service.url("/img"));
  EXPECT_EQ(info.described, 1);
  // The name in the answer is a single blank, which counts as empty once trimmed.
  EXPECT_EQ(info.name, service.url("/img").c_str());
  EXPECT_EQ(info.uploadReplaceEnabled, 1);
  // "maybe" is none of the words for yes, so it reads as 0, and that in turn keeps the listed
  // filter out.
  EXPECT_EQ(info.searchEnabled, 0);
  EXPECT_TRUE(info.searchFilters.empty());
  EXPECT_TRUE(info.acceptedTypes.empty());
}

TEST_F(LibraryDescribe, TheDirectoryHasItsOwnOperationAndNames) {
  // Filters are offered under both names. Directory mode must take "d" from directorySearchFilter
  // and pass over the librarySearchFilter entry.
  service.On("doDirectoryDescribe",
             Service::Response("r", "<directory><name>People</name></directory>"
                                    "<directoryBrowse><enabled>true</enabled></directoryBrowse>"
                                    "<directorySearch><enabled>yes</enabled></directorySearch>"
                                    "<directorySearchFilter><id>d</id></directorySearchFilter>"
                                    "<librarySearchFilter><id>not-mine</id></librarySearchFilter>"));
  LibraryServiceInfo info = Describe(library_modes::kDirectory, service.url("/dir"));
  EXPECT_EQ(info.name, "People");
  EXPECT_EQ(info.browseEnabled, 1);
  ASSERT_EQ(info.searchFilters.size(), 1u);
  EXPECT_EQ(info.searchFilters[0].id, "d");
  // The blank after the operation name belongs to the expected value, as do the two blanks after
  // the element name below. The library operation has one blank less in both places, and the
  // comparisons are exact.
  EXPECT_EQ(Service::Header(service.lastRequest(), "SOAPAction"),
            "http://www.quillnote.org/2004/web-services/doDirectoryDescribe ");
  EXPECT_NE(Service::Body(service.lastRequest()).find("<doDirectoryDescribe  xmlns="),
            std::string::npos);
}

TEST_F(LibraryDescribe, FailuresLeaveTheRecordUndescribed) {
  const std::string url = service.url("/img");
  // Three ways to fail: an HTTP error status, a 200 whose body is not well-formed XML, and a SOAP
  // fault sent with status 200. The first two show a general text with the URL in brackets, the
  // fault shows its own text.
  struct Case {
    Service::Answer reply;
    std::string box;
  } cases[] = {
      {Service::Raw(503, "busy"), "Service is not available!: [" + url + "]"},
      {Service::Raw(200, "<html>"), "Service is not available!: [" + url + "]"},
      {Service::Fault("soap:Client", "Library closed", 200), "Library closed"},
  };
  for (const Case& c : cases) {
    service.On("doLibraryDescribe", c.reply);
    // Must exist before Describe runs to record its box, and is made anew for each case so that
    // the count below stays 1.
    ShownBoxes boxes;
    LibraryServiceInfo info = Describe(library_modes::kImage, url);
    EXPECT_EQ(info.described, 0);
    EXPECT_EQ(info.name, url.c_str());
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0].title, "Failed to upload file!");
    EXPECT_EQ(boxes.messages()[0].text, c.box);
  }
}

TEST_F(LibraryDescribe, TheTagListIsCutOnACharacterBoundary) {
  service.On("doLibraryDescribe", Service::Response("r", ""));
  // Each accented letter takes two bytes, so the second one would fill bytes 600 and 601. It is
  // dropped whole: 599 bytes arrive, not 600 ending in half a letter.
  tagList = CString(std::string(597, 'a') + "\xC3\xA9\xC3\xA9");  // 601 bytes
  Describe(library_modes::kImage, service.url("/img"));
  EXPECT_EQ(Service::Header(service.lastRequest(), "X-TagList"),
            std::string(597, 'a') + "\xC3\xA9");
}

}  // namespace
