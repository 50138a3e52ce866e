#include "platform/user/input_method.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <string>

#include "tests/support/window_input.h"

namespace {

void Commit(HWND window, const char* utf8) {
  QInputMethodEvent event;
  event.setCommitString(QString::fromUtf8(utf8));
  QApplication::sendEvent(WidgetOf(window), &event);
}

// Reads the commit while it handles the message; leaves the rest to the default.
struct CommitReader : LoggingWnd {
  std::string read;
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_IME_COMPOSITION && (lp & GCS_RESULTSTR)) {
      read = GetInputMethodResult().str();
      log.push_back({message, wp, lp});
      return 0;
    }
    return LoggingWnd::WindowProc(message, wp, lp);
  }
};

}  // namespace

TEST(InputMethod, ACommitIsOneMessageAndTheDefaultTypesItCharacterByCharacter) {
  LoggingWnd plain;
  plain.CreateEx(0, nullptr, "plain", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
  EXPECT_TRUE(EnableInputMethod(plain.m_hWnd, TRUE));
  EXPECT_TRUE(WidgetOf(plain.m_hWnd)->testAttribute(Qt::WA_InputMethodEnabled));
  Commit(plain.m_hWnd, "\xE4\xB8\xAD\xF0\x9F\x98\x80");  // a CJK character and an emoji
  ASSERT_EQ(plain.Of(WM_IME_COMPOSITION).size(), 1u);
  auto chars = plain.Of(WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wp, 0x4E2Du);
  EXPECT_EQ(chars[1].wp, 0x1F600u);

  CommitReader reader;
  reader.CreateEx(0, nullptr, "reader", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
  EnableInputMethod(reader.m_hWnd, TRUE);
  Commit(reader.m_hWnd, "ab");
  EXPECT_EQ(reader.read, "ab");
  EXPECT_TRUE(reader.Of(WM_CHAR).empty());
  EXPECT_EQ(GetInputMethodResult(), "");  // only while the message is handled
  // A preedit without a commit sends nothing.
  Commit(reader.m_hWnd, "");
  EXPECT_EQ(reader.Of(WM_IME_COMPOSITION).size(), 1u);
}
