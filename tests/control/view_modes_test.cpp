// The four views of a live control: Value through every switch, the ModeChange events, the
// preview and screen-reader pages (their files, parameters and built-in sheets over the
// fixtures), and host sheets that fail or ask for more than a page may.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "control/browser_ui_handler.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/dialogs/message_box_dlg.h"
#include "foundation/services/process_values.h"
#include "layout/tree/writer_flags.h"
#include "platform/browser/web_browser.h"
#include "platform/controls/scintilla.h"
#include "platform/dialogs/modal_hook.h"
#include "platform/system/clock.h"
#include "tests/support/live_control.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/well_formed.h"

namespace {

namespace fs = std::filesystem;

using Ctrl = CTarvoXEditorCtrl;
using Switch = std::pair<std::string, std::string>;

// Read in binary, so line ends are compared as they were written. A file that can't be opened
// gives an empty string, which then differs from any page with content.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A sheet that writes each parameter as name=value lines; a parameter not passed stays "-".
std::string EchoSheet(const std::vector<std::string>& names) {
  // Output is plain text, so the values come back without markup escapes. With lang passed as de
  // and dir left out, the names lang and dir give "lang=de;dir=-;".
  std::string sheet =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"text\"/>";
  // The inner quotes make the default a string. Without them the select would be read as an XPath
  // expression.
  for (const std::string& n : names) sheet += "<xsl:param name=\"" + n + "\" select=\"'-'\"/>";
  sheet += "<xsl:template match=\"/\">";
  for (const std::string& n : names) sheet += n + "=<xsl:value-of select=\"$" + n + "\"/>;";
  return sheet + "</xsl:template></xsl:stylesheet>";
}

// Every view switch goes through the command a toolbar button or a menu would send, and the
// helpers read the outcome from different places: the property, the editor's own document, the
// browser's page and the windows' visibility.
class ViewModesTest : public LiveControlTest {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    // The third field of SYSTEMTIME is the weekday, so 4 is Thursday and 5 is the day of the
    // month. The clock is fixed before the base class sets up, because file names made from it are
    // compared below, the one of the first blank page included.
    SetLocalTimeSource([] { return SYSTEMTIME{2026, 3, 4, 5, 7, 8, 9, 0}; });
    LiveControlTest::SetUp();
  }
  void TearDown() override {
    SetModalHook(nullptr);
    SetLocalTimeSource(nullptr);
    LiveControlTest::TearDown();
  }
  // The view switches the host heard, as (from, to).
  std::vector<Switch> Switches() {
    // Keeps repeats and order, since the tests compare the whole list: a switch too many fails as
    // much as a missing one.
    std::vector<Switch> seen;
    for (const HeardEvent& e : heard)
      if (e.name == "ModeChange") seen.emplace_back(e.args[0], e.args[1]);
    return seen;
  }
  void Command(UINT id) { SendMessage(control->m_hWnd, WM_COMMAND, id, 0); }
  std::string Value() { return Text("Value"); }
  // Asks the editor directly and not the Value property, which can answer from the source text
  // while that view shows.
  std::string Body() {
    CString out;
    control->GetEditor()->GetDocumentMarkup(out, writer_flags::kSnapshot);
    return out.str();
  }
  // IsWindowVisible also takes the parent windows into account, so this is true only for a window
  // that shows with its parents. A window not yet made counts as hidden.
  bool Shows(HWND window) { return window && IsWindowVisible(window); }
  HWND Editor() { return control->GetEditor()->GetSafeHwnd(); }
  CWebBrowser2& Browser() { return *control->GetBrowser(); }
  std::string Page() { return Browser().GetPageText(); }
};

}  // namespace

// Follows one text around the loop: from the editor into the source view, changed there, and back
// into the document. Each switch has to carry the edits of the view it leaves, and it fires one
// event that names both views.
TEST_F(ViewModesTest, ValueFollowsTheViewsBothWays) {
  Create({{"Value", "<p>start</p>"}});
  // An edit in the editor is what the source view shows.
  control->GetEditor()->LoadDocument("<p>edited <b>here</b></p>");
  Command(Ctrl::kViewSource);
  EXPECT_EQ(control->viewMode, Ctrl::kSource);
  EXPECT_TRUE(Shows(control->sourceViewWindow));
  EXPECT_FALSE(Shows(Editor()));
  EXPECT_NE(control->GetSourceText().Find("<p>edited <b>here</b></p>"), -1) << control->GetSourceText().GetString();
  // Filling the source view must not leave a step to undo, or the first Undo would take the user
  // back to an empty text.
  EXPECT_EQ(control->SendEditor(SCI_CANUNDO), 0);
  // An edit in the source is what the document and Value hold after the way back.
  control->SetSourceText("<p>from the source</p>");
  EXPECT_NE(Value().find("from the source"), std::string::npos);  // read while the source shows
  Command(Ctrl::kViewWysiwyg);
  EXPECT_EQ(control->viewMode, Ctrl::kWysiwyg);
  EXPECT_TRUE(Shows(Editor()));
  EXPECT_FALSE(Shows(control->sourceViewWindow));
  // The whole body is compared, so nothing of the old document may remain next to the new text.
  EXPECT_EQ(Body(), "<p>from the source</p>");
  EXPECT_WELL_FORMED(Value());
  EXPECT_EQ(Switches(), (std::vector<Switch>{{"wysiwyg", "source"}, {"source", "wysiwyg"}}));
}

// Text that doesn't parse can't become the document, so the way to each of the other three views
// is refused and the user's text stays exactly as typed. No event is fired for a refused switch:
// the list ends at the switch into the source view.
TEST_F(ViewModesTest, SourceThatDoesNotParseKeepsTheSourceViewAndFiresNothing) {
  Create({{"Value", "<p>kept</p>"}});
  Command(Ctrl::kViewSource);
  control->SetSourceText("<p>broken</q>");
  // The hook answers the error message for the user. This choice returns to the source, where the
  // text can be corrected.
  SetModalHook([](const ModalRequest&) { return 202; });  // Edit
  for (UINT view : {Ctrl::kViewWysiwyg, Ctrl::kViewPreview, Ctrl::kViewScreenReader}) {
    Command(view);
    EXPECT_EQ(control->viewMode, Ctrl::kSource) << view;
    EXPECT_TRUE(Shows(control->sourceViewWindow));
    EXPECT_EQ(control->GetSourceText(), "<p>broken</q>");
  }
  EXPECT_EQ(Switches(), (std::vector<Switch>{{"wysiwyg", "source"}}));
  // Asking for the source view again keeps the text being edited.
  Command(Ctrl::kViewSource);
  EXPECT_EQ(control->GetSourceText(), "<p>broken</q>");
  EXPECT_EQ(Switches().back(), (Switch{"source", "source"}));
  EXPECT_EQ(Body(), "<p>kept</p>");
}

// Each page is written to a file in the temp folder and the browser is sent there. The test ties
// the three together: the path lies in that folder, the file holds the same bytes as the page
// shown, and the page starts with its document type.
TEST_F(ViewModesTest, ThePreviewWritesItsPageNavigatesAndComesBack) {
  Create({{"Value", "<p>shown</p>"}});
  Command(Ctrl::kViewPreview);
  EXPECT_EQ(control->viewMode, Ctrl::kPreview);
  EXPECT_TRUE(Browser().GetVisible());
  EXPECT_FALSE(Shows(Editor()));
  EXPECT_FALSE(Shows(control->sourceViewWindow));
  const std::string path = Browser().GetLocationPath();
  // The temp folder may be reached through a symbolic link. Resolving it first gives the path in
  // the form the browser reports.
  const std::string folder = fs::weakly_canonical(ProcessValues::tempFolder.str()).string();
  EXPECT_EQ(fs::path(path).parent_path().string(), folder);
  // The eight hex digits vary from run to run, so they are matched by pattern. The first fourteen
  // digits after them are the fixed clock from the year to the second. The preview's name has two
  // more digits at its end than the screen reader's.
  EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), std::regex("Ie[0-9A-F]{8}202603050708090505\\.html")))
      << path;
  EXPECT_EQ(ReadAll(path), Page());
  EXPECT_NE(Page().find("<p>shown</p>"), std::string::npos) << Page();
  EXPECT_EQ(Page().rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"", 0), 0u) << Page();

  Command(Ctrl::kViewScreenReader);
  const std::string reader = Browser().GetLocationPath();
  EXPECT_TRUE(std::regex_match(fs::path(reader).filename().string(), std::regex("Ie[0-9A-F]{8}2026030507080905\\.html")))
      << reader;
  EXPECT_NE(Page().find("<title>Screen Reader Preview</title>"), std::string::npos);
  // Same control, same names: only the time tells two pages apart.
  EXPECT_EQ(fs::path(reader).filename().string().substr(0, 10), fs::path(path).filename().string().substr(0, 10));

  Command(Ctrl::kViewWysiwyg);
  EXPECT_FALSE(Browser().GetVisible());
  EXPECT_TRUE(Shows(Editor()));
  // Asking for the view that already shows is no refusal; it fires its event too, which is the
  // last pair expected.
  Command(Ctrl::kViewWysiwyg);
  EXPECT_EQ(Switches(), (std::vector<Switch>{{"wysiwyg", "preview"},
                                           {"preview", "screen-reader"},
                                           {"screen-reader", "wysiwyg"},
                                           {"wysiwyg", "wysiwyg"}}));
}

// A new control already has a page before any preview is asked for. It holds a single space, and
// its name ends in "custom", which sets it apart from the preview's.
TEST_F(ViewModesTest, TheBrowserStartsWithABlankPageAndTheHandlerOffersOnlyViewSource) {
  Create();
  EXPECT_TRUE(std::regex_match(fs::path(Browser().GetLocationPath()).filename().string(),
                               std::regex("Ie[0-9A-F]{8}202603050708090505custom\\.html")));
  EXPECT_EQ(Page(), " ");

  // Attach takes over the reference the object is born with. Adding another would keep the handler
  // alive after the test.
  ComPtr<CBrowserUIHandler> handler = ComPtr<CBrowserUIHandler>::Attach(new CBrowserUIHandler);
  DOCHOSTUIINFO info;
  EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
  // 20 is the size of this structure with four-byte pointers: three 32-bit numbers and two
  // pointers.
  EXPECT_EQ(info.cbSize, 20u);
  EXPECT_EQ(info.dwFlags, DOCHOSTUIFLAG_NO3DBORDER);
  void* other = nullptr;
  // The handler has to refuse interfaces it doesn't implement; otherwise the caller would use the
  // pointer as something it is not.
  EXPECT_EQ(handler->QueryInterface(IID_ICustomDoc, &other), E_NOINTERFACE);
  std::string menu;
  SetModalHook([&](const ModalRequest& r) {
    menu = r.text;
    return 0;
  });
  ComPtr<IDispatch> document = ComPtr<IDispatch>::Attach(Browser().GetDocument());
  ASSERT_TRUE(document);
  POINT at{10, 10};
  for (DWORD kind : {CONTEXT_MENU_DEFAULT, CONTEXT_MENU_TEXTSELECT, CONTEXT_MENU_ANCHOR}) {
    // S_OK tells the browser that the host has shown its own menu, so the browser's isn't opened.
    // The kind of element under the mouse makes no difference to the single item offered.
    EXPECT_EQ(handler->ShowContextMenu(kind, &at, document.get(), nullptr), S_OK);
    EXPECT_EQ(menu, "2139 View Source\n") << kind;
  }
}

// Both sheets only echo what they are given, so a "-" in the page means that the parameter wasn't
// passed. This tells a missing value from an empty one: session-id and object-id were not set and
// must not arrive as empty strings.
TEST_F(ViewModesTest, ThePreviewPassesItsParametersAndTheScreenReaderOnlyTheLanguage) {
  const std::vector<std::string> names{"lang", "dir", "css", "base", "document-id", "user-id", "session-id",
                                       "object-id"};
  const std::string echo = EchoSheet(names);
  Create({{"Value", "<p>a</p>"}, {"Lang", "de"}, {"Dir", "RTL"}, {"Base", "http://h/x"}, {"CSS", "p { color: red }"},
          {"DocumentID", "doc 'one' \"1\""}, {"UserID", "u"}, {"PreviewXSLT", echo.c_str()},
          {"ScreenReaderXSLT", echo.c_str()}});
  // The values are not passed through as typed: "RTL" arrives in lower case, the base gets a slash
  // at its end and the style rule is written out anew as "color:red;".
  const std::string preview = control->BuildPreviewPage().str();
  EXPECT_NE(preview.find("lang=de;dir=rtl;css="), std::string::npos) << preview;
  EXPECT_NE(preview.find("color:red;"), std::string::npos) << preview;
  // Quoted as given, both quote kinds; only non-empty identity values are passed.
  EXPECT_NE(preview.find(";base=http://h/x/;document-id=doc 'one' \"1\";user-id=u;session-id=-;object-id=-;"),
            std::string::npos)
      << preview;
  // The screen reader page uses the same control with the same properties set, yet only the
  // language gets through.
  EXPECT_EQ(control->BuildScreenReaderPage(), "lang=de;dir=-;css=-;base=-;document-id=-;user-id=-;session-id=-;object-id=-;");
  control->SetProperty("Dir", Variant("ltr"));
  EXPECT_NE(control->BuildPreviewPage().Find("dir=ltr;"), -1);
}

// Each .xhtml fixture is rendered three ways and compared byte for byte with a stored page next to
// it. For a.xhtml these are a.preview.html, a.screen-reader.html and a.screen-reader.de.html.
// Other files in the folder, the stored pages among them, are passed over.
TEST_F(ViewModesTest, TheBuiltInSheetsTurnTheFixturesIntoTheirPages) {
  const fs::path folder = fs::path(QN_TEST_DATA_DIR) / "views";
  const bool update = std::getenv("QN_UPDATE_GOLDENS") != nullptr;
  Create({{"CSS", "p { color: red }\na > b { color: blue }"}});
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".xhtml") continue;
    control->SetProperty("Value", Variant(ReadAll(entry.path()).c_str()));
    struct Output {
      const char* lang;
      const char* suffix;
      bool preview;
    };
    for (const Output& out : {Output{"en", ".preview.html", true}, Output{"en", ".screen-reader.html", false},
                              Output{"de", ".screen-reader.de.html", false}}) {
      // The language is set for each output, because the fixture before leaves the control in
      // German.
      control->SetProperty("Lang", Variant(out.lang));
      const std::string page = (out.preview ? control->BuildPreviewPage() : control->BuildScreenReaderPage()).str();
      const fs::path golden = fs::path(entry.path()).replace_extension(out.suffix);
      // With the environment variable set, the stored page is replaced before it is read, so the
      // comparison then only shows that the write worked. The changes have to be looked at by
      // hand.
      if (update) std::ofstream(golden, std::ios::binary) << page;
      EXPECT_EQ(page, ReadAll(golden)) << golden;
      // Past the document type, each page is XML.
      EXPECT_WELL_FORMED(page.substr(page.find('>') + 1));
    }
  }
}

// The address comes from the host and ends up inside an HTML page, so its angle brackets must
// arrive as &lt; and &gt;. The fetch fails because nothing in the test answers at that address.
// The failure is remembered when the control is created and told when the page is built.
TEST_F(ViewModesTest, ASheetThatCouldNotBeFetchedIsToldAsTextNeverAsMarkup) {
  Create({{"Value", "<p>a</p>"}, {"ScreenReaderXSLT", "http://127.0.0.1:9/<img src=x onerror=alert(1)>.xsl"}});
  ASSERT_TRUE(control->screenReaderXsltFailed);
  Command(Ctrl::kViewScreenReader);
  EXPECT_NE(Page().find("Failed to find XSLT document http://127.0.0.1:9/&lt;img src=x onerror=alert(1)&gt;.xsl"),
            std::string::npos)
      << Page();
  EXPECT_EQ(Page().find("<img"), std::string::npos);
  // Set later, the setter's own words.
  control->SetProperty("ScreenReaderXSLT", Variant("http://127.0.0.1:9/<b>.xsl"));
  // The wording depends on when the sheet was set: one message for a sheet given at creation,
  // another for one set afterwards. Both have to escape the address.
  EXPECT_NE(control->BuildScreenReaderPage().Find("Can not load XSLT document http://127.0.0.1:9/&lt;b&gt;.xsl"), -1);
}

// A host's sheet may be broken, reach for files or the network, or run without end. In each case
// the view still changes, but to a message page that carries nothing of the document, neither its
// text nor its event attributes.
TEST_F(ViewModesTest, HostSheetsThatFailOrReachOutShowAMessageNeverTheDocument) {
  const std::string open = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
  const std::string close = "</xsl:stylesheet>";
  struct Case {
    const char* what;
    std::string sheet;
  };
  // The "loops" sheet calls itself twice at each level while n is below 60. That is more than 2 to
  // the power of 60 calls at a depth of only about 60, so a limit on depth would not stop it and
  // the time limit has to. The last sheet is the opposite case: one endless chain that goes deeper
  // at every step.
  const std::vector<Case> cases{
      {"not XML", "<xsl:stylesheet><broken" + close},
      {"includes a file", open + "<xsl:include href=\"/etc/passwd\"/><xsl:template match=\"/\">x</xsl:template>" + close},
      {"reads a file", open + "<xsl:template match=\"/\"><xsl:copy-of select=\"document('/etc/hostname')\"/></xsl:template>" + close},
      {"reads the network", open + "<xsl:template match=\"/\"><xsl:copy-of select=\"document('http://127.0.0.1:9/x')\"/></xsl:template>" + close},
      {"writes a document",
       "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\">"
       "<xsl:document href=\"" + (fs::temp_directory_path() / "qn-written.html").string() + "\">x</xsl:document>"
       "</xsl:template>" + close},
      {"loops", open + "<xsl:template name=\"twice\"><xsl:param name=\"n\" select=\"0\"/><xsl:if test=\"$n &lt; 60\">"
                       "<xsl:call-template name=\"twice\"><xsl:with-param name=\"n\" select=\"$n + 1\"/></xsl:call-template>"
                       "<xsl:call-template name=\"twice\"><xsl:with-param name=\"n\" select=\"$n + 1\"/></xsl:call-template>"
                       "</xsl:if></xsl:template><xsl:template match=\"/\"><xsl:call-template name=\"twice\"/></xsl:template>" + close},
      {"recurses without end", open + "<xsl:template match=\"/\"><xsl:apply-templates select=\".\"/></xsl:template>" + close},
  };
  Create({{"Value", "<p onclick=\"alert(1)\">secret</p>"}});
  // A short limit keeps the looping sheet from holding up the test run.
  control->transformTimeLimit = 300;
  for (const Case& c : cases) {
    control->SetProperty("PreviewXSLT", Variant(c.sheet.c_str()));
    Command(Ctrl::kViewPreview);
    EXPECT_EQ(control->viewMode, Ctrl::kPreview) << c.what;
    EXPECT_EQ(Page().find("secret"), std::string::npos) << c.what << ": " << Page();
    EXPECT_EQ(Page().find("onclick"), std::string::npos) << c.what;
    EXPECT_NE(Page().find("<body><p>"), std::string::npos) << c.what << ": " << Page();
    EXPECT_WELL_FORMED(Page());
    // Going back to the editor makes the next row a real switch from there, so its page is built
    // from the new sheet.
    Command(Ctrl::kViewWysiwyg);
  }
  // The page alone can't show whether the sheet wrote its file on the way to failing, so the
  // folder is checked as well.
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "qn-written.html"));
  // A sheet that gives nothing shows the document as written (the browser runs no script).
  control->SetProperty("PreviewXSLT", Variant((open + "<xsl:template match=\"/\"/>" + close).c_str()));
  // An empty result isn't an error: the sheet ran without one, and the document itself is shown in
  // place of a blank page.
  EXPECT_NE(control->BuildPreviewPage().Find("secret"), -1);
}

// A new Value has to show at once in the preview that is open. It must also win when it is set
// from inside the switch's own event: the page that shows afterwards, and the document after the
// way back, hold the third text and not the second.
TEST_F(ViewModesTest, AValueSetDuringAViewOrFromItsEventShowsInThatView) {
  Create({{"Value", "<p>first</p>"}});
  Command(Ctrl::kViewPreview);
  control->SetProperty("Value", Variant("<p>second</p>"));
  EXPECT_EQ(control->viewMode, Ctrl::kPreview);
  EXPECT_NE(Page().find("second"), std::string::npos) << Page();
  // A host that sets Value while the view changes.
  control->AdviseEvents([this](DISPID id, const char*, std::vector<Variant>& args) {
    // The second argument is the view being switched to. Checking it keeps the handler from
    // setting Value again on the way back to the editor, where the last check would no longer
    // prove that the text was kept.
    if (id == 9 && args[1].ToBstr().ToUtf8() == "screen-reader") control->SetProperty("Value", Variant("<p>third</p>"));
  });
  Command(Ctrl::kViewScreenReader);
  EXPECT_NE(Page().find("third"), std::string::npos) << Page();
  Command(Ctrl::kViewWysiwyg);
  EXPECT_EQ(Body(), "<p>third</p>");
}

// The text is 67,108,864 letters and 7 bytes of tags, so a size limit or a copy cut short on the
// way to the parser or back would show. The user must be asked once and find the whole text still
// in the view.
TEST_F(ViewModesTest, ASixtyFourMegabyteSourceThatDoesNotParseIsKept) {
  Create({{"Value", "<p>kept</p>"}});
  Command(Ctrl::kViewSource);
  std::string huge = "<p>";
  huge.append(64u << 20, 'x');
  huge += "</q>";
  control->SetSourceText(huge.c_str());
  std::vector<std::string> asked;
  SetModalHook([&](const ModalRequest& r) {
    asked.push_back(r.kind);
    return 202;  // Edit
  });
  Command(Ctrl::kViewWysiwyg);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(control->viewMode, Ctrl::kSource);
  // The length is asked of Scintilla directly, which avoids one more copy of the text.
  EXPECT_EQ(control->SendEditor(SCI_GETLENGTH), static_cast<LRESULT>(huge.size()));
  EXPECT_EQ(Body(), "<p>kept</p>");
}

TEST_F(ViewModesTest, WithoutATempFolderNoPageIsWrittenAnywhere) {
  Create({{"Value", "<p>a</p>"}});
  const CString folder = ProcessValues::tempFolder;
  // The folder is saved before it is emptied and put back before the checks, so a failing check
  // doesn't leave the rest of the process without one.
  ProcessValues::tempFolder.Empty();
  const std::string path = control->ShowPreviewPage().str();
  ProcessValues::tempFolder = folder;
  // With an empty folder the name is joined to nothing and starts at the root. The path is still
  // returned, but no file may be there, and the browser must not be sent to it.
  EXPECT_EQ(path.rfind("/Ie", 0), 0u) << path;
  EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_EQ(Browser().GetLocationPath(), "");  // refused: no page folder
}
