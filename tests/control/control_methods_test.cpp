// The methods and events through the control's automation interface: what each method does to
// Value and which events fire, in order; the firing operations other code calls; the keys the
// control window takes; its accessible object.
#include <gtest/gtest.h>

#include <QAccessible>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "layout/tree/element.h"
#include "layout/tree/writer_flags.h"
#include "platform/com/accessible.h"
#include "platform/system/thread_id.h"
#include "platform/user/keyboard.h"
#include "platform/user/wnd.h"
#include "tests/support/live_control.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/well_formed.h"

namespace {

// The tests drive a live control from LiveControlTest as a host would. Create sets the given
// properties and makes the window, Call runs a method by name, and the events that fire are
// collected in heard in their order. Where an event carries arguments the host may change, a test
// sets answer, which receives them by reference and plays the host's part. Key feeds key presses
// straight to the control. Setting hostedInPage shows which events are withheld inside a page.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ControlMethodsTest : public LiveControlTest {
 protected:
  // The call must return S_OK even where the method is expected to do nothing; a refusal shows in
  // the unchanged document and not in the result code.
  std::string Call(const char* method, std::vector<Variant> args = {}) {
    Variant result;
    EXPECT_EQ(control->CallMethod(method, std::move(args), &result), S_OK) << method;
    return result.ToBstr().ToUtf8();
  }
  // The body as written, without the generator comment.
  std::string Body() {
    std::string value = Text("Value");
    // Cuts after the first "-->", three characters long. A value without a comment comes back
    // whole.
    const size_t end = value.find("-->");
    return end == std::string::npos ? value : value.substr(end + 3);
  }
  // The modifiers are set in the thread's keyboard state, where 0x80 marks a key as down, because
  // the key message itself does not carry them.
  void Key(UINT vk, bool ctrl = false, bool shift = false) {
    BYTE state[256] = {};
    if (ctrl) state[VK_CONTROL] = 0x80;
    if (shift) state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    MSG msg{};
    // The message is addressed to the editor's window in the source view too.
    msg.hwnd = control->GetEditor()->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = 1;
    lastConsumed = control->PreTranslateMessage(&msg);
    // Clears the modifiers again, or the next key would still count as pressed with Ctrl or Shift.
    BYTE none[256] = {};
    SetKeyboardState(none);
  }
  BOOL lastConsumed = FALSE;
};

}  // namespace

TEST_F(ControlMethodsTest, EachMethodItsEffectOnValueAndTheEventsInOrder) {
  Create({{"Value", "<p>one</p>"}});
  // The steps build on each other: each body is what the previous step left plus its own effect,
  // so they cannot be reordered or dropped singly. ContentChanged is expected at the first real
  // change and not at the later ones. InsertXML puts its bold text at the caret at the start of
  // the paragraph, and InsertText then follows it, with "<" escaped. The last two steps get input
  // they cannot use and must leave everything alone.
  struct Step {
    const char* method;
    std::vector<Variant> args;
    const char* body;  // after the call
    std::vector<HeardEvent> events;
  } steps[] = {
      // The first refresh after the load tells the host of the caret's path.
      {"SetAttribute", {"/body[9]", "class", "c"}, "<p>one</p>", {{"TagListChange", {}}}},
      {"SetAttribute", {"/body[1]/p[1]", "class", "c"}, "<p class=\"c\">one</p>",
       {{"ContentChanged", {}}}},
      {"RemoveAttribute", {"/body[1]/p[1]", "class"}, "<p>one</p>", {}},
      {"SetAttribute", {"/body[1]/p[1]", "title", "t"}, "<p title=\"t\">one</p>", {}},
      {"SetAttribute", {"/body[1]/p[1]", "title", ""}, "<p>one</p>", {}},
      {"InsertXML", {"<b>x</b>"}, "<p><b>x</b>one</p>", {}},
      {"InsertText", {"a<"}, "<p><b>x</b>a&lt;one</p>", {}},
      {"CallToolbarButton", {"no-such-button"}, "<p><b>x</b>a&lt;one</p>", {}},
      {"ApplyStyleXML", {"not xml"}, "<p><b>x</b>a&lt;one</p>", {}},
  };
  for (Step& s : steps) {
    // Cleared before the call, so each step is compared with its own events alone.
    heard.clear();
    Call(s.method, s.args);
    EXPECT_EQ(Body(), s.body) << s.method;
    EXPECT_EQ(heard, s.events) << s.method;
  }
}

TEST_F(ControlMethodsTest, TheSelectionAndPathProperties) {
  Create({{"Value", "<p>one <b>two</b></p><p>three</p>"}});
  // The test has selected nothing, and the whole body comes back.
  EXPECT_EQ(Text("SelectedXML"), "<p>one <b>two</b></p><p>three</p>");
  // Compares the beginning alone, leaving open how the two paragraphs are separated in plain text.
  EXPECT_EQ(Text("SelectedText").find("one two"), 0u) << Text("SelectedText");
  EXPECT_EQ(Text("TagList"), "body,p");
  // QPath counts positions from 1, while Path and TagList name the same elements without
  // positions.
  EXPECT_EQ(Text("QPath"), "/body[1]/p[1]");
  EXPECT_EQ(Text("Path"), "/body/p");
  EXPECT_WELL_FORMED(Text("TagListXML"));
  control->SwitchView(CTarvoXEditorCtrl::kSource);
  EXPECT_EQ(Text("SelectedXML"), "");
  EXPECT_EQ(Text("TagList"), "");
  // Outside the WYSIWYG view only the attribute methods act.
  Call("InsertXML", {"<b>no</b>"});
  Call("SetAttribute", {"/body[1]/p[2]", "class", "k"});
  CString document;
  // Reads the document itself, to show that the attribute arrived there and that the insertion did
  // not, although another view is in use.
  control->GetEditor()->GetDocumentMarkup(document, writer_flags::kSnapshot);
  EXPECT_EQ(document, "<p>one <b>two</b></p><p class=\"k\">three</p>");
}

TEST_F(ControlMethodsTest, FixRepairsWithOrWithoutAWindowAndGivesNothingForTheHopeless) {
  CTarvoXEditorCtrl bare;  // no window, no site
  // The open bold element is closed before its paragraph ends, and b is written as strong.
  EXPECT_EQ(bare.Fix("<p>a<b>b</p>"), "<p>a<strong>b</strong></p>");
  // Checks just that the named entity is gone, not what stands in its place.
  EXPECT_EQ(bare.Fix("<p>a&nbsp;b</p>").Find("&nbsp;"), -1);
  EXPECT_EQ(bare.Fix(nullptr), "");
  // Methods that need the document do nothing before the window exists and after it went.
  bare.InsertXML("<b>x</b>");
  bare.CallToolbarButton("image");
  EXPECT_EQ(bare.CurrentStyles(), "");
  Create({{"Value", "<p>x</p>"}});
  EXPECT_EQ(Call("Fix", {"<p>ok</p>"}), "<p>ok</p>");
  // Takes the window away while the control lives on; the calls below must still succeed without
  // touching a document.
  control->InPlaceDeactivate();
  Call("InsertXML", {"<b>x</b>"});
  Call("SetAttribute", {"/body[1]/p[1]", "class", "c"});
  EXPECT_EQ(Call("CurrentStyles"), "");
}

TEST_F(ControlMethodsTest, CallToolbarButtonPerformsTheDefinitionAndKeepsTheButtonsState) {
  Create({{"Buttons",
           "<buttons><button><id>unordered-list</id><toggle>yes</toggle></button>"
           "<button><id>Save</id><toggle>yes</toggle></button>"
           "<button><id>hidden</id><toggle>yes</toggle></button></buttons>"},
          {"Toolbar", "Save"}});
  // The two spellings together give one event, unordered-list on. If both were accepted, the
  // second would add an off.
  Call("CallToolbarButton", {"bullets"});
  Call("CallToolbarButton", {"Bullets"});
  // Ids are matched without regard to case, but the event carries the id as the definition spells
  // it: SAVE is reported as Save.
  Call("CallToolbarButton", {"SAVE"});
  // The state is read between the two calls, since the second flips it back.
  EXPECT_NE(control->IsToolbarButtonChecked(0, Button("Save")->commandId, FALSE), 0);
  Call("CallToolbarButton", {"save"});
  EXPECT_EQ(control->IsToolbarButtonChecked(0, Button("Save")->commandId, FALSE), 0);
  // A definition the toolbar does not show flips its own state.
  Call("CallToolbarButton", {"hidden"});
  Call("CallToolbarButton", {"hidden"});
  // Six calls, five events. Each toggle reports the state it has just reached, so on comes before
  // off for the same button.
  EXPECT_EQ(heard, (std::vector<HeardEvent>{{"ButtonClick", {"unordered-list", "on"}},
                                            {"ButtonClick", {"Save", "on"}},
                                            {"ButtonClick", {"Save", "off"}},
                                            {"ButtonClick", {"hidden", "on"}},
                                            {"ButtonClick", {"hidden", "off"}}}));
}

TEST_F(ControlMethodsTest, SoapCallsOfferedToTheHostInMemoryOrInAFile) {
  ScratchFolder scratch;
  // Answers written as files land in this folder, so it has to be set before a file is asked for.
  ProcessValues::tempFolder = scratch.MakeFolder("temp").c_str();
  std::string response;
  answer = [&](DISPID id, std::vector<Variant>& args) {
    // The third argument is where the host leaves its answer.
    if (id == CTarvoXEditorCtrl::kSOAPCall) args[2] = Variant(response.c_str());
  };
  // Works in both directions: empty on entry asks for the answer itself, while a file name asks
  // for a file and is replaced by that file's path.
  CString result;
  // An ordinary http address is not offered to the host, so no event may be heard.
  EXPECT_EQ(control->FireSOAPCall("http://example.org/", "<q/>", result), 0);
  EXPECT_TRUE(heard.empty());
  // A host that leaves the answer empty has not handled the call: the event fires, yet the result
  // is 0.
  response = "";
  EXPECT_EQ(control->FireSOAPCall("X-lib", "<q/>", result), 0);
  EXPECT_EQ(heard, (std::vector<HeardEvent>{{"SOAPCall", {"X-lib", "<q/>", ""}}}));
  response = "<r>\xC3\xA9</r>";
  // The small "x-" is taken like the capital one above.
  EXPECT_EQ(control->FireSOAPCall("x-lib", "<q/>", result), 1);
  EXPECT_EQ(result, "<r>\xC3\xA9</r>");

  const std::string tid = std::to_string(GetCurrentThreadId());
  // The folder part is dropped, ":" and "?" are removed, and the thread id goes in front: for
  // thread 12 the file is 12ab.xml.
  result = "dir/a:b?.xml";
  EXPECT_EQ(control->FireSOAPCall("x-lib", "<q/>", result), 1);
  EXPECT_EQ(result.str(), scratch / ("temp/" + tid + "ab.xml"));
  EXPECT_EQ(FileBytes(result.str()), "<r>\xC3\xA9</r>");
  // The encoding named in the declaration decides how the file is written, and its attribute is
  // recognised in capitals too.
  response = "<?xml version=\"1.0\" ENCODING=\"UTF-16\"?><r/>";
  result = "c:\\w\\u.xml";
  EXPECT_EQ(control->FireSOAPCall("x-lib", "<q/>", result), 1);
  const std::string utf16 = FileBytes(result.str());
  // Two bytes for each of these ASCII characters. Checked with ASSERT because the next line takes
  // a substring of the result.
  ASSERT_EQ(utf16.size(), response.size() * 2);
  // Low byte first: "<", 0, "?", 0. The length 4 is given because the literal contains zeros that
  // would otherwise end it.
  EXPECT_EQ(utf16.substr(0, 4), std::string("<\0?\0", 4));  // no byte-order mark
  // A file that cannot be made is no answer.
  ProcessValues::tempFolder = (scratch / "missing").c_str();
  result = "x.xml";
  EXPECT_EQ(control->FireSOAPCall("x-lib", "<q/>", result), 0);
  // Inside an HTML page the host is never asked.
  heard.clear();
  // From here on the same call as before must end without an event, hence the cleared list.
  control->hostedInPage = TRUE;
  result = "";
  EXPECT_EQ(control->FireSOAPCall("x-lib", "<q/>", result), 0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(ControlMethodsTest, DialogPropertiesSendsEscapedAttributesAndAppliesTheHostsAnswer) {
  Create({{"Value", "<p><img src=\"a.gif\" /></p>"}});
  DOCUMENT& document = control->GetEditor()->document;
  Element* img = document.GetElementByPath("/body[1]/p[1]/img[1]");
  ASSERT_NE(img, nullptr);
  std::vector<std::string> sent;
  std::string reply;
  bool cancelDialog = false, cancelOperation = false;
  // Records what was sent before changing anything, since the reply goes into the same argument as
  // the attributes. Arguments 4 and 5 carry the two cancel flags back.
  answer = [&](DISPID id, std::vector<Variant>& args) {
    if (id != CTarvoXEditorCtrl::kDialogProperties) return;
    sent = {args[0].ToBstr().ToUtf8(), args[1].ToBstr().ToUtf8(), args[2].ToBstr().ToUtf8()};
    if (!reply.empty()) args[2] = Variant(reply.c_str());
    args[4] = Variant(cancelDialog);
    args[5] = Variant(cancelOperation);
  };
  // The result tells the caller how to go on: 0 when neither flag is set, 1 when the operation is
  // cancelled, 2 when only the dialog is.
  EXPECT_EQ(control->FireDialogProperties(1, img), 0);
  EXPECT_EQ(sent[0], "/body[1]/p[1]/img[1]");
  EXPECT_EQ(sent[1], "img");
  EXPECT_EQ(sent[2], "<attributes><attr><name>src</name><value>a.gif</value></attr></attributes>");
  EXPECT_EQ(control->FireDialogProperties(2, img), 0);
  // With 2 as the first argument the host gets an empty path.
  EXPECT_EQ(sent[0], "");
  EXPECT_EQ(control->FireDialogProperties(3, img), 0);

  reply = "<attributes><attr><name>title</name><value>t</value></attr></attributes>";
  cancelOperation = true;
  EXPECT_EQ(control->FireDialogProperties(1, img), 1);
  // The reply held a title, but a cancelled operation must not apply it: src is still the one
  // attribute.
  EXPECT_EQ(img->GetAttributeCount(), 1);
  cancelOperation = false;
  cancelDialog = true;
  reply = "<attributes><attr><name>src</name><value>b.gif</value></attr>"
          "<attr><name>alt</name><value>a &lt; b &amp; c</value></attr></attributes>";
  EXPECT_EQ(control->FireDialogProperties(1, img), 2);
  CString value;
  ASSERT_TRUE(img->GetAttribute("alt", value));
  // The value is stored unescaped; the markup characters were escaped for the journey alone.
  EXPECT_EQ(value, "a < b & c");
  // src was overwritten and alt added. A third attribute would be the title from the cancelled
  // reply.
  EXPECT_EQ(img->GetAttributeCount(), 2);
  // Such a value goes out as XML that parses.
  reply.clear();
  cancelDialog = false;
  EXPECT_EQ(control->FireDialogProperties(1, img), 0);
  EXPECT_NE(sent[2].find("a &lt; b &amp; c"), std::string::npos) << sent[2];
  EXPECT_WELL_FORMED(sent[2]);
  control->hostedInPage = TRUE;
  sent.clear();
  EXPECT_EQ(control->FireDialogProperties(1, img), 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ControlMethodsTest, PasteHandsTheDataToTheHostAndASinkThatThrowsIsPassedOver) {
  Create({{"Value", "<p>x</p>"}});
  // An extra sink beside the test's own; its exception must neither reach the caller nor keep the
  // other sink from changing the data.
  control->AdviseEvents([](DISPID, const char*, std::vector<Variant>&) { throw 1; });
  answer = [](DISPID id, std::vector<Variant>& args) {
    if (id != CTarvoXEditorCtrl::kPaste) return;
    // Both arguments are in and out: the host can turn markup into plain text and replace the
    // data.
    args[0] = Variant(false);
    args[1] = Variant((args[1].ToBstr().ToUtf8() + "!").c_str());
  };
  BOOL markup = TRUE;
  CString data = "<b>d</b>";
  control->FirePaste(markup, data);
  EXPECT_FALSE(markup);
  EXPECT_EQ(data, "<b>d</b>!");
  control->hostedInPage = TRUE;
  control->FirePaste(markup, data);
  EXPECT_EQ(data, "<b>d</b>!");
  // One event for two pastes: the second, made inside a page, was not offered.
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ControlMethodsTest, ModifiedIsToldOnlyWhenTheSinksAllowIt) {
  Create({{"Value", "<p>x</p>"}});
  std::vector<DISPID> changed;
  HRESULT allow = S_FALSE;
  // The first function is asked for permission and the second is told of the change. Both capture
  // by reference, so allow can be changed after they are registered.
  control->AdvisePropertyNotify({[&](DISPID) { return allow; }, [&](DISPID id) { changed.push_back(id); }});
  control->NotifyModified();
  EXPECT_TRUE(changed.empty());
  allow = S_OK;
  control->NotifyModified();
  EXPECT_EQ(changed, (std::vector<DISPID>{1, 44}));
}

TEST_F(ControlMethodsTest, TheKeysTheControlWindowTakes) {
  Create({{"Value", "<p>one</p><p>two</p>"}});
  Key('A', true);
  EXPECT_TRUE(lastConsumed);
  // Being taken is not enough: Ctrl+A must also have made a selection.
  EXPECT_TRUE(control->GetEditor()->document.selectionActive);
  Key('Q', true);
  EXPECT_FALSE(lastConsumed);
  // In the WYSIWYG view Tab is left to the caller. The same key is taken in the source view below.
  Key(VK_TAB);
  EXPECT_FALSE(lastConsumed);
  control->SwitchView(CTarvoXEditorCtrl::kSource);
  const std::string before = control->GetSourceText().str();
  Key(VK_TAB, false, true);
  EXPECT_TRUE(lastConsumed);
  // Shift+Tab is taken but has nothing to do here, so the text must not change.
  EXPECT_EQ(control->GetSourceText().str(), before);
  Key(VK_TAB);
  EXPECT_TRUE(lastConsumed);
  EXPECT_NE(control->GetSourceText().str().find('\t'), std::string::npos);
  Key('B', true);
  EXPECT_TRUE(lastConsumed);
}

TEST_F(ControlMethodsTest, FocusEventsFireWhenTheFocusCrossesTheControlsEdge) {
  QWidget outside;
  Create({{"Value", "<p>x</p>"}});
  host.show();
  outside.show();
  control->GetEditor()->SetFocus();
  // The state is updated by hand after each move of the focus. Going from the editor to the source
  // view stays inside the control, so the second update must fire nothing.
  control->UpdateFocusState(TRUE);
  ::SetFocus(control->sourceViewWindow);
  control->UpdateFocusState(TRUE);
  outside.setFocus();
  ::SetFocus(nullptr);
  control->UpdateFocusState(FALSE);
  // A repeated loss must not be reported twice.
  control->UpdateFocusState(FALSE);
  EXPECT_EQ(heard, (std::vector<HeardEvent>{{"FocusSet", {}}, {"FocusLost", {}}}));
}

TEST_F(ControlMethodsTest, TheAccessibleObjectOfTheControlAndItsPlace) {
  Create({{"Value", "<p>x</p>"}});
  host.show();
  IAccessible* object = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(control->m_hWnd, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&object)),
            S_OK);
  IAccessible* again = nullptr;
  AccessibleObjectFromWindow(control->m_hWnd, OBJID_WINDOW, IID_IAccessible,
                             reinterpret_cast<void**>(&again));
  // One object answers for both ids, yet each request is released separately at the end.
  EXPECT_EQ(object, again);
  const Variant self(0L);
  // Takes the getter as a member pointer. The caller owns the returned string, so it is copied
  // before it is freed.
  auto text = [&](HRESULT (IAccessible::*get)(Variant, BSTR*)) {
    BSTR b = nullptr;
    EXPECT_EQ((object->*get)(self, &b), S_OK);
    std::string s = Bstr::FromBSTR(b).ToUtf8();
    SysFreeString(b);
    return s;
  };
  EXPECT_EQ(text(&IAccessible::get_accName), "X Editor");
  EXPECT_EQ(text(&IAccessible::get_accValue), "");
  EXPECT_EQ(text(&IAccessible::get_accDescription), "a control for editing xhtml");
  EXPECT_EQ(text(&IAccessible::get_accDefaultAction), "Press");
  Variant v;
  object->get_accRole(self, &v);
  EXPECT_EQ(v.ToLong(), 43);
  object->get_accState(self, &v);
  EXPECT_EQ(v.ToLong(), 128);
  long count = -1;
  object->get_accChildCount(&count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(object->Invoke(0, IID_NULL, 0, 0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  void* other = nullptr;
  // The control offers no text interface of its own.
  EXPECT_EQ(object->QueryInterface(IID_IAccessibleEditText, &other), E_NOINTERFACE);
  // The place is the window's as it is now.
  long left, top, width, height;
  object->accLocation(&left, &top, &width, &height, self);
  host.move(host.x() + 40, host.y() + 30);
  long left2, top2;
  object->accLocation(&left2, &top2, &width, &height, self);
  // Differences are compared because the absolute place depends on the desktop.
  EXPECT_EQ(left2 - left, 40);
  EXPECT_EQ(top2 - top, 30);
  // The caret and the scroll bars are not the control's to describe.
  IAccessible* caret = nullptr;
  EXPECT_NE(AccessibleObjectFromWindow(control->m_hWnd, -8, IID_IAccessible,
                                       reinterpret_cast<void**>(&caret)),
            S_OK);
  object->Release();
  again->Release();
  // Qt's accessibility reads the same answers.
  QWidget* widget = nullptr;
  // The widget is found by its accessible name, since the test has no pointer to it.
  for (QWidget* w : host.findChildren<QWidget*>())
    if (QAccessible::queryAccessibleInterface(w) &&
        QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name) == "X Editor")
      widget = w;
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->role(), QAccessible::Button);
}

TEST_F(ControlMethodsTest, TheSourceViewsChangesReachTheSinksAndValue) {
  Create({{"Value", "<p>x</p>"}});
  std::vector<DISPID> changed;
  // Without a function to ask, changes count as allowed.
  control->AdvisePropertyNotify({nullptr, [&](DISPID id) { changed.push_back(id); }});
  control->SwitchView(CTarvoXEditorCtrl::kSource);
  // Switching the view may notify as well; what follows is about the typed text alone.
  changed.clear();
  control->SetSourceText("<p>typed</p>");
  // The notification is expected by the time the waiting messages have been handled, so the list
  // is read after that.
  PumpWaitingMessages();
  EXPECT_FALSE(changed.empty());
  EXPECT_EQ(changed.back(), 44);
  ::SendMessage(control->m_hWnd, WM_COMMAND, MAKEWPARAM(CTarvoXEditorCtrl::kSourceViewId, SCEN_SETFOCUS),
                reinterpret_cast<LPARAM>(control->sourceViewWindow));
  // Value is read directly, so the text must have got there by the focus message sent just before.
  EXPECT_EQ(control->Value, "<p>typed</p>");
}
