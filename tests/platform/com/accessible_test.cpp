/*
 * Checks the bridge through which Qt's accessibility layer reads a window's IAccessible object. A
 * test window answers WM_GETOBJECT with a result made by LresultFromObject, and the Qt interface
 * of its widget then reports the object's name, role, state, place and text. The tests install the
 * bridge and give the window its object before they ask Qt for that interface. Text offsets are
 * bytes on the object's side and characters on Qt's, so the sample text holds two-byte letters.
 * The last test takes the message result apart by hand to follow its reference count.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include "platform/com/accessible.h"
#include "platform/com/object_safety.h"
#include "tests/support/window_input.h"

namespace {

// An accessible object as a window hands it out: fixed texts, the window's place asked for
// each time, and, for an editing area, its text and caret.
class TestAccessible : public IAccessible, public IAccessibleEditText {
 public:
  // The flag makes the object an editing area: it changes the name and role and decides whether
  // IAccessibleEditText is offered.
  explicit TestAccessible(bool editing) : editing_(editing) {}
  // Set once the window has been created and before its place is asked for, since accLocation
  // measures this handle.
  HWND window = nullptr;
  // Release() lowers this count and deletes nothing, because the tests keep the object on the
  // stack.
  LONG refs = 1;
  // 13 bytes but 11 characters: the e-acute takes bytes 1 and 2, the o-umlaut bytes 8 and 9.
  CString text = "h\xC3\xA9llo w\xC3\xB6rld";
  long caret = 3;  // bytes: after "h" and the two bytes of the e-acute
  // Byte offsets; equal values mean that nothing is selected.
  long selStart = 0, selEnd = 0;
  int locationAsked = 0;

  // The class has two interface bases, so the pointer is cast to the requested one before it is
  // stored. A void pointer keeps no type, and the receiver could not correct the address
  // afterwards. An unsupported interface gives null and leaves the count alone.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible)
      *out = static_cast<IAccessible*>(this);
    else if (iid == IID_IAccessibleEditText && editing_)
      *out = static_cast<IAccessibleEditText*>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    ++refs;
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG Release() override { return static_cast<ULONG>(--refs); }
  // The automation calls answer E_NOTIMPL, so a reader has to use the IAccessible methods
  // themselves.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, const char* const*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, Variant*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT get_accParent(IDispatch** p) override { *p = nullptr; return S_OK; }
  HRESULT get_accChildCount(long* c) override { *c = 0; return S_OK; }
  HRESULT get_accChild(Variant, IDispatch** c) override { *c = nullptr; return S_OK; }
  // Each call allocates a new string, which by COM convention belongs to the caller.
  HRESULT get_accName(Variant, BSTR* n) override { *n = SysAllocStringUtf8(editing_ ? "Document" : "X Editor"); return S_OK; }
  HRESULT get_accValue(Variant, BSTR* v) override { *v = SysAllocStringUtf8(""); return S_OK; }
  HRESULT get_accDescription(Variant, BSTR* d) override { *d = SysAllocStringUtf8("a control for editing xhtml"); return S_OK; }
  HRESULT get_accRole(Variant, Variant* r) override { *r = Variant(editing_ ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_PUSHBUTTON); return S_OK; }
  HRESULT get_accState(Variant, Variant* s) override { *s = Variant(STATE_SYSTEM_HOTTRACKED); return S_OK; }
  HRESULT get_accHelp(Variant, BSTR* h) override { *h = nullptr; return S_OK; }
  HRESULT get_accHelpTopic(BSTR* f, Variant, long* t) override { *f = nullptr; *t = 0; return S_OK; }
  HRESULT get_accKeyboardShortcut(Variant, BSTR* k) override { *k = nullptr; return S_OK; }
  HRESULT get_accFocus(Variant* c) override { *c = Variant(); return S_OK; }
  HRESULT get_accSelection(Variant* c) override { *c = Variant(); return S_OK; }
  HRESULT get_accDefaultAction(Variant, BSTR* a) override { *a = SysAllocStringUtf8("Press"); return S_OK; }
  HRESULT accSelect(long, Variant) override { return S_OK; }
  // The window gives edges in screen coordinates, while the caller wants a size, so width is right
  // minus left and height is bottom minus top. The counter shows whether the place was asked for
  // again or remembered.
  HRESULT accLocation(long* l, long* t, long* w, long* h, Variant) override {
    ++locationAsked;
    RECT r;
    GetWindowRect(window, &r);
    *l = r.left, *t = r.top, *w = r.right - r.left, *h = r.bottom - r.top;
    return S_OK;
  }
  HRESULT accNavigate(long, Variant, Variant* e) override { *e = Variant(); return S_OK; }
  HRESULT accHitTest(long, long, Variant* c) override { *c = Variant(0L); return S_OK; }
  HRESULT accDoDefaultAction(Variant) override { return S_OK; }
  HRESULT put_accName(Variant, BSTR) override { return S_OK; }
  HRESULT put_accValue(Variant, BSTR) override { return S_OK; }
  HRESULT get_text(CString* t) override { *t = text; return S_OK; }
  // Caret and selection are passed on unchecked, so a test can hand over an offset past the end or
  // a reversed selection and see how the reader copes.
  HRESULT get_caretOffset(long* o) override { *o = caret; return S_OK; }
  HRESULT get_selection(long* s, long* e) override { *s = selStart; *e = selEnd; return S_OK; }

 private:
  bool editing_;
};

// A window that answers WM_GETOBJECT with its object.
struct AccessibleWnd : LoggingWnd {
  TestAccessible* object = nullptr;
  // Until an object is set, the message falls through to the base class like the others. The
  // wParam has to be passed on, because LresultFromObject expects the value that came with
  // WM_GETOBJECT.
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_GETOBJECT && object)
      return LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object));
    return LoggingWnd::WindowProc(message, wp, lp);
  }
};

}  // namespace

TEST(Accessibility, QtReadsTheWindowsObjectAndAsksForItsPlaceEachTime) {
  InstallAccessibleObjectBridge();
  TestAccessible object(false);  // outlives the windows, whose readers hold it
  LoggingWnd top;
  top.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(50, 50, 450, 350), nullptr, 0);
  AccessibleWnd control;
  control.CreateEx(0, nullptr, "control", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &top, 0);
  object.window = control.m_hWnd;
  control.object = &object;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(WidgetOf(control.m_hWnd));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "X Editor");
  EXPECT_EQ(face->text(QAccessible::Description).toStdString(), "a control for editing xhtml");
  EXPECT_EQ(face->role(), QAccessible::Button);
  EXPECT_TRUE(face->state().hotTracked);
  EXPECT_FALSE(face->state().focused);
  RECT r;
  control.GetWindowRect(&r);
  // The rectangle at creation runs from 10 to 310 and from 10 to 210, which makes 300 by 200. The
  // corner is compared in screen coordinates, as GetWindowRect gives it.
  EXPECT_EQ(face->rect(), QRect(r.left, r.top, 300, 200));
  // MoveWindow takes a position and a size, not edges, so the window is now 100 by 50.
  control.MoveWindow(30, 40, 100, 50);
  control.GetWindowRect(&r);
  EXPECT_EQ(face->rect(), QRect(r.left, r.top, 100, 50));
  // Two reads of the rectangle made two calls; a remembered place would have left this at 1.
  EXPECT_EQ(object.locationAsked, 2);
  EXPECT_EQ(face->textInterface(), nullptr);  // not an editing area
  // The windows inside are reached from it.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(WidgetOf(top.m_hWnd))->indexOfChild(face) >= 0, true);
}

TEST(Accessibility, AnEditingAreaGivesItsTextAndCaretInCharacters) {
  InstallAccessibleObjectBridge();
  TestAccessible object(true);
  LoggingWnd top;
  top.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(50, 50, 450, 350), nullptr, 0);
  AccessibleWnd edit;
  edit.CreateEx(0, nullptr, "edit", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &top, 2008);
  object.window = edit.m_hWnd;
  edit.object = &object;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(WidgetOf(edit.m_hWnd));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::EditableText);
  QAccessibleTextInterface* text = face->textInterface();
  ASSERT_NE(text, nullptr);
  // Characters are counted, not the 13 bytes of the text.
  EXPECT_EQ(text->characterCount(), 11);
  // Characters 0 to 5 cover bytes 0 to 6, because the e-acute is two bytes long.
  EXPECT_EQ(text->text(0, 5), QString::fromUtf8("h\xC3\xA9llo"));
  // The caret at byte 3 stands after two characters, "h" and the e-acute.
  EXPECT_EQ(text->cursorPosition(), 2);
  EXPECT_EQ(text->selectionCount(), 0);
  object.selStart = 10;  // "w\xC3\xB6", bytes 7 to 10, given end first
  object.selEnd = 7;
  object.caret = 100;   // past the end: the end
  EXPECT_EQ(text->selectionCount(), 1);
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  // Byte 7 follows six characters, seven bytes with the e-acute, and byte 10 follows eight
  // characters. The reversed offsets come back in order as 6 and 8.
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 8);
  EXPECT_EQ(text->cursorPosition(), 11);
}

TEST(Accessibility, AWindowThatAnswersNothingIsDescribedByQtAndAnAnswerIsTakenOnce) {
  InstallAccessibleObjectBridge();
  LoggingWnd plain;
  plain.CreateEx(0, nullptr, "plain", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(WidgetOf(plain.m_hWnd));
  ASSERT_NE(face, nullptr);
  // Without an object of its own, the window still gets an interface, but not one with the test
  // object's name.
  EXPECT_NE(face->text(QAccessible::Name).toStdString(), "X Editor");
  void* out = nullptr;
  EXPECT_EQ(AccessibleObjectFromWindow(plain.m_hWnd, OBJID_CLIENT, IID_IAccessible, &out), E_FAIL);

  TestAccessible object(false);
  LRESULT answer = LresultFromObject(IID_IAccessible, 0, static_cast<IAccessible*>(&object));
  // The pending result holds a reference of its own, so the object survives until someone collects
  // it.
  EXPECT_EQ(object.refs, 2);
  // The object does not offer this interface, so the result is 0 and no reference is kept.
  EXPECT_EQ(LresultFromObject(IID_IObjectSafety, 0, static_cast<IAccessible*>(&object)), 0);
  ASSERT_EQ(ObjectFromLresult(answer, IID_IAccessible, 0, &out), S_OK);
  auto* taken = static_cast<IAccessible*>(out);
  EXPECT_EQ(taken, static_cast<IAccessible*>(&object));
  // A result can be collected once. The second attempt fails and also clears the pointer left by
  // the first.
  EXPECT_EQ(ObjectFromLresult(answer, IID_IAccessible, 0, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  taken->Release();
  // Collecting passed on the held reference instead of adding one: the count went from 1 to 2 when
  // the result was made, and this single Release() brings it back to 1.
  EXPECT_EQ(object.refs, 1);
}
