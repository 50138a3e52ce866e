// The control with its window, as a host makes it: the children, the first load of Value with
// its repair and fallback, the views, Value in and out of a live document, the setters' live
// effects and the tear-down.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "control/toolbar_band.h"
#include "editing/window/xhtml.h"
#include "foundation/dialogs/message_box_dlg.h"
#include "foundation/services/process_values.h"
#include "layout/tree/element.h"
#include "layout/tree/writer_flags.h"
#include "platform/com/co_initialize.h"
#include "platform/controls/scintilla.h"
#include "platform/controls/toolbar.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal_hook.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/well_formed.h"

namespace {

// Stands in for the container. It answers the control's questions from plain public fields, so a
// test changes a field before Create and the control meets the new answer when it is activated.
// The defaults describe a running host, outside a page, with a 400 by 300 place.
class HostSite : public ControlSite {
 public:
  bool userMode = true;
  bool inPage = false;
  CString cookie;
  HWND container = nullptr;
  RECT place{0, 0, 400, 300};
  bool GetAmbientUserMode() override { return userMode; }
  // The cookie is handed out whatever inPage says; only the return value tells whether the host is
  // a page.
  bool GetHostPageCookie(CString& out) override {
    out = cookie;
    return inPage;
  }
  HWND GetContainerWindow() override { return container; }
  RECT GetControlRect() override { return place; }
};

// A further control in a host like the fixture's, loaded with the PARAM values and shown; it
// goes with the scope.
template <class Ctrl = CTarvoXEditorCtrl>
struct ShownControl {
  // The host is copied, so this control has a site of its own that shares the fixture's container
  // window. The site is set before Load and the values are loaded before activation, as Create
  // does. The outcome of the activation is kept in shown for the test to assert, because a gtest
  // ASSERT cannot be used in a constructor.
  ShownControl(const HostSite& like, const std::vector<std::pair<const char*, const char*>>& params)
      : site(like) {
    control->SetClientSite(&site);
    PropertyBag bag;
    for (const auto& [name, value] : params) bag.Write(name, Variant(value));
    control->Load(bag);
    shown = control->OnActivateInPlace(TRUE, nullptr) == S_OK;
  }
  ~ShownControl() {
    control->InPlaceDeactivate();
    control->SetClientSite(nullptr);
  }
  HostSite site;
  // Declared after site, so it is destroyed first and the site outlives it.
  ComPtr<Ctrl> control = ComPtr<Ctrl>::Attach(new Ctrl);
  bool shown = false;
};

// One modal answer a box: the boxes seen, and the answer the function gives for each (a Yes/No
// box's IDYES or IDNO, a dialog's button id).
class Answers {
 public:
  // The hook captures this, so the object must stay where it is for as long as the hook is set. A
  // custom dialog is copied into boxes before the answer is given, since the request holds only a
  // pointer to it. Other boxes add to seen alone, so the two lists may differ in length.
  explicit Answers(std::function<int(const ModalRequest&)> answer) {
    SetModalHook([this, answer](const ModalRequest& r) {
      seen.push_back(r);
      if (auto* box = dynamic_cast<CMessageBoxDlg*>(r.dialog)) boxes.push_back(Snapshot(*box));
      return answer(r);
    });
  }
  // Clears the hook instead of putting back an earlier one, so two of these must not be nested.
  ~Answers() { SetModalHook(nullptr); }
  struct Box {
    CString title, text, ok, button1, button2;
    BOOL okEnabled;
    int defaultButton;
  };
  static Box Snapshot(const CMessageBoxDlg& b) {
    return {b.title, b.text, b.okCaption, b.button1Caption, b.button2Caption, b.okEnabled, b.defaultButton};
  }
  std::vector<ModalRequest> seen;
  std::vector<Box> boxes;
};

class ControlWindowTest : public ::testing::Test {
 protected:
  // The process-wide values are reset before the control gets its site, so nothing set by an
  // earlier test reaches this one. The container handle must be in the site by then too.
  void SetUp() override {
    ClearProxyEnvironment();
    ProcessValues::Reset();
    host.resize(400, 300);
    site.container = AttachHostWidget(&host);
    control->SetClientSite(&site);
  }
  // Runs even after a failed ASSERT in the test body. It dereferences control, so a test that
  // drops the control has to put another in its place.
  void TearDown() override {
    control->InPlaceDeactivate();
    control->SetClientSite(nullptr);
    ProcessValues::Reset();
  }
  // Loads the PARAM values, then makes the window.
  void Create(std::vector<std::pair<const char*, const char*>> params = {}) {
    PropertyBag bag;
    for (const auto& [name, value] : params) bag.Write(name, Variant(value));
    // An ASSERT returns from this helper only: a failed load skips the activation, is recorded as
    // a failure, and the test body still goes on.
    ASSERT_EQ(control->Load(bag), S_OK);
    ASSERT_EQ(control->OnActivateInPlace(TRUE, nullptr), S_OK);
  }
  // Reads the property as a host would. That can differ from Body: after a load that failed, this
  // gives the waiting text while the editor still holds its former document.
  std::string Value() {
    Variant v;
    control->GetProperty("Value", v);
    return v.ToBstr().ToUtf8();
  }
  // The document as written compactly without the generator comment.
  std::string Body() {
    // Needs a live editor, since GetEditor is null in a designed container.
    CString out;
    control->GetEditor()->GetDocumentMarkup(out, writer_flags::kSnapshot);
    return out.str();
  }
  std::string Localized(const char* key, const char* english) {
    // Expected texts come from the control's own table, so the checks follow whatever wording it
    // has loaded.
    return control->localization.GetString(key, english).str();
  }
  // A null handle counts as not shown, so a false result doesn't prove that the window exists; the
  // first test pairs it with IsWindow for that reason.
  bool Shows(HWND window) { return window && IsWindowVisible(window); }
  HWND Child(UINT id) { return GetDlgItem(control->m_hWnd, static_cast<int>(id)); }

  QWidget host;
  HostSite site;
  ComPtr<CTarvoXEditorCtrl> control = ComPtr<CTarvoXEditorCtrl>::Attach(new CTarvoXEditorCtrl);
};

}  // namespace

TEST_F(ControlWindowTest, MakesItsChildrenLoadsValueAndCompletesTwice) {
  std::vector<LONG> states;
  // Subscribed before Create, because the ready state changes are fired while the window is being
  // made.
  control->AdviseEvents([&](DISPID id, const char*, std::vector<Variant>& args) {
    if (id == DISPID_READYSTATECHANGE) states.push_back(args[0].ToLong());
  });
  Create({{"Value", "<p>Hello</p>"}});
  // 4 is READYSTATE_COMPLETE. One activation must report it exactly twice and report no other
  // state.
  EXPECT_EQ(states, (std::vector<LONG>{4, 4}));
  EXPECT_EQ(control->GetReadyState(), READYSTATE_COMPLETE);
  EXPECT_TRUE(control->created);
  EXPECT_TRUE(control->IsLiveEditor());
  EXPECT_TRUE(Shows(Child(CXHTML::kWindowId)));
  EXPECT_TRUE(IsWindow(Child(CTarvoXEditorCtrl::kSourceViewId)));
  EXPECT_FALSE(Shows(Child(CTarvoXEditorCtrl::kSourceViewId)));
  EXPECT_TRUE(IsWindow(Child(CTarvoXEditorCtrl::kBrowserViewId)));
  EXPECT_FALSE(Shows(Child(CTarvoXEditorCtrl::kBrowserViewId)));
  EXPECT_TRUE(IsWindow(Child(0xE804)));
  EXPECT_EQ(Body(), "<p>Hello</p>");
  EXPECT_EQ(control->GetSourceText(), "<p>Hello</p>");  // the source view starts with Value
  EXPECT_TRUE(control->GetEditor()->document.usingDefaultCSS);
  EXPECT_FALSE(control->CSS.IsEmpty());  // the built-in sheet
  EXPECT_EQ(control->GetEditor()->control, control.get());
}

// Outside user mode there is no editor and no source view, so the control itself has to hold Value
// and CSS and give them back unchanged.
TEST_F(ControlWindowTest, ADesignedContainerGetsTheControlWindowOnly) {
  site.userMode = false;
  Create({{"Value", "<p>x</p>"}, {"CSS", "p{}"}});
  EXPECT_TRUE(control->designMode);
  EXPECT_EQ(control->GetEditor(), nullptr);
  EXPECT_EQ(Child(CXHTML::kWindowId), nullptr);
  EXPECT_EQ(Child(CTarvoXEditorCtrl::kSourceViewId), nullptr);
  EXPECT_EQ(control->CSS, "p{}");
  EXPECT_EQ(Value(), "<p>x</p>");
}

TEST_F(ControlWindowTest, APageCookieServesOnlyWhenNoCookieIsGiven) {
  site.inPage = true;
  site.cookie = "a=1";
  Create();
  EXPECT_TRUE(control->hostedInPage);
  EXPECT_EQ(control->requestInfo.Cookie, "a=1");

  ComPtr<CTarvoXEditorCtrl> given = ComPtr<CTarvoXEditorCtrl>::Attach(new CTarvoXEditorCtrl);
  // A copy of the same site, so this control is offered the page's a=1 as well; the Cookie value
  // in the bag is the only difference between the two.
  HostSite other = site;
  given->SetClientSite(&other);
  PropertyBag bag;
  bag.Write("Cookie", Variant("mine=2"));
  given->Load(bag);
  given->OnActivateInPlace(TRUE, nullptr);
  EXPECT_EQ(given->requestInfo.Cookie, "mine=2");
  // This control is outside the fixture's tear-down. As other is declared after given, it is
  // destroyed first, so the control must be detached from it here.
  given->InPlaceDeactivate();
  given->SetClientSite(nullptr);
}

TEST_F(ControlWindowTest, ValueIsWrittenCompactOrIndentedWithEscapesByOption) {
  Create({{"Value", "<p>caf\xC3\xA9</p><p>b</p>"}});
  EXPECT_EQ(Value().find("\n"), std::string::npos) << Value();
  EXPECT_NE(Value().find("caf\xC3\xA9"), std::string::npos);
  // The bytes C3 A9 are UTF-8 for U+00E9: 3 * 64 + 41 = 233, hence the reference &#233;.
  control->SetProperty("EscapeUnicode", Variant(true));
  EXPECT_NE(Value().find("caf&#233;"), std::string::npos) << Value();
  // Only the word compact, in any case, gives unindented output. Every other text tried here
  // indents, the empty one included, although a control that was given no IndentOutput writes
  // compactly.
  for (const char* indent : {"Friendly", "", "anything"}) {
    control->IndentOutput = indent;
    EXPECT_NE(Value().find("\n"), std::string::npos) << indent;
  }
  control->IndentOutput = "COMPACT";
  EXPECT_EQ(Value().find("\n"), std::string::npos);
  EXPECT_WELL_FORMED(Value());
}

TEST_F(ControlWindowTest, StrayAmpersandsAreEscapedWhenValueIsSet) {
  Create();
  ShownBoxes boxes;
  // The lone ampersand becomes &amp;, while &lt; is already a reference and must not be escaped a
  // second time.
  control->SetProperty("Value", Variant("<p>Tom & Jerry &lt;3</p>"));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(Body(), "<p>Tom &amp; Jerry &lt;3</p>");
}

TEST_F(ControlWindowTest, WithOption2BrokenMarkupIsRepairedWithoutAQuestion) {
  // Set up before Create, as the question would come during the first load.
  ShownBoxes boxes;
  Create({{"Options", "2"}, {"Value", "<p>one<p>two <b>bold</p>"}});
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kWysiwyg);
  // Only a surviving word and well-formedness are checked, so the exact shape of the repaired
  // markup is left open.
  EXPECT_NE(Body().find("two"), std::string::npos);
  EXPECT_WELL_FORMED(Value());
}

TEST_F(ControlWindowTest, AnsweringNoKeepsTheHostsTextInTheSourceView) {
  const char* broken = "<p>one<p>two</q>";
  // No declines the repair. The load then falls back to the source view with the text untouched,
  // and Value is read from there and not from the document.
  Answers answers([](const ModalRequest&) { return IDNO; });
  Create({{"Value", broken}});
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(answers.seen[0].text, Localized("message-box/clean-code", "Attempt to fix errors."));
  EXPECT_EQ(answers.seen[0].caption, Localized("message-box/title-operation-failed", "Failure"));
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kSource);
  EXPECT_TRUE(Shows(Child(CTarvoXEditorCtrl::kSourceViewId)));
  EXPECT_FALSE(Shows(Child(CXHTML::kWindowId)));
  EXPECT_EQ(control->GetSourceText(), broken);
  // Nothing is lost: the host reads back what it gave.
  EXPECT_EQ(Value(), broken);
}

TEST_F(ControlWindowTest, AnsweringYesRepairsAndLoads) {
  Answers answers([](const ModalRequest&) { return IDYES; });
  Create({{"Value", "<p>one<p>two</q>"}});
  // A repair that works adds no second box: the question is the only one.
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kWysiwyg);
  EXPECT_NE(Body().find("two"), std::string::npos);
}

TEST_F(ControlWindowTest, ASetValueThatCannotBeLoadedKeepsTheDocumentAndShowsTheText) {
  // Deeper than a document may nest: no repair makes it loadable.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<span>";
  deep += "x";
  // Yes: the repair fails and says so; No: no repair is tried.
  for (int answer : {IDYES, IDNO}) {
    // A fresh control for each answer, because the first pass leaves its control in the source
    // view. The fixture's own control is never activated in this test, so its Value and Body
    // helpers can't be used here.
    ShownControl<> shown(site, {{"Value", "<p>kept</p>"}});
    CTarvoXEditorCtrl& c = *shown.control.get();
    // The Yes/No flag tells the question from the notice of failure: the question gets the answer
    // under test, the notice gets OK.
    Answers answers([answer](const ModalRequest& r) { return r.flags & MB_YESNO ? answer : IDOK; });
    c.SetProperty("Value", Variant(deep.c_str()));
    EXPECT_EQ(c.viewMode, CTarvoXEditorCtrl::kSource) << answer;
    EXPECT_EQ(c.GetSourceText(), deep.c_str()) << answer;
    // Yes brings the question and then the notice, No the question alone. The assertion also
    // guards the call to back() below.
    ASSERT_EQ(answers.seen.size(), answer == IDYES ? 2u : 1u);
    EXPECT_EQ(answers.seen.back().caption,
              c.localization.GetString("message-box/title-operation-failed", "Failure"));
    Variant value;
    c.GetProperty("Value", value);
    EXPECT_EQ(value.ToBstr().ToUtf8(), deep) << answer;
    CString body;
    c.GetEditor()->GetDocumentMarkup(body, writer_flags::kSnapshot);
    EXPECT_EQ(body, "<p>kept</p>") << answer;  // the document as it was
  }
}

TEST_F(ControlWindowTest, TheSourceViewTakesEditsBackAndMayBeLeftOnlyWithLoadableText) {
  Create({{"Value", "<p>a</p>"}});
  // The mode name is matched without regard to case and read back in lower case.
  control->SetProperty("Mode", Variant("SOURCE"));
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kSource);
  Variant mode;
  control->GetProperty("Mode", mode);
  EXPECT_EQ(mode.ToBstr().ToUtf8(), "source");
  EXPECT_NE(control->GetSourceText().Find("<p>a</p>"), -1);

  // Well-formed text: taken without a question.
  control->SetSourceText("<p>b</p>");
  {
    ShownBoxes boxes;
    control->SetProperty("Mode", Variant("wysiwyg"));
    EXPECT_TRUE(boxes.boxes().empty());
  }
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kWysiwyg);
  EXPECT_EQ(Body(), "<p>b</p>");

  // Broken text: Fix, Edit (the default) and Discard are offered; Edit stays.
  control->SwitchView(CTarvoXEditorCtrl::kSource);
  control->SetSourceText("<p>c</q>");
  {
    // 202 is the answer of button1, here Edit, and 203 further down that of button2, Discard.
    Answers answers([](const ModalRequest&) { return 202; });
    control->SwitchView(CTarvoXEditorCtrl::kWysiwyg);
    ASSERT_EQ(answers.boxes.size(), 1u);
    const Answers::Box& box = answers.boxes[0];
    EXPECT_EQ(box.title, Localized("message-box/title-failure", "Failure"));
    EXPECT_EQ(box.text, Localized("message-box/code-error", "Contain errors"));
    EXPECT_EQ(box.ok, Localized("message-box/fix", "Fix"));
    EXPECT_EQ(box.button1, Localized("message-box/edit", "Edit"));
    EXPECT_EQ(box.button2, Localized("message-box/discard", "Discard"));
    // The count starts at the OK button, so 1 is button1, the Edit choice.
    EXPECT_EQ(box.defaultButton, 1);
    EXPECT_TRUE(box.okEnabled);
  }
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kSource);
  // Discard goes back to the document as it was when the source view was entered.
  {
    // The source view was last entered after <p>b</p> had been taken over, so Discard must give b
    // and not the a that was loaded first.
    Answers answers([](const ModalRequest&) { return 203; });
    control->SwitchView(CTarvoXEditorCtrl::kWysiwyg);
  }
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kWysiwyg);
  EXPECT_EQ(Body(), "<p>b</p>");
}

TEST_F(ControlWindowTest, WithOption2000TheSourceCannotBeFixed) {
  // The PARAM text is decimal: 8192 is 0x2000, the option in the test's name.
  Create({{"Value", "<p>a</p>"}, {"Options", "8192"}});
  control->SwitchView(CTarvoXEditorCtrl::kSource);
  control->SetSourceText("<p>c</q>");
  // Answering Edit ends the switch after one box, so a single snapshot is expected.
  Answers answers([](const ModalRequest&) { return 202; });
  control->SwitchView(CTarvoXEditorCtrl::kWysiwyg);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_FALSE(answers.boxes[0].okEnabled);
  EXPECT_EQ(answers.boxes[0].defaultButton, 0);
}

TEST_F(ControlWindowTest, AFixThatFailsOffersDiscardOrEdit) {
  Create({{"Value", "<p>a</p>"}});
  control->SwitchView(CTarvoXEditorCtrl::kSource);
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<span>";
  deep += "x";  // deeper than a document may nest, whatever Tidy closes
  control->SetSourceText(deep.c_str());
  int asked = 0;
  // The first answer presses Fix, the second Edit. The buttons change their meaning between the
  // boxes: OK is Fix in the first but Discard in the second, so answering OK twice would throw the
  // text away.
  Answers answers([&asked](const ModalRequest&) { return asked++ == 0 ? IDOK : 202; });
  control->SwitchView(CTarvoXEditorCtrl::kWysiwyg);
  ASSERT_EQ(answers.boxes.size(), 2u);
  const Answers::Box& second = answers.boxes[1];
  EXPECT_EQ(second.text, Localized("message-box/cannot-fix", "cannot fix errors"));
  EXPECT_EQ(second.ok, Localized("message-box/discard", "Discard"));
  EXPECT_EQ(second.button1, Localized("message-box/edit", "Edit"));
  EXPECT_EQ(second.defaultButton, 1);
  // Edit after the failed fix leaves both sides alone: the view stays on the source, and the
  // document is still the one loaded at the start.
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kSource);
  EXPECT_EQ(Body(), "<p>a</p>");
}

TEST_F(ControlWindowTest, ValidationReportsAndSelectsTheErrorLine) {
  Create({{"Value", "<p>a</p>"}});
  control->SwitchView(CTarvoXEditorCtrl::kSource);
  control->SetSourceText("<p>a</p>\n<p>b</q>\n");
  Answers answers([](const ModalRequest&) { return IDOK; });
  EXPECT_TRUE(control->ValidateSource("<p>a</p><p>b</p>", TRUE));
  // Checks the text that is in the view, so the line found in error is also a line that can be
  // selected there.
  EXPECT_FALSE(control->ValidateSource(control->GetSourceText(), TRUE));
  ASSERT_EQ(answers.seen.size(), 2u);
  EXPECT_EQ(answers.seen[0].text, "Document is valid.");
  EXPECT_EQ(answers.seen[0].caption, "Validate");
  EXPECT_EQ(answers.seen[1].caption, "Validation failed");
  // rfind with position 0 tests for a prefix; the reason that follows it is not pinned.
  EXPECT_EQ(answers.seen[1].text.rfind("XML error - \nError Reason: ", 0), 0u);
  const HWND source = Child(CTarvoXEditorCtrl::kSourceViewId);
  // The first line is 8 characters and a line feed, so the second starts at 9. Its own 8
  // characters and line feed bring the end to 18: the whole line is selected with its line end.
  EXPECT_EQ(SendMessage(source, SCI_GETSELECTIONSTART), 9);
  EXPECT_EQ(SendMessage(source, SCI_GETSELECTIONEND), 18);
  // With FALSE the result is only returned: the count of boxes stays at 2.
  EXPECT_FALSE(control->ValidateSource("<p>x", FALSE));
  EXPECT_EQ(answers.seen.size(), 2u);
}

TEST_F(ControlWindowTest, OptionsSetWordWrapOnceAndTheLineNumbersEachTime) {
  Create();
  const HWND source = Child(CTarvoXEditorCtrl::kSourceViewId);
  EXPECT_EQ(SendMessage(source, SCI_GETWRAPMODE), SC_WRAP_NONE);
  EXPECT_EQ(SendMessage(source, SCI_GETMARGINWIDTHN, 1), 30);
  // Both options are set in one value, 0x18. The wrap goes on and the line number margin shrinks
  // from 30 to 0.
  control->SetProperty("Options", Variant(0x8L | 0x10L));
  EXPECT_EQ(SendMessage(source, SCI_GETWRAPMODE), SC_WRAP_WORD);
  EXPECT_EQ(SendMessage(source, SCI_GETMARGINWIDTHN, 1), 0);
  // Clearing the options brings the margin back to 30 but leaves the word wrap on, as the wrap is
  // only ever switched on.
  control->SetProperty("Options", Variant(0L));
  EXPECT_EQ(SendMessage(source, SCI_GETWRAPMODE), SC_WRAP_WORD);
  EXPECT_EQ(SendMessage(source, SCI_GETMARGINWIDTHN, 1), 30);
}

TEST_F(ControlWindowTest, ValueArmsTheChangeNotificationAndDataDoesNot) {
  Create({{"Value", "<p>a</p>"}});
  std::vector<DISPID> changed;
  control->AdvisePropertyNotify({nullptr, [&](DISPID id) { changed.push_back(id); }});
  CXHTML& editor = *control->GetEditor();
  // Disarmed by hand, so that the check after Data doesn't depend on what the first load left
  // behind.
  editor.contentChangeArmed = FALSE;
  control->SetProperty("Data", Variant("<p>d</p>"));
  EXPECT_FALSE(editor.contentChangeArmed);
  EXPECT_EQ(Body(), "<p>d</p>");
  control->SetProperty("Value", Variant("<p>v</p>"));
  EXPECT_TRUE(editor.contentChangeArmed);
  // Both properties notify, 44 for Data and then 1 for Value, in the order they were set; only the
  // arming tells them apart.
  EXPECT_EQ(changed, (std::vector<DISPID>{44, 1}));
  EXPECT_EQ(Body(), "<p>v</p>");
}

TEST_F(ControlWindowTest, StyleSheetsAndAddressesReachALiveDocument) {
  Create({{"Value", "<p>a</p>"}});
  control->SetProperty("CSS", Variant("p { margin: 40px }"));
  EXPECT_FALSE(control->GetEditor()->document.usingDefaultCSS);
  CString laidOut;
  // The debug form writes the laid-out offsets, so this shows that the new sheet reached the
  // layout and was not merely stored.
  control->GetEditor()->GetDocumentMarkup(laidOut, writer_flags::kDebug);
  EXPECT_NE(laidOut.Find("<p offset=\"50:"), -1) << laidOut.GetString();  // 10 + 40
  // Base gains a closing slash, whereas the library address below loses its slash and the trailing
  // blank.
  control->SetProperty("Base", Variant("http://h/x"));
  EXPECT_EQ(control->GetEditor()->baseURL, "http://h/x/");
  // The window holds the address the control does.
  control->SetProperty("ImageLibraryURL", Variant("http://h/lib/ "));
  EXPECT_EQ(control->GetEditor()->imageLibraryURL, "http://h/lib");
  EXPECT_EQ(Body(), "<p>a</p>");
}

TEST_F(ControlWindowTest, SavingALiveEditorWritesTheDocumentAsEdited) {
  Create({{"Value", "<p>old</p>"}});
  // Goes straight to the editor, past the control's Value property. Save must therefore ask the
  // live document, or it would write the old text.
  control->GetEditor()->LoadDocument("<p>edited</p>");
  PropertyBag bag;
  control->Save(bag, TRUE);
  Variant saved;
  bag.Read("Value", saved);
  // Searched for rather than compared whole, since saved markup may carry more than the paragraph,
  // such as the generator comment.
  EXPECT_NE(saved.ToBstr().ToUtf8().find("<p>edited</p>"), std::string::npos);
}

TEST_F(ControlWindowTest, ANarrowPlaceStillGivesTheChildrenAHundredPixels) {
  // Set before Create, because the control asks for its place when it is activated. A place of 1
  // by 1 is raised to 100 in both directions.
  site.place = RECT{0, 0, 1, 1};
  Create();
  RECT r{};
  GetWindowRect(Child(CXHTML::kWindowId), &r);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 100);
}

TEST_F(ControlWindowTest, TheTearDownLeavesNoWindowAndBalancesTheApartment) {
  // Taken while the fixture's control exists and is counted, so its release must bring the depth
  // one below this.
  const int apartments = CoInitializeDepth();
  Create({{"Value", "<p>a</p>"}});
  // The handles are collected now, as there is no control left to ask once it has been released.
  const HWND editor = Child(CXHTML::kWindowId);
  const HWND source = Child(CTarvoXEditorCtrl::kSourceViewId);
  const HWND browser = Child(CTarvoXEditorCtrl::kBrowserViewId);
  const HWND window = control->m_hWnd;
  // InPlaceDeactivate is left out on purpose: detaching the site and dropping the reference must
  // be enough to destroy all four windows.
  control->SetClientSite(nullptr);
  control = ComPtr<CTarvoXEditorCtrl>();
  for (HWND gone : {editor, source, browser, window}) EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ(CoInitializeDepth(), apartments - 1);
  // TearDown dereferences control, so it needs a new one here.
  control = ComPtr<CTarvoXEditorCtrl>::Attach(new CTarvoXEditorCtrl);
  control->SetClientSite(&site);
}

// --- the first load and the first view --------------------------------------------------------

namespace {

// Deeper than a document may nest: no clean-up, repair or load takes it.
std::string TooDeep() {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<span>";
  return deep + "x";
}

}  // namespace

TEST_F(ControlWindowTest, AFirstValueNoRepairCanLoadWaitsAsGivenInTheSourceView) {
  const std::string deep = TooDeep();
  struct Case {
    const char* options;
    int answer;  // to the clean-up question
    size_t boxes;
  } cases[] = {
      {"2", IDYES, 0},  // repaired without a question, in vain
      {"0", IDYES, 2},  // the question, then the news that the repair failed too
  };
  for (const Case& c : cases) {
    // Declared before the control, because the boxes appear while its constructor loads and shows
    // it.
    Answers answers([&c](const ModalRequest&) { return c.answer; });
    ShownControl<> shown(site, {{"Options", c.options}, {"Value", deep.c_str()}});
    ASSERT_TRUE(shown.shown);
    CTarvoXEditorCtrl& fresh = *shown.control.get();
    // Must hold before the second box is read below.
    ASSERT_EQ(answers.seen.size(), c.boxes) << c.options;
    if (c.boxes == 2) {
      EXPECT_EQ(answers.seen[1].text,
                fresh.localization.GetString("message-box/correct-manually", "Attemp to fix errors."));
    }
    EXPECT_EQ(fresh.viewMode, CTarvoXEditorCtrl::kSource) << c.options;
    EXPECT_EQ(fresh.GetSourceText(), deep.c_str()) << c.options;
    Variant value;
    // Value still gives the host its own text, although no document could be made from it.
    fresh.GetProperty("Value", value);
    EXPECT_EQ(value.ToBstr().ToUtf8(), deep) << c.options;
  }
}

namespace {

// The control with the view commands its window was sent, in order (its children's
// notifications pass by).
class CommandsSeen : public CTarvoXEditorCtrl {
 public:
  // The low word of wParam holds the command id. Ids between the first and last view command are
  // noted, and every command then goes on to the base class, so the view still changes.
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    if (LOWORD(wp) >= kViewSource && LOWORD(wp) <= kViewScreenReader) commands.push_back(LOWORD(wp));
    return CTarvoXEditorCtrl::OnCommand(wp, lp);
  }
  std::vector<UINT> commands;
};

}  // namespace

TEST_F(ControlWindowTest, TheFirstViewIsAskedForOnceTheHostsLoopRuns) {
  struct Case {
    const char* mode;
    std::vector<UINT> posted;
    CTarvoXEditorCtrl::ViewMode shown;
  } cases[] = {
      {" Preview ", {CTarvoXEditorCtrl::kViewPreview}, CTarvoXEditorCtrl::kPreview},
      {"SCREEN-READER", {CTarvoXEditorCtrl::kViewScreenReader}, CTarvoXEditorCtrl::kScreenReader},
      {"source", {CTarvoXEditorCtrl::kViewSource}, CTarvoXEditorCtrl::kSource},
      {"bogus", {}, CTarvoXEditorCtrl::kWysiwyg},
  };
  for (const Case& c : cases) {
    ShownControl<CommandsSeen> shown(site, {{"Mode", c.mode}, {"Value", "<p>a</p>"}});
    ASSERT_TRUE(shown.shown);
    CommandsSeen& fresh = *shown.control.get();
    EXPECT_TRUE(fresh.commands.empty()) << c.mode;  // posted, not sent
    // A posted command arrives only when events are processed. Several rounds are run, as handling
    // one event may post another.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // Blanks around the mode and its case don't matter, so " Preview " posts the preview command.
    // An unknown name posts nothing and the editing view stays.
    EXPECT_EQ(fresh.commands, c.posted) << c.mode;
    EXPECT_EQ(fresh.viewMode, c.shown) << c.mode;
  }
}

TEST_F(ControlWindowTest, PropertiesOfAnyLengthAndContentLeaveTheDocumentWhole) {
  Create({{"Value", "<p>kept</p>"}});
  // Grows to at least 10 * 1048576 = 10485760 bytes of rules with unbalanced braces; whole pieces
  // are added, so it may end slightly above that.
  std::string css;
  while (css.size() < 10u << 20) css += "p { color: red; margin: 1px } }{ ;; x:y; @media {{ ";
  std::string longLang(300, 'q');
  struct Case {
    const char* name;
    Variant value;
  } cases[] = {
      {"CSS", Variant(css.c_str())},
      {"EditorCSS", Variant(css.c_str())},
      {"Options", Variant(static_cast<long>(0xFFFFFFFF))},
      {"Lang", Variant("xx-nowhere")},
      {"Lang", Variant("../../etc/passwd")},
      {"Lang", Variant(longLang.c_str())},
      {"Localization", Variant("<localization><broken")},
      {"Mode", Variant("\x01\xFF")},
      {"BackgroundColor", Variant("rgb(999,-1,x)")},
      {"Base", Variant("::not a url::")},
  };
  for (const Case& c : cases) {
    ShownBoxes boxes;
    // Even a senseless value is accepted with S_OK; the rule tested is that it leaves the document
    // as it was.
    EXPECT_EQ(control->SetProperty(c.name, c.value), S_OK) << c.name;
    EXPECT_EQ(Body(), "<p>kept</p>") << c.name;
  }
  // The 300 letters are the last Lang in the table, and they are cut to 20.
  EXPECT_EQ(control->requestInfo.Lang, std::string(20, 'q').c_str());
  EXPECT_WELL_FORMED(Value());
}

TEST_F(ControlWindowTest, TheSourceFallbackLeavesOnlyTheViewButtonsAndAsksForNoViewChange) {
  std::vector<std::string> events;
  control->AdviseEvents([&](DISPID id, const char* name, std::vector<Variant>&) {
    // Standard events have negative ids, such as -609 for the ready state, and are left out.
    if (id >= 0) events.push_back(name);
  });
  Answers answers([](const ModalRequest&) { return IDNO; });
  Create({{"Toolbar", "cut,copy,paste,ordered-list,wysiwyg,source,preview"}, {"Value", "<p>one<p>two</q>"}});
  ASSERT_EQ(control->viewMode, CTarvoXEditorCtrl::kSource);
  // Falling back to the source during the load is no view change for the host, so no event tells
  // of it.
  EXPECT_EQ(std::count(events.begin(), events.end(), "ModeChange"), 0);
  // Runs a check on each button of each active band, with the band's own toolbar. Separators are
  // skipped, having no state to check.
  auto each = [this](const std::function<void(const ToolbarButtonDef&, CToolBar&)>& check) {
    for (const auto& band : control->activeBands)
      for (const ToolbarButtonDef& b : band->buttons)
        if (b.kind != kKindSeparator) check(b, *band->toolbar);
  };
  each([](const ToolbarButtonDef& b, CToolBar& bar) {
    // The view buttons form one range of kinds. In the fallback a button is enabled exactly when
    // it lies in that range, and only source is checked: cut is disabled, while preview is enabled
    // but unchecked.
    const bool view = b.kind >= kKindSource && b.kind <= kKindScreenReader;
    EXPECT_EQ(bar.IsButtonEnabled(static_cast<int>(b.commandId)) != FALSE, view) << b.key;
    EXPECT_EQ(bar.IsButtonChecked(static_cast<int>(b.commandId)) != FALSE, b.kind == kKindSource) << b.key;
  });
  EXPECT_FALSE(control->GetStyleCombo()->IsWindowEnabled());
  // Mended text leaves the source view, and the buttons serve the document again.
  control->SetSourceText("<p>mended</p>");
  control->SwitchView(CTarvoXEditorCtrl::kWysiwyg);
  ASSERT_EQ(control->viewMode, CTarvoXEditorCtrl::kWysiwyg);
  each([](const ToolbarButtonDef& b, CToolBar& bar) {
    if (b.kind == kKindOrderedList) EXPECT_TRUE(bar.IsButtonEnabled(static_cast<int>(b.commandId)));
  });
  EXPECT_TRUE(control->GetStyleCombo()->IsWindowEnabled());
}
