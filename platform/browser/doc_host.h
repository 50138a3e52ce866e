#pragma once
#include "platform/com/dispatch.h"
#include "platform/gdi/geometry.h"
#include "platform/user/messages.h"

// What the browser's document asks of the host that embeds it, and the interfaces through
// which the host reaches the document and the browser's window. The browser asks its host for
// nothing but these two: how to frame the page, and what to do with a context menu.

struct DOCHOSTUIINFO {
  ULONG cbSize = sizeof(DOCHOSTUIINFO);
  DWORD dwFlags = 0;
  DWORD dwDoubleClick = 0;
};
constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x4;

// The kinds of context menu (the point was on the page, on a selection, on a link).
constexpr DWORD CONTEXT_MENU_DEFAULT = 0;
constexpr DWORD CONTEXT_MENU_TEXTSELECT = 4;
constexpr DWORD CONTEXT_MENU_ANCHOR = 5;

class IDocHostUIHandler : public IUnknown {
 public:
  // S_OK: the host dealt with the menu (showed its own, or none); anything else lets the
  // browser show its own menu. commandTarget answers IOleWindow for the browser's window.
  virtual HRESULT ShowContextMenu(DWORD kind, POINT* screenPoint, IUnknown* commandTarget,
                                  IDispatch* element) = 0;
  // Asked once, when the handler is installed: DOCHOSTUIFLAG_NO3DBORDER draws the page
  // without a frame.
  virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;

 protected:
  ~IDocHostUIHandler() = default;
};

// The document's interface through which a host installs its handler (held until the browser
// goes or another is installed).
class ICustomDoc : public IUnknown {
 public:
  virtual HRESULT SetUIHandler(IDocHostUIHandler* handler) = 0;

 protected:
  ~ICustomDoc() = default;
};

class IOleWindow : public IUnknown {
 public:
  virtual HRESULT GetWindow(HWND* window) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enter) = 0;

 protected:
  ~IOleWindow() = default;
};

extern const IID IID_IDocHostUIHandler;
extern const IID IID_ICustomDoc;
extern const IID IID_IOleWindow;
