#pragma once
#include <functional>
#include <string>

#include "platform/browser/doc_host.h"
#include "platform/user/wnd.h"
#include "platform/variant.h"

// The web-browser control of the preview and screen-reader views (window class
// "Shell.Explorer"): it shows the pages the component generates, and nothing else.
// - It opens only local files inside its page folder (the temp folder until SetPageFolder
//   names another), given as a path or a file: URL; any other address, and a file that is
//   missing or unreadable, shows a short page saying the page cannot be shown. Pages are read
//   as UTF-8.
// - No script runs in it, and a page loads no resource from outside its page folder.
// - No navigation leaves the page: a link to a place in the page scrolls there; a click on an
//   http:, https: or mailto: link is handed to the link handler when one is set (which may open
//   it outside, platform/browser/external_links.h); every other click does nothing.
// - A right click asks the document's UI handler (ICustomDoc::SetUIHandler) first; without one,
//   or when it answers other than S_OK, the browser's own menu (CBrowserContextMenu) shows.
//   WM_COMMAND IDM_VIEWSOURCE shows the page's text in a window of its own, IDM_SELECTALL and
//   IDM_COPY act on the page.
// - SetVisible shows or hides the window; navigating does neither.
constexpr const char* WC_WEBBROWSER = "Shell.Explorer";

constexpr long navNoReadFromCache = 0x4;

class CWebBrowser2 : public CWnd {
 public:
  BOOL Create(const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // DISPID 104 and 500: url the path or file: URL (a VT_BSTR for Navigate2); the flags, frame,
  // post data and headers play no part.
  void Navigate(const char* url, const Variant* flags = nullptr, const Variant* targetFrame = nullptr,
                const Variant* postData = nullptr, const Variant* headers = nullptr);
  void Navigate2(const Variant* url, const Variant* flags = nullptr, const Variant* targetFrame = nullptr,
                 const Variant* postData = nullptr, const Variant* headers = nullptr);
  // DISPID 203: the document shown, with a reference added; null before the first navigation.
  IDispatch* GetDocument();
  // DISPID 402.
  void SetVisible(BOOL visible);
  BOOL GetVisible() const;

  // The file shown last ("" before the first navigation or when it was refused), and its text.
  std::string GetLocationPath() const;
  std::string GetPageText() const;

  void SetPageFolder(const char* folder);
  void SetLinkHandler(std::function<void(const char* url)> handler);
};
