/*
 * Drives an upload client through a site bound to a document and checks the markup found at the
 * caret afterwards. The fixture joins a test service, an editing driver, the site and the client;
 * its chooseTarget callback fills in the upload target and records the request, while
 * contentChanged counts edits. Both tests load markup in which a bar marks the caret, upload a
 * small file and compare the markup read back.
 */
#include "net/upload/document_upload_site.h"

#include <gtest/gtest.h>

#include "foundation/services/process_values.h"
#include "net/upload/upload_client.h"
#include "net/upload/upload_target.h"
#include "tests/support/editing_driver.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/upload_test_service.h"

namespace {

class DocumentUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    ProcessValues::tempFolder = temp.path().c_str();
    site.chooseTarget = [this](const UploadTargetRequest& request, UploadTarget& target) {
      requests.push_back(request);
      target.serviceURL = service.url("/upload").c_str();
      target.baseURL = "http://files.test/a&b";
      target.compressionType = "no compression";
      target.acceptedTypes = "pdf,png,";
      return true;
    };
    site.contentChanged = [this] { ++changes; };
  }

  UploadTestService service;
  TestDocument doc;
  // The order of these members matters: driver, site and client are built from members declared
  // above them.
  EditingDriver driver{doc};
  DocumentUploadSite site{doc.window};
  UploadClient client{&doc.control, site};
  ScratchFolder files, temp;
  ShownBoxes boxes;
  std::vector<UploadTargetRequest> requests;
  int changes = 0;
};

TEST_F(DocumentUpload, TheUploadedFileIsLinkedAtTheCaret) {
  ASSERT_TRUE(driver.Load("<p>see he|re</p>"));
  service.storedName = "report <1>.pdf";
  // The link text and address come from this stored name, not from report.pdf. The title is kept
  // with its quotes escaped, and onclick is dropped.
  service.attrs = {{"title", "Q1 \"final\""}, {"onclick", "steal()"}};
  const std::string path = files.Write("report.pdf", "%PDF");
  int status = 0;
  ASSERT_EQ(client.FileUpload(path.c_str(), status, nullptr, upload_kinds::kFile, 0, 0), 1);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].tagList, "body,p");
  EXPECT_EQ(driver.Markup(),
            "<p>see he<a href=\"http://files.test/a&amp;b/report%20%3C1%3E.pdf\" "
            "title=\"Q1 &quot;final&quot;\">report &lt;1&gt;.pdf</a>|re</p>");
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(DocumentUpload, ALockedPlaceTakesNothing) {
  ASSERT_TRUE(driver.Load("<p style=\"-qn-lock: true\">lo|cked</p>"));
  const std::string path = files.Write("report.pdf", "%PDF");
  int status = 0;
  // The upload still returns 1; the lock only keeps the link out of the paragraph, so
  // contentChanged is not called.
  EXPECT_EQ(client.FileUpload(path.c_str(), status, nullptr, upload_kinds::kFile, 0, 0), 1);
  EXPECT_EQ(driver.Markup(), "<p style=\"-qn-lock: true\">lo|cked</p>");
  EXPECT_EQ(changes, 0);
}

}  // namespace
