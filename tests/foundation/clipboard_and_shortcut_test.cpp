/*
 * Checks text placed on the application's clipboard and the resolving of symbolic links on disk.
 * In both tests the steps share state, the clipboard or the output string, so their order matters.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <unistd.h>

#include "foundation/clipboard_text.h"
#include "foundation/shortcut_links.h"
#include "platform/user/clipboard.h"
#include "tests/support/scratch_folder.h"

TEST(CopyTextToClipboard, OffersPlainTextAndTheExtraFormat) {
  UINT drag = RegisterClipboardFormat("TarvoDragDrop");
  CopyTextToClipboard(nullptr, "<b>gr\xC3\xBC\xC3\x9F</b>", drag);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toStdString(), "<b>gr\xC3\xBC\xC3\x9F</b>");
  EXPECT_EQ(data->data(QString::fromStdString(ClipboardMimeType(drag))).toStdString(),
            "<b>gr\xC3\xBC\xC3\x9F</b>");

  CopyTextToClipboard(nullptr, "plain");
  // Fetched again, since the earlier pointer may not outlive a change of the clipboard.
  data = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(data->text().toStdString(), "plain");
  // A copy without the extra format replaces the whole content, so the format offered before is
  // gone.
  EXPECT_FALSE(IsClipboardFormatAvailable(drag));

  CopyTextToClipboard(nullptr, nullptr, drag);  // nothing at all
  // Null text leaves the clipboard as the previous copy set it.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "plain");
}

TEST(ResolveShortcut, ALinkGivesItsTargetAndAnythingElseThePathItself) {
  ScratchFolder folder;
  std::string target = folder.Write("docs/report.xhtml", "<p/>");
  std::string link = folder / "report-link";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  std::string dangling = folder / "dangling";
  ASSERT_EQ(symlink((folder / "missing").c_str(), dangling.c_str()), 0);

  CString out;
  ResolveShortcut(link.c_str(), out);
  EXPECT_EQ(out.str(), target);
  ResolveShortcut(target.c_str(), out);
  EXPECT_EQ(out.str(), target);
  // A link whose target is missing gives its own path, not the missing one.
  ResolveShortcut(dangling.c_str(), out);
  EXPECT_EQ(out.str(), dangling);
  ResolveShortcut((folder / "none.lnk").c_str(), out);
  EXPECT_EQ(out.str(), folder / "none.lnk");
  ResolveShortcut(nullptr, out);
  // Null empties the output, which still held the previous path.
  EXPECT_EQ(out, "");
}
