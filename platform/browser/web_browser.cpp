/*
 * Implements the browser control on a read-only QTextBrowser that shows files from one page
 * folder. The CWebBrowser2 methods that concern the page find the widget through the window handle
 * and do nothing, or return an empty value, when there is none. Navigate checks the address
 * against the folder, loads the file or a refusal page, and on its first call creates the document
 * object through which a host installs its handler for menus and frame. The folder has to be set
 * before navigating, since the address is checked against the one in force at that moment.
 */
#include "platform/browser/web_browser.h"

#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/browser/browser_context_menu.h"
#include "platform/browser/external_links.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"
#include "platform/system/known_folders.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRefusedPage =
    "<html><head><meta charset=\"utf-8\"/></head><body><p>The page cannot be shown.</p></body></html>";

// The browser's one document: the host installs its UI handler through it, and it is the
// command target a context menu names (its window is the browser's).
class BrowserDocument final : public IDispatch, public ICustomDoc, public IOleWindow {
 public:
  explicit BrowserDocument(HWND browser) : browser_(browser) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // The class has three IUnknown bases, so the cast goes through IDispatch: it removes the
    // ambiguity and gives the same pointer for each IUnknown query, which COM uses as the object's
    // identity.
    if (iid == IID_IUnknown || iid == IID_IDispatch)
      *object = static_cast<IDispatch*>(this);
    else if (iid == IID_ICustomDoc)
      *object = static_cast<ICustomDoc*>(this);
    else if (iid == IID_IOleWindow)
      *object = static_cast<IOleWindow*>(this);
    else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG Release() override {
    LONG left = --refs_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // The page's script object model is not there: no member can be called.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, void** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, const char* const*, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, Variant*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  // Defined after BrowserWidget, because it changes that widget's frame.
  HRESULT SetUIHandler(IDocHostUIHandler* handler) override;

  HRESULT GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = browser_;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // Borrowed: no reference is added for the caller.
  IDocHostUIHandler* Handler() const { return handler_.get(); }

 private:
  // Private, so that the object can end only through Release.
  ~BrowserDocument() = default;
  // Starts at 1 for the creator, which is why Navigate attaches the new object instead of adding a
  // reference.
  LONG refs_ = 1;
  HWND browser_;
  ComPtr<IDocHostUIHandler> handler_;
};

// A page's document: what it loads comes through its browser's rule alone (Qt's own fallback
// would read any local file a page names).
class PageDocument : public QTextDocument {
 public:
  PageDocument(QObject* parent, std::function<QVariant(int, const QUrl&)> load)
      : QTextDocument(parent), load_(std::move(load)) {}

 protected:
  QVariant loadResource(int type, const QUrl& name) override { return load_(type, baseUrl().resolved(name)); }

 private:
  std::function<QVariant(int, const QUrl&)> load_;
};

class BrowserWidget : public QTextBrowser {
 public:
  // Until SetFolder is called, the temp folder is the page folder.
  BrowserWidget(HWND window, QWidget* parent) : QTextBrowser(parent), window_(window), folder_(GetTempFolder()) {
    setDocument(new PageDocument(this, [this](int, const QUrl& url) { return LoadInside(url); }));
    // With both settings off, a click does not navigate or start a program by itself; it only
    // raises anchorClicked, and Clicked decides.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Clicked(url); });
  }
  ~BrowserWidget() override = default;

  void Navigate(const std::string& target) {
    std::string path = Allowed(target);
    std::string text;
    if (path.empty() || !Read(path, text)) {
      // A refused or unreadable page clears both values, so the getters do not go on reporting the
      // page shown before.
      location_.clear();
      text_.clear();
      document()->setBaseUrl(QUrl());
      setHtml(QString::fromUtf8(kRefusedPage));
    } else {
      location_ = path;
      text_ = text;
      // Set before the text goes in, so that the new page's relative names resolve against its own
      // path and not the previous page's.
      document()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
      setHtml(QString::fromStdString(text));
    }
    // Created once, even when the page was refused, and kept across later navigations, so a
    // handler the host installed stays in force.
    if (!document_) document_ = ComPtr<BrowserDocument>::Attach(new BrowserDocument(window_));
  }

  BrowserDocument* Document() const { return document_.get(); }
  const std::string& Location() const { return location_; }
  const std::string& Text() const { return text_; }
  void SetFolder(const std::string& folder) { folder_ = folder; }
  void SetLinkHandler(std::function<void(const char*)> handler) { linkHandler_ = std::move(handler); }

  // Opens the kept text of the page in a window of its own. It deletes itself when closed, and as
  // a child of this widget it also goes when the browser does.
  void ShowSource() {
    auto* source = new QPlainTextEdit(this);
    source->setWindowFlags(Qt::Window);
    source->setAttribute(Qt::WA_DeleteOnClose);
    source->setReadOnly(true);
    source->setObjectName("qn_page_source");
    source->setWindowTitle(QString::fromStdString(location_));
    source->setPlainText(QString::fromStdString(text_));
    source->resize(600, 400);
    source->show();
  }

 protected:
  QVariant loadResource(int, const QUrl& name) override { return LoadInside(document()->baseUrl().resolved(name)); }

  void contextMenuEvent(QContextMenuEvent* event) override {
    // A link outranks a selection, so a right click on a link inside selected text counts as an
    // anchor, and the browser's own menu then offers no Copy.
    DWORD kind = !anchorAt(event->pos()).isEmpty() ? CONTEXT_MENU_ANCHOR
                 : textCursor().hasSelection()      ? CONTEXT_MENU_TEXTSELECT
                                                    : CONTEXT_MENU_DEFAULT;
    POINT at{event->globalPos().x(), event->globalPos().y()};
    DeliveryScope scope;
    // Holds a reference of its own, so that the document outlives the host's handler call whatever
    // the host releases during it.
    ComPtr<BrowserDocument> document(document_.get());
    if (document && document->Handler() &&
        document->Handler()->ShowContextMenu(kind, &at, static_cast<IDispatch*>(document.get()), nullptr) == S_OK)
      return;
    UINT command = CBrowserContextMenu::ForKind(kind).Track(at, window_);
    // The window can go while the menu is open, so the handle is tested first. The command then
    // arrives in BrowserProc.
    if (command && IsWindow(window_)) SendMessage(window_, WM_COMMAND, command, 0);
  }

 private:
  // Only files inside the page folder: no resource from anywhere else loads.
  QVariant LoadInside(const QUrl& url) const {
    if (!url.isLocalFile()) return QVariant();
    std::string path = Allowed(url.toLocalFile().toStdString());
    std::string bytes;
    // Resources pass the same folder check as pages; an invalid QVariant tells Qt that there is
    // nothing to load.
    if (path.empty() || !Read(path, bytes)) return QVariant();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  // The canonical path of a page address inside the page folder, "" for any other.
  std::string Allowed(const std::string& target) const {
    QString path;
    QUrl url(QString::fromStdString(target));
    // Two forms are taken: a file: address, with the scheme all lower or all upper case, and an
    // absolute path. Anything else, such as page.html or an http address, leaves the path empty
    // and is refused.
    if (target.size() > 5 && (target.compare(0, 5, "file:") == 0 || target.compare(0, 5, "FILE:") == 0))
      path = url.toLocalFile();
    else if (!target.empty() && target[0] == '/')
      path = QString::fromStdString(target);
    if (path.isEmpty() || folder_.empty()) return std::string();
    std::error_code error;
    // Resolves symbolic links and dot segments before comparing: with the folder /tmp/pages,
    // /tmp/pages/../x.html becomes /tmp/x.html and is refused. The folder goes through the same
    // step, so that both sides are in one form.
    fs::path page = fs::weakly_canonical(fs::path(path.toStdString()), error);
    if (error) return std::string();
    fs::path root = fs::weakly_canonical(fs::path(folder_), error);
    if (error) return std::string();
    std::string p = page.string(), r = root.string();
    if (r.empty() || r.back() != '/') r += '/';
    return p.compare(0, r.size(), r) == 0 && p.size() > r.size() ? p : std::string();
  }
  static bool Read(const std::string& path, std::string& text) {
    std::error_code error;
    // Turns away directories and missing files; the overload with an error code reports a failure
    // as false instead of throwing. The text is left untouched whenever the result is false.
    if (!fs::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
  }
  void Clicked(const QUrl& url) {
    // A bare fragment such as #top stays within the page and only scrolls.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
      scrollToAnchor(url.fragment());
      return;
    }
    std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    // Other links reach the host's handler only when they are outside addresses. A link to another
    // file in the page folder does nothing, and neither does any outside link while no handler is
    // set.
    if (linkHandler_ && IsOutsideLink(address.c_str())) {
      DeliveryScope scope;
      linkHandler_(address.c_str());
    }
  }

  HWND window_;
  std::string folder_;
  std::string location_;
  std::string text_;
  ComPtr<BrowserDocument> document_;
  std::function<void(const char*)> linkHandler_;
};

// Null when the handle has no record and also when its widget is of another kind, so callers need
// only the one test.
BrowserWidget* BrowserOf(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? dynamic_cast<BrowserWidget*>(record->widget.data()) : nullptr;
}

// The handler is stored before the widget is looked up, so it is installed even when there is no
// widget to frame. Only a handler that answers S_OK with the no-border flag removes the frame; any
// other, or null, brings the styled panel back.
HRESULT BrowserDocument::SetUIHandler(IDocHostUIHandler* handler) {
  handler_ = ComPtr<IDocHostUIHandler>(handler);
  BrowserWidget* browser = BrowserOf(browser_);
  if (!browser) return S_OK;
  DOCHOSTUIINFO info;
  if (handler && handler->GetHostInfo(&info) == S_OK && (info.dwFlags & DOCHOSTUIFLAG_NO3DBORDER))
    browser->setFrameShape(QFrame::NoFrame);
  else
    browser->setFrameShape(QFrame::StyledPanel);
  return S_OK;
}

QWidget* MakeBrowser(WindowRecord& record, QWidget* parent) {
  auto* browser = new BrowserWidget(record.handle, parent);
  SetControlFocusPolicy(browser, record.style);
  return browser;
}

LRESULT BrowserProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  BrowserWidget* browser = BrowserOf(window);
  // Every WM_COMMAND ends here, unknown commands too, and none goes on to ControlDefault. The
  // command is in the low word of wp.
  if (browser && message == WM_COMMAND) {
    switch (LOWORD(wp)) {
      case IDM_VIEWSOURCE: browser->ShowSource(); return 0;
      case IDM_SELECTALL: browser->selectAll(); return 0;
      case IDM_COPY: browser->copy(); return 0;
      default: return 0;
    }
  }
  return ControlDefault(window, message, wp, lp);
}

void RegisterBrowserClass() {
  static bool done = false;
  if (done) return;
  done = true;
  InitCommonControls();
  RegisterControlClass(WC_WEBBROWSER, BrowserProc, MakeBrowser, [] { return std::make_unique<CWebBrowser2>(); });
}

}  // namespace

BOOL CWebBrowser2::Create(const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class has to be registered before CWnd::Create names it; calls after the first return at
  // once.
  RegisterBrowserClass();
  return CWnd::Create(WC_WEBBROWSER, windowName, style, rect, parent, id);
}

void CWebBrowser2::Navigate(const char* url, const Variant*, const Variant*, const Variant*, const Variant*) {
  // A null address becomes an empty one, which Allowed refuses, so the refusal page is shown.
  if (BrowserWidget* browser = BrowserOf(m_hWnd)) browser->Navigate(url ? url : "");
}

void CWebBrowser2::Navigate2(const Variant* url, const Variant*, const Variant*, const Variant*, const Variant*) {
  if (BrowserWidget* browser = BrowserOf(m_hWnd)) browser->Navigate(url ? url->ToBstr().ToUtf8() : "");
}

// Null until the first Navigate has created the document. Otherwise the caller receives a
// reference of its own and has to release it.
IDispatch* CWebBrowser2::GetDocument() {
  BrowserWidget* browser = BrowserOf(m_hWnd);
  BrowserDocument* document = browser ? browser->Document() : nullptr;
  if (!document) return nullptr;
  document->AddRef();
  return static_cast<IDispatch*>(document);
}

void CWebBrowser2::SetVisible(BOOL visible) { ShowWindow(visible ? SW_SHOW : SW_HIDE); }
// Reads the window's own style bit, so it can be true while a parent window is hidden.
BOOL CWebBrowser2::GetVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }

std::string CWebBrowser2::GetLocationPath() const {
  BrowserWidget* browser = BrowserOf(m_hWnd);
  return browser ? browser->Location() : std::string();
}

std::string CWebBrowser2::GetPageText() const {
  BrowserWidget* browser = BrowserOf(m_hWnd);
  return browser ? browser->Text() : std::string();
}

void CWebBrowser2::SetPageFolder(const char* folder) {
  // A null or empty folder makes Allowed refuse every address. A page already shown stays, but
  // what it loads afterwards is judged by the new folder.
  if (BrowserWidget* browser = BrowserOf(m_hWnd)) browser->SetFolder(folder ? folder : "");
}

void CWebBrowser2::SetLinkHandler(std::function<void(const char*)> handler) {
  // Replaces the former handler; an empty function turns outside links off again.
  if (BrowserWidget* browser = BrowserOf(m_hWnd)) browser->SetLinkHandler(std::move(handler));
}
