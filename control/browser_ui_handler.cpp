/*
 * Answers what a browser document asks its host: how the page is framed and what its context menu
 * holds. The object counts its own references and deletes itself when the last one is released. A
 * menu request finds the browser's window, shows the reduced menu there and sends the chosen
 * command back to that window.
 */
#include "control/browser_ui_handler.h"

#include "platform/browser/browser_context_menu.h"
#include "platform/user/wnd.h"

HRESULT CBrowserUIHandler::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid != IID_IUnknown && iid != IID_IDocHostUIHandler) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IDocHostUIHandler*>(this);
  AddRef();
  return S_OK;
}

ULONG CBrowserUIHandler::AddRef() { return static_cast<ULONG>(++refs_); }

ULONG CBrowserUIHandler::Release() {
  // Kept in a local because the members are gone once the object deletes itself.
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT CBrowserUIHandler::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  info->cbSize = 20;
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
  return S_OK;
}

HRESULT CBrowserUIHandler::ShowContextMenu(DWORD kind, POINT* screenPoint, IUnknown* commandTarget, IDispatch*) {
  HWND browser = nullptr;
  IOleWindow* window = nullptr;
  if (commandTarget && commandTarget->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)) == S_OK &&
      window) {
    window->GetWindow(&browser);
    window->Release();
  }
  // The browser's own menu of that kind, down to its view-source item.
  CBrowserContextMenu menu = CBrowserContextMenu::ForKind(kind);
  // Deleting by position moves later items down, so the walk starts at the end.
  for (int i = menu.GetMenuItemCount() - 1; i >= 0; --i)
    if (menu.GetMenuItemID(i) != IDM_VIEWSOURCE) menu.DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
  const POINT at = screenPoint ? *screenPoint : POINT{0, 0};
  const UINT command = menu.Track(at, browser);
  // The handle was read before the menu was shown, so the window is checked again.
  if (browser && IsWindow(browser)) SendMessage(browser, WM_COMMAND, command, 0);
  return S_OK;
}
