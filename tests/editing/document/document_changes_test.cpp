// Change detection: the modification counter every edit raises, and the snapshots a comparison
// needs, which a load leaves unwritten until a change or a caller needs them.
#include <gtest/gtest.h>

#include <string>

#include "layout/tree/image_size_attributes.h"
#include "layout/tree/writer_flags.h"
#include "tests/support/test_document.h"

namespace {

class DocumentChanges : public ::testing::Test, public TestDocument {
 protected:
  DOCUMENT& doc = window.document;

  std::string Now() {
    CString out;
    window.GetDocumentMarkup(out, writer_flags::kSnapshot);
    return out.str();
  }
  // The first paragraph's text run, as an edit finds it.
  Element* FirstRun() { return doc.root->firstChild->firstChild; }
};

TEST_F(DocumentChanges, ALoadWritesNothingAndAnEditFirstKeepsThePageAsLoaded) {
  ASSERT_TRUE(window.LoadDocument("<p>one</p><p>two</p>"));
  const unsigned long long loaded = doc.GetModificationCount();
  // Nothing was written for the snapshots, and nothing is while nothing changes.
  EXPECT_TRUE(doc.undoBaseline.IsEmpty());
  EXPECT_FALSE(window.HasContentChanged());
  EXPECT_TRUE(doc.undoBaseline.IsEmpty());

  doc.WillModify();
  EXPECT_EQ(doc.GetModificationCount(), loaded + 1);
  EXPECT_EQ(doc.undoBaseline, "<p>one</p><p>two</p>");
  FirstRun()->text = "uno";
  EXPECT_TRUE(window.HasContentChanged());
  EXPECT_EQ(doc.GetContentSnapshot(), "<p>one</p><p>two</p>");
  EXPECT_EQ(doc.GetUndoBaseline(), "<p>one</p><p>two</p>");
  EXPECT_EQ(Now(), "<p>uno</p><p>two</p>");

  // An edit that gives the text back is no change: the texts are compared.
  doc.WillModify();
  FirstRun()->text = "one";
  EXPECT_FALSE(window.HasContentChanged());
}

TEST_F(DocumentChanges, EachLoadOfNewContentStartsAgainAndAFailedLoadChangesNothing) {
  ASSERT_TRUE(window.LoadDocument("<p>one</p>"));
  doc.WillModify();
  FirstRun()->text = "edited";
  const unsigned long long count = doc.GetModificationCount();
  EXPECT_FALSE(window.LoadDocument("<p>not <b>closed</p>"));
  EXPECT_EQ(doc.GetModificationCount(), count);
  EXPECT_TRUE(window.HasContentChanged());
  EXPECT_EQ(doc.GetContentSnapshot(), "<p>one</p>");

  ASSERT_TRUE(window.LoadDocument("<p>two</p>"));
  EXPECT_GT(doc.GetModificationCount(), count);
  EXPECT_FALSE(window.HasContentChanged());
  EXPECT_EQ(doc.GetContentSnapshot(), "<p>two</p>");
  EXPECT_EQ(doc.GetUndoBaseline(), "<p>two</p>");
}

TEST_F(DocumentChanges, ALoadOfTheDocumentsOwnKeepsTheContentItReplaces) {
  // As an undo step loads an older snapshot: changes are still told from the host's content.
  ASSERT_TRUE(window.LoadDocument("<p>one</p>"));
  ASSERT_TRUE(doc.LoadDocument("<p>other</p>"));
  EXPECT_TRUE(window.HasContentChanged());
  EXPECT_EQ(doc.GetContentSnapshot(), "<p>one</p>");
  EXPECT_EQ(doc.GetUndoBaseline(), "<p>other</p>");
  ASSERT_TRUE(doc.LoadDocument("<p>one</p>"));
  EXPECT_FALSE(window.HasContentChanged());
}

TEST_F(DocumentChanges, TheEditPathsOfTheDocumentRaiseTheCounter) {
  ASSERT_TRUE(window.LoadDocument("<p><b>bold</b></p><p><img src=\"missing.png\" width=\"5\"/></p>"));
  unsigned long long count = doc.GetModificationCount();
  Element* bold = doc.root->firstChild->FindChildOfKind(tag_code::kB);
  ASSERT_NE(bold, nullptr);
  doc.RemoveUnexpectTag(bold->firstChild);
  EXPECT_GT(doc.GetModificationCount(), count);
  EXPECT_TRUE(window.HasContentChanged());
  EXPECT_EQ(doc.GetContentSnapshot(), "<p><b>bold</b></p><p><img src=\"missing.png\" width=\"5\" alt=\"\" /></p>");

  count = doc.GetModificationCount();
  EXPECT_TRUE(UpdateImageSizeAttributes(doc.root, "missing.png", nullptr));
  EXPECT_GT(doc.GetModificationCount(), count);
}

}  // namespace
