/*
 * Drives the browser control through a real window: pages are written to a scratch folder,
 * navigated to, and read back from the Qt text widget behind the control's window handle. The
 * tests cover which targets are shown, which resources a page may load, where clicked links go,
 * and how a host's UI handler changes the frame and the context menu. The page folder has to be
 * set before navigating, because targets are checked against it. Menus are answered by a modal
 * hook, which records what they offered and returns the command to choose.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextDocument>

#include "platform/browser/browser_context_menu.h"
#include "platform/browser/external_links.h"
#include "platform/browser/web_browser.h"
#include "platform/dialogs/modal_hook.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/window_input.h"

namespace {

// Declaration order matters: destruction runs backwards, so the page folder goes first, then the
// browser, then the window that is its parent.
struct View {
  LoggingWnd control;
  CWebBrowser2 browser;
  ScratchFolder pages;
  View() {
    control.CreateEx(0, nullptr, "control", WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0);
    browser.Create("", WS_CHILD | WS_VISIBLE, CRect(1, 1, 400, 300), &control, 6002);
    browser.SetPageFolder(pages.path().c_str());
  }
  // The cast gives null when the widget behind the handle is not a QTextBrowser. Shown() relies on
  // it succeeding, so call both while the browser's window exists.
  QTextBrowser* Widget() { return qobject_cast<QTextBrowser*>(WidgetOf(browser.m_hWnd)); }
  std::string Shown() { return Widget()->toPlainText().toStdString(); }
};

// A host's UI handler: answers its frame and decides what a context menu shows.
class Handler : public IDocHostUIHandler {
 public:
  // Starts at 1 for the test's own hold. Release() just counts and deletes nothing, since the
  // handler lives on the stack, so a test can see from the count whether the browser let go.
  LONG refs = 1;
  int menus = 0;
  // Returned from ShowContextMenu as it stands: S_OK keeps the browser's own menu away, S_FALSE
  // lets it appear.
  HRESULT answer = S_OK;
  HWND browserWindow = nullptr;
  // What the control's handler does: the browser's menu cut down to View Source, shown.
  bool keepViewSourceOnly = false;
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDocHostUIHandler) {
      *out = this;
      ++refs;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG Release() override { return static_cast<ULONG>(--refs); }
  HRESULT ShowContextMenu(DWORD kind, POINT* at, IUnknown* target, IDispatch*) override {
    ++menus;
    ComPtr<IOleWindow> window;
    // The target has to answer IOleWindow for the handler to learn which window the menu belongs
    // to; otherwise browserWindow keeps its old value.
    target->QueryInterface(IID_IOleWindow, window.put_void());
    if (window) window->GetWindow(&browserWindow);
    if (keepViewSourceOnly) {
      CBrowserContextMenu menu = CBrowserContextMenu::ForKind(kind);
      // Counts down because deleting by position moves the later items up. With Select All at 0
      // and View Source at 1, item 1 is kept, then item 0 is deleted without disturbing an index
      // still to be visited.
      for (int i = menu.GetMenuItemCount() - 1; i >= 0; --i)
        if (menu.GetMenuItemID(i) != IDM_VIEWSOURCE) menu.DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
      // Zero means that nothing was chosen, and then no command is sent. SendMessage returns after
      // the command has been handled, so its effect can be checked as soon as the right click is
      // over.
      UINT chosen = menu.Track(*at, browserWindow);
      if (chosen) SendMessage(browserWindow, WM_COMMAND, chosen, 0);
    }
    return answer;
  }
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override {
    info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
    return S_OK;
  }
};

// The event goes to the viewport, the part of a scroll area that receives mouse input. sendEvent
// delivers it before returning, so the handler has already run when this function ends.
void RightClick(QTextBrowser* widget) {
  QWidget* surface = widget->viewport();
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), surface->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(surface, &menu);
}

// Answers modal requests with one fixed command for as long as it lives; 0 stands for dismissing a
// menu. The hook captures this object's address, so the destructor must clear it before the object
// is gone.
struct MenuAnswer {
  std::vector<std::string> asked;
  explicit MenuAnswer(int command) {
    SetModalHook([this, command](const ModalRequest& r) {
      asked.push_back(r.kind + ": " + r.text);
      return command;
    });
  }
  ~MenuAnswer() { SetModalHook(nullptr); }
};

}  // namespace

TEST(WebBrowser, OnlyFilesOfThePageFolderAreShown) {
  View view;
  std::string page = view.pages.Write("Ie0000ABCD20240101120000.html",
                                      "<html><head><meta charset=\"utf-8\"/></head><body><p>Vorschau \xC3\xBC</p></body></html>");
  // This file really exists beside the page folder, so its refusal comes from where it lies and
  // not from a failed read.
  std::string outside = view.pages.Write("../outside.html", "<p>secret</p>");
  EXPECT_EQ(view.browser.GetDocument(), nullptr);  // no page yet
  struct Case {
    std::string target;
    bool shown;
  } cases[] = {
      {page, true},
      {"file://" + page, true},
      {view.pages / "missing.html", false},
      {view.pages / "../outside.html", false},
      {outside, false},
      {"http://example.org/", false},
      {"javascript:alert(1)", false},
      {"relative.html", false},
      {view.pages.path(), false},  // the folder itself
  };
  // The cases share one view, so a refusal also has to clear what came before: "missing.html"
  // follows two shown pages, and its empty location and error text prove that nothing of them is
  // left.
  for (const Case& c : cases) {
    Variant url(c.target.c_str());
    view.browser.Navigate2(&url);
    EXPECT_EQ(!view.browser.GetLocationPath().empty(), c.shown) << c.target;
    EXPECT_EQ(view.Shown() == "Vorschau \xC3\xBC", c.shown) << c.target << ": " << view.Shown();
    if (!c.shown) EXPECT_EQ(view.Shown(), "The page cannot be shown.");
  }
  view.browser.Navigate(page.c_str(), nullptr);
  // GetPageText gives the markup, while Shown() gives the plain text that the widget made of it.
  EXPECT_NE(view.browser.GetPageText().find("<p>Vorschau \xC3\xBC</p>"), std::string::npos);
  // The caller owns a reference to the document and gives it back with Release() at the end of the
  // test.
  IDispatch* document = view.browser.GetDocument();
  ASSERT_NE(document, nullptr);
  ComPtr<ICustomDoc> custom;
  EXPECT_EQ(document->QueryInterface(IID_ICustomDoc, custom.put_void()), S_OK);
  DISPID id = 0;
  const char* names[] = {"write"};
  EXPECT_EQ(document->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);  // no script model
  document->Release();
}

TEST(WebBrowser, APageLoadsNoResourceFromOutsideItsFolder) {
  View view;
  QImage dot(2, 2, QImage::Format_RGB32);
  dot.fill(Qt::red);
  // The image must be a real file in the folder before the page is loaded, or the positive check
  // at the end would fail for want of a picture.
  ASSERT_TRUE(dot.save(QString::fromStdString(view.pages / "inside.png")));
  std::string page = view.pages.Write("p.html", "<p><img src=\"inside.png\"/><img src=\"/etc/passwd\"/></p>");
  view.browser.Navigate(page.c_str());
  QTextDocument* doc = view.Widget()->document();
  // The document is asked directly, as its layout would ask. An invalid variant means that the
  // resource was not supplied.
  EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl("/etc/passwd")).isValid());
  EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl("http://example.org/a.png")).isValid());
  EXPECT_FALSE(doc->resource(QTextDocument::StyleSheetResource, QUrl("../x.css")).isValid());
  EXPECT_TRUE(doc->resource(QTextDocument::ImageResource, QUrl("inside.png")).isValid());
}

TEST(WebBrowser, LinksNeverLeaveThePageAndOutsideAddressesGoToTheHandler) {
  View view;
  std::vector<std::string> handed;
  view.browser.SetLinkHandler([&](const char* url) { handed.push_back(url); });
  std::string page = view.pages.Write("p.html", "<p><a href=\"#end\">down</a></p><p><a name=\"end\">end</a></p>");
  view.browser.Navigate(page.c_str());
  // Emitting the signal stands in for a click on each link. Of the seven addresses, the two
  // http(s) ones and the mail one reach the handler; the fragment, the file, the script and the
  // relative page do not.
  for (const char* href : {"#end", "http://example.org/a b", "MAILTO:x@example.org", "file:///etc/passwd",
                           "javascript:alert(1)", "other.html", "https://example.org/"})
    emit view.Widget()->anchorClicked(QUrl(QString::fromUtf8(href)));
  // The addresses arrive as QUrl writes them: the space in "a b" becomes %20 and the scheme MAILTO
  // becomes lower case.
  EXPECT_EQ(handed, (std::vector<std::string>{"http://example.org/a%20b", "mailto:x@example.org", "https://example.org/"}));
  EXPECT_EQ(view.browser.GetLocationPath(), page);  // still the page
}

TEST(WebBrowser, OutsideLinksOpenOnlyTheirSchemesAsOneArgument) {
  std::vector<std::vector<std::string>> started;
  // The replacement launcher records the arguments and starts no program. It captures a local
  // vector, so it has to be removed before the test ends.
  SetLinkLauncherForTests([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {{"https://example.org/?q=a b;c", true}, {"HTTP://example.org", true}, {"mailto:a@b.c", true},
               {"file:///etc/passwd", false},         {"javascript:x", false},      {"http://a\nb", false},
               {"-h", false},                         {"http://", false},           {"", false}};
  for (const Case& c : cases) EXPECT_EQ(OpenLinkOutside(c.url), c.opened) << c.url;
  SetLinkLauncherForTests(nullptr);
  // Three of the nine cases expect true, so a count of three shows that refused addresses did not
  // reach the launcher.
  ASSERT_EQ(started.size(), 3u);
  // The space and the semicolon stay inside one element of the argument vector, so they cannot
  // split the address into further arguments.
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.org/?q=a b;c"}));
  EXPECT_FALSE(OpenLinkOutside(nullptr));
}

TEST(WebBrowser, TheHostsHandlerFramesThePageAndReplacesTheContextMenu) {
  View view;
  std::string page = view.pages.Write("p.html", "<p>source of the page</p>");
  view.browser.Navigate(page.c_str());
  // Declared after the view, the handler is destroyed before it. The DestroyWindow call at the end
  // therefore has to make the document release it first.
  Handler handler;
  {
    // The block ends the test's own references to the document, so what follows depends on the
    // browser keeping the handler itself.
    IDispatch* document = view.browser.GetDocument();
    ComPtr<ICustomDoc> custom;
    document->QueryInterface(IID_ICustomDoc, custom.put_void());
    document->Release();
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->SetUIHandler(&handler), S_OK);
  }
  // The frame follows GetHostInfo as soon as the handler is set, without another navigation.
  EXPECT_EQ(view.Widget()->frameShape(), QFrame::NoFrame);
  {
    MenuAnswer none(0);
    RightClick(view.Widget());
    EXPECT_EQ(handler.menus, 1);
    EXPECT_EQ(handler.browserWindow, view.browser.m_hWnd);
    EXPECT_TRUE(none.asked.empty());  // the handler said S_OK: no menu of the browser's
  }
  {
    handler.keepViewSourceOnly = true;
    // The hook picks View Source, Track returns that id, and the handler sends it to the browser
    // as WM_COMMAND, which opens the source view looked up below.
    MenuAnswer viewSource(static_cast<int>(IDM_VIEWSOURCE));
    RightClick(view.Widget());
    ASSERT_EQ(viewSource.asked.size(), 1u);
    EXPECT_EQ(viewSource.asked[0], "menu: 2139 View Source\n");
    auto* source = view.Widget()->findChild<QPlainTextEdit*>("qn_page_source");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->toPlainText().toStdString(), "<p>source of the page</p>");
    EXPECT_TRUE(source->isReadOnly());
  }
  {
    handler.keepViewSourceOnly = false;
    handler.answer = S_FALSE;  // the browser shows its own
    MenuAnswer none(0);
    RightClick(view.Widget());
    ASSERT_EQ(none.asked.size(), 1u);
    EXPECT_EQ(none.asked[0], "menu: 31 Select All\n2139 View Source\n");
  }
  view.browser.SetVisible(FALSE);
  EXPECT_FALSE(view.browser.GetVisible());
  view.browser.Navigate(page.c_str());
  EXPECT_FALSE(view.browser.GetVisible());  // navigating shows nothing
  view.browser.DestroyWindow();
  EXPECT_EQ(handler.refs, 1);  // the document let the handler go
}
