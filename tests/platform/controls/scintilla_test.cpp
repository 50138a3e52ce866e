/*
 * Tests the source editor control through its window messages and its direct function. A fixture
 * makes a host window, creates the editor in it and fetches the function and pointer that later
 * calls go through. The host records commands, notifications and the keys offered to it for
 * routing. The tests cover text as UTF-8 bytes, XML styling and folding, undo, keys that do or do
 * not pass the routing, and mouse events sent to the editor's inner widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <string>

#include "platform/controls/common_controls.h"
#include "platform/controls/scintilla.h"
#include "platform/user/keyboard.h"
#include "tests/support/window_input.h"

namespace {

// The control window around a source view: it records the view's notifications and takes
// Ctrl+B away before the view sees it, as the control's key routing does.
struct Host : LoggingWnd {
  Host() { CreateEx(0, nullptr, "control", WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0); }
  std::vector<std::pair<int, int>> commands;
  std::vector<SCNotification> notes;
  std::vector<WPARAM> routed;
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_COMMAND) commands.push_back({LOWORD(wp), HIWORD(wp)});
    // The whole structure is copied, since the pointer in lParam is only good while the message is
    // being handled.
    if (message == WM_NOTIFY) notes.push_back(*reinterpret_cast<SCNotification*>(lp));
    return LoggingWnd::WindowProc(message, wp, lp);
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN) return FALSE;
    // Recorded before the decision, so keys the host takes are listed as well as those it lets
    // through. Returning TRUE keeps a key from the editor; a negative key state means that Ctrl is
    // down.
    routed.push_back(msg->wParam);
    return msg->wParam == 'B' && GetKeyState(VK_CONTROL) < 0;
  }
};

// An editor inside its host. The host is declared first, so its window exists by the time the
// constructor creates the editor as its child.
struct SourceView {
  Host host;
  HWND window = nullptr;
  SciFnDirect direct = nullptr;
  LPARAM pointer = 0;
  SourceView() {
    // The class has to be registered before a window of it can be made, and the window must exist
    // before it can be asked for its function and pointer.
    Scintilla_RegisterClasses(nullptr);
    window = CreateWindowEx(WS_EX_CLIENTEDGE, SCINTILLA_CLASS, "TarvoXEditor", WS_CHILD | WS_VISIBLE, 1, 1, 400,
                            300, host.m_hWnd, 6001);
    direct = reinterpret_cast<SciFnDirect>(SendMessage(window, SCI_GETDIRECTFUNCTION));
    pointer = SendMessage(window, SCI_GETDIRECTPOINTER);
  }
  LRESULT Send(UINT message, WPARAM wp = 0, LPARAM lp = 0) { return direct(pointer, message, wp, lp); }
  LRESULT SetText(const char* text) { return Send(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
  LRESULT SetProperty(const char* key, const char* value) {
    return Send(SCI_SETPROPERTY, reinterpret_cast<WPARAM>(key), reinterpret_cast<LPARAM>(value));
  }
  // The length does not count the closing NUL, so the buffer gets one byte more for it, and the
  // resize afterwards cuts it off again.
  std::string Text() {
    LRESULT length = Send(SCI_GETLENGTH);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Send(SCI_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
  }
};

}  // namespace

TEST(Scintilla, TheDirectFunctionCarriesUtf8TextWhateverCodePageIsAsked) {
  SourceView view;
  ASSERT_NE(view.window, nullptr);
  ASSERT_NE(view.direct, nullptr);
  const char* text = "<p lang=\"ru\">\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xB8\xAD</p>";
  // Asking for another code page and character set must leave the editor in UTF-8; otherwise the
  // mixed Russian and Chinese text could not come back byte for byte.
  view.Send(SCI_SETCODEPAGE, 936);
  view.Send(SCI_STYLESETCHARACTERSET, STYLE_DEFAULT, 204);
  EXPECT_EQ(view.Send(SCI_GETCODEPAGE), static_cast<LRESULT>(SC_CP_UTF8));
  view.SetText(text);
  EXPECT_EQ(view.Text(), text);
  EXPECT_EQ(view.Send(SCI_GETLENGTH), static_cast<LRESULT>(std::string(text).size()));  // bytes
  // SendMessage reaches the same editor.
  EXPECT_EQ(SendMessage(view.window, SCI_GETLENGTH), view.Send(SCI_GETLENGTH));
  // The view told its parent of the change, by its id.
  EXPECT_NE(std::find(view.host.commands.begin(), view.host.commands.end(), std::make_pair(6001, int(SCEN_CHANGE))),
            view.host.commands.end());
  // Gone: the function answers nothing.
  DestroyWindow(view.window);
  // The window is gone but the function and pointer are still held, and a call through them must
  // answer 0.
  EXPECT_EQ(view.Send(SCI_GETLENGTH), 0);
}

TEST(Scintilla, TheXmlLexerStylesMarkupAndFoldsItsElements) {
  SourceView view;
  view.Send(SCI_SETLEXER, SCLEX_XML);
  EXPECT_EQ(view.Send(SCI_GETLEXER), static_cast<LRESULT>(SCLEX_XML));
  // Folding is switched on before the text is styled, because the fold levels are worked out in
  // the same pass as the styles.
  view.SetProperty("fold", "1");
  view.SetProperty("fold.html", "1");
  view.SetText("<body>\n<p class=\"a\">x</p>\n<!-- c -->\n</body>\n");
  view.Send(SCI_COLOURISE, 0, -1);
  EXPECT_EQ(view.Send(SCI_GETSTYLEAT, 1), 1);    // a tag
  // The first line takes positions 0 to 6, so the second starts at 7: "class" begins at 10, the
  // value's "a" is at 17, and the comment line starts at 26.
  EXPECT_EQ(view.Send(SCI_GETSTYLEAT, 10), 3);   // an attribute
  EXPECT_EQ(view.Send(SCI_GETSTYLEAT, 17), 6);   // a double-quoted value
  EXPECT_EQ(view.Send(SCI_GETSTYLEAT, 27), 9);   // a comment
  LRESULT level = view.Send(SCI_GETFOLDLEVEL, 0);
  EXPECT_TRUE(level & SC_FOLDLEVELHEADERFLAG);
  EXPECT_EQ(level & SC_FOLDLEVELNUMBERMASK, SC_FOLDLEVELBASE);
  EXPECT_EQ(view.Send(SCI_GETLASTCHILD, 0, -1), 3);
  view.Send(SCI_TOGGLEFOLD, 0);
  EXPECT_FALSE(view.Send(SCI_GETFOLDEXPANDED, 0));
  EXPECT_FALSE(view.Send(SCI_GETLINEVISIBLE, 1));
  view.Send(SCI_SETMARGINWIDTHN, 1, 30);
  view.Send(SCI_SETMARGINTYPEN, 1, SC_MARGIN_NUMBER);
  EXPECT_EQ(view.Send(SCI_GETMARGINWIDTHN, 1), 30);
  view.Send(SCI_SETWRAPMODE, SC_WRAP_WORD);
  EXPECT_EQ(view.Send(SCI_GETWRAPMODE), SC_WRAP_WORD);
}

TEST(Scintilla, UndoAndClipboardCommandsWork) {
  SourceView view;
  view.SetText("<p>a</p>");
  // Setting the text counts as an edit that can be undone, so the buffer is emptied to make the
  // cut below the only step.
  EXPECT_TRUE(view.Send(SCI_CANUNDO));
  view.Send(SCI_EMPTYUNDOBUFFER);
  EXPECT_FALSE(view.Send(SCI_CANUNDO));
  // Positions 3 to 4 enclose the "a" between the two tags.
  view.Send(SCI_SETSEL, 3, 4);
  EXPECT_EQ(view.Send(SCI_GETSELECTIONSTART), 3);
  EXPECT_EQ(view.Send(SCI_GETSELECTIONEND), 4);
  view.Send(SCI_CUT);
  EXPECT_EQ(view.Text(), "<p></p>");
  view.Send(SCI_UNDO);
  EXPECT_EQ(view.Text(), "<p>a</p>");
  view.Send(SCI_SELECTALL);
  EXPECT_EQ(view.Send(SCI_GETSELECTIONEND), 8);
}

TEST(Scintilla, KeysPassTheControlsRoutingFirstAndCanBeHandedOnDirectly) {
  SourceView view;
  view.SetText("ab");
  view.Send(SCI_SETSEL, 1, 1);
  // The caret stands between "a" and "b". Ctrl+B must change nothing, and the plain x then goes in
  // at that same place.
  PressKey(view.window, Qt::Key_B, Qt::ControlModifier, "\x02");  // taken by the control
  PressKey(view.window, Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(view.Text(), "axb");
  EXPECT_EQ(view.host.routed, (std::vector<WPARAM>{'B', 'X'}));
  // A key handed on through the direct function reaches the editor past the routing.
  view.Send(WM_KEYDOWN, VK_RETURN);
  // After Return the caret is at 3, in front of the "b", and End takes it to 4.
  view.Send(WM_KEYDOWN, VK_END);
  EXPECT_EQ(view.Text(), "ax\nb");  // the editor's line end on Linux
  EXPECT_EQ(view.host.routed.size(), 2u);
  EXPECT_EQ(view.Send(SCI_GETSELECTIONSTART), 4);
}

TEST(Scintilla, WithoutItsOwnPopupARightClickAsksTheParentAndAMarginClickIsTold) {
  SourceView view;
  // With the built-in menu off, the right click is passed to the parent as WM_CONTEXTMENU, with
  // the editor's window and the screen position.
  view.Send(SCI_USEPOPUP, 0);
  QWidget* editor = WidgetOf(view.window);
  // Mouse events have to go to the scroll area's viewport, the inner widget that receives them,
  // not to the editor's outer one.
  QWidget* surface = editor->findChild<QWidget*>("qt_scrollarea_viewport");
  ASSERT_NE(surface, nullptr);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 50), surface->mapToGlobal(QPoint(50, 50)));
  QApplication::sendEvent(surface, &menu);
  auto asked = view.host.Of(WM_CONTEXTMENU);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HWND>(asked[0].wp), view.window);
  EXPECT_EQ(GET_X_LPARAM(asked[0].lp), surface->mapToGlobal(QPoint(50, 50)).x());

  view.SetText("<a>\n<b/>\n</a>\n");
  // With margins 0 and 1 at width 0, margin 2 begins at the left edge, and its 14 pixels contain
  // the click at x = 5.
  for (int margin = 0; margin < 2; ++margin) view.Send(SCI_SETMARGINWIDTHN, static_cast<WPARAM>(margin), 0);
  view.Send(SCI_SETMARGINWIDTHN, 2, 14);
  // A margin reports clicks only once it is made sensitive.
  view.Send(SCI_SETMARGINSENSITIVEN, 2, 1);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), surface->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  QApplication::sendEvent(surface, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), surface->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier);
  QApplication::sendEvent(surface, &release);
  // The change of text is told by WM_COMMAND, which leaves the margin click as the single
  // WM_NOTIFY.
  ASSERT_EQ(view.host.notes.size(), 1u);
  EXPECT_EQ(view.host.notes[0].nmhdr.code, SCN_MARGINCLICK);
  EXPECT_EQ(view.host.notes[0].nmhdr.idFrom, 6001u);
  EXPECT_EQ(view.host.notes[0].margin, 2);
  EXPECT_EQ(view.host.notes[0].modifiers & (SCMOD_SHIFT | SCMOD_CTRL), SCMOD_SHIFT | SCMOD_CTRL);
  // The position is the start of the line clicked, 0 for the first one.
  EXPECT_EQ(view.host.notes[0].position, 0);
}
