/*
 * Drives the clipboard functions against Qt's clipboard and checks the global memory blocks that
 * carry the data. A session runs from OpenClipboard to CloseClipboard: data set within it is
 * looked for on the system clipboard after the close and read back in a second session. A block
 * accepted by SetClipboardData belongs to the clipboard, while a refused one stays with the
 * caller.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstring>
#include <string>

#include "platform/user/clipboard.h"
#include "platform/user/global_memory.h"

namespace {

HGLOBAL TextBlock(const std::string& text) {
  // The block is larger than the text, so a reader has to stop at the terminating zero and not at
  // the end of the block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 10);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

// The block still belongs to the clipboard, so it is unlocked here but not freed. The text is
// copied before the unlock.
std::string ReadBlock(UINT format) {
  HGLOBAL block = GetClipboardData(format);
  if (!block) return "<none>";
  std::string text(static_cast<const char*>(GlobalLock(block)));
  GlobalUnlock(block);
  return text;
}

}  // namespace

TEST(Clipboard, RegisteredFormatsKeepOneIdForTheLifeOfTheProcess) {
  UINT drag = RegisterClipboardFormat("TarvoDragDrop");
  UINT html = RegisterClipboardFormat("HTML Format");
  // Registered formats start at 0xC000, above the predefined ones such as CF_TEXT.
  EXPECT_GE(drag, 0xC000u);
  EXPECT_NE(drag, html);
  // Case does not matter when a name is looked up, and the spelling registered first is the one
  // reported below.
  EXPECT_EQ(RegisterClipboardFormat("tarvodragdrop"), drag);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
  char name[64];
  EXPECT_GT(GetClipboardFormatName(drag, name, sizeof name), 0);
  EXPECT_STREQ(name, "TarvoDragDrop");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);
  EXPECT_EQ(ClipboardMimeType(html), "application/x-quillnote-html-format");
}

TEST(Clipboard, TextAndARegisteredFormatReachTheSystemClipboardTogether) {
  UINT drag = RegisterClipboardFormat("TarvoDragDrop");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // one session at a time
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_NE(SetClipboardData(CF_TEXT, TextBlock("na\xC3\xAFve <b>")), nullptr);
  EXPECT_NE(SetClipboardData(drag, TextBlock("<p>na\xC3\xAFve</p>")), nullptr);
  EXPECT_TRUE(CloseClipboard());

  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toStdString(), "na\xC3\xAFve <b>");
  EXPECT_EQ(data->data("application/x-quillnote-tarvodragdrop").toStdString(),
            "<p>na\xC3\xAFve</p>");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(drag));

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(ReadBlock(CF_TEXT), "na\xC3\xAFve <b>");
  EXPECT_EQ(ReadBlock(drag), "<p>na\xC3\xAFve</p>");
  // Nobody set this format: it is converted from the text. The third character takes two bytes in
  // UTF-8 but one UTF-16 unit, so it sits at index 2.
  HGLOBAL wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(static_cast<const char16_t*>(GlobalLock(wide))[2], u'\u00EF');
  GlobalUnlock(wide);
  EXPECT_EQ(ReadBlock(RegisterClipboardFormat("Never Set")), "<none>");
  CloseClipboard();
  // Outside a session nothing is read or written.
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  HGLOBAL stray = TextBlock("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, stray), nullptr);
  // The clipboard refused the block, so it is still the test's to free.
  GlobalFree(stray);
}

TEST(Clipboard, EmptyingWithoutDataClearsTheSystemClipboard) {
  QGuiApplication::clipboard()->setText("old");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Nothing was set in this session, and the old text must be gone all the same.
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST(GlobalMemory, BlocksAreZeroedAndKeepTheirSize) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 12);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 12u);
  auto* bytes = static_cast<const char*>(GlobalLock(block));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bytes[i], 0);
  // False is the normal result here: the last lock is released and none remains.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0), nullptr);
}
