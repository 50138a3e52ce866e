// The component's C entry points, as a host calls them.
#include "control/exports.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/com/com_types.h"
#include "tests/support/scripted_http_server.h"

namespace {

// The text handed out must be freed with QnFreeText, so it is copied first. A null result becomes
// "(null)", which keeps a missing property apart from an empty one.
std::string Text(QnEditor* editor, const char* name) {
  char* value = QnGetTextProperty(editor, name);
  std::string text = value ? value : "(null)";
  QnFreeText(value);
  return text;
}

struct Events {
  std::vector<std::string> seen;
  // Static, so that it can serve as a plain callback; the context pointer brings the object back.
  // One argument 4 gives "-609 ReadyStateChange 4".
  static void Record(void* context, int dispid, const char* name, int count,
                     const char* const* arguments) {
    std::string line = std::to_string(dispid) + " " + name;
    for (int i = 0; i < count; ++i) line += std::string(" ") + arguments[i];
    static_cast<Events*>(context)->seen.push_back(line);
  }
};

}  // namespace

TEST(Exports, AnEditorIsMadeByItsProgIdAndReachedByPropertyNames) {
  ClearProxyEnvironment();
  EXPECT_EQ(QnCreateEditor("Nothing.Else"), nullptr);
  EXPECT_EQ(QnCreateEditor(nullptr), nullptr);
  // The ProgID is matched without regard to case; the next test spells it with capitals.
  QnEditor* editor = QnCreateEditor("quillnote.xhtmleditor");
  ASSERT_NE(editor, nullptr);
  // 1 means that an editor is still alive; after the release the answer is 0.
  EXPECT_EQ(QnCanUnloadNow(), 1);

  EXPECT_EQ(QnSetTextProperty(editor, "Lang", " de "), 0);
  EXPECT_EQ(Text(editor, "Lang"), "de");
  EXPECT_EQ(QnSetIntProperty(editor, "Options", 0x10), 0);
  EXPECT_EQ(Text(editor, "Options"), "16");
  EXPECT_EQ(QnSetIntProperty(editor, "ShowToolbar", 0), 0);
  EXPECT_EQ(Text(editor, "ShowToolbar"), "False");
  EXPECT_EQ(QnSetTextProperty(editor, "Version", "9"), CTL_E_SETNOTSUPPORTED);
  EXPECT_EQ(QnSetTextProperty(editor, "NoSuchProperty", "x"), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(QnGetTextProperty(editor, "NoSuchProperty"), nullptr);
  EXPECT_EQ(QnSetTextProperty(nullptr, "Lang", "x"), E_INVALIDARG);

  // The null name at the end is within the count of 4: it is passed over and the call still
  // succeeds.
  const char* names[] = {"CSS", "ProxyPassword", "Value", nullptr};
  const char* values[] = {"p{}", "pw", "<p>x</p>", "ignored"};
  EXPECT_EQ(QnLoadProperties(editor, names, values, 4), 0);
  EXPECT_EQ(Text(editor, "CSS"), "p{}");
  // Loading starts afresh, so the "de" set above doesn't survive.
  EXPECT_EQ(Text(editor, "Lang"), "en");  // absent from the list: the default
  std::vector<std::string> saved;
  QnSaveProperties(
      editor,
      [](void* context, const char* name, const char* value) {
        static_cast<std::vector<std::string>*>(context)->push_back(std::string(name) + "=" + value);
      },
      &saved);
  EXPECT_NE(std::find(saved.begin(), saved.end(), "Value=<p>x</p>"), saved.end());
  // The password was loaded but must never be written out.
  for (const std::string& pair : saved) EXPECT_NE(pair.rfind("ProxyPassword=", 0), 0u);

  QnReleaseEditor(editor);
  EXPECT_EQ(QnCanUnloadNow(), 0);
}

TEST(Exports, ShowingTheEditorCompletesItsReadyStateTwice) {
  QWidget host;
  host.resize(400, 300);
  QnEditor* editor = QnCreateEditor("Quillnote.XHTMLEditor");
  Events events;
  // Subscribed before showing, since both notifications come during that call.
  const unsigned cookie = QnAdviseEvents(editor, &Events::Record, &events);
  EXPECT_NE(cookie, 0u);
  EXPECT_EQ(QnShowEditor(editor, &host, 0, 0, 400, 300), 0);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"-609 ReadyStateChange 4",
                                                   "-609 ReadyStateChange 4"}));
  // Ends the subscription while events, which it points to, still exists.
  EXPECT_EQ(QnUnadviseEvents(editor, cookie), 0);
  QnMoveEditor(editor, 0, 0, 200, 100);
  QnReleaseEditor(editor);
}
