#pragma once
#include <vector>

#include "platform/cstring.h"
#include "platform/gdi/geometry.h"
#include "platform/user/menu.h"
#include "platform/windows_types.h"

// The browser's own context menu of one kind, which a host may cut down before showing it (in
// place of the menu resource the system browser keeps in its library). Choosing an item sends
// its command to the browser window as WM_COMMAND.
constexpr UINT IDM_COPY = 15;
constexpr UINT IDM_SELECTALL = 31;
constexpr UINT IDM_VIEWSOURCE = 2139;

struct BrowserMenuItem {
  UINT command = 0;
  CString caption;
};

class CBrowserContextMenu {
 public:
  // The menu for a kind of CONTEXT_MENU_...: Copy (on a selection), Select All, View Source.
  static CBrowserContextMenu ForKind(DWORD kind);

  int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
  UINT GetMenuItemID(int position) const;  // 0 outside the menu
  BOOL DeleteMenu(UINT item, UINT flags);
  const std::vector<BrowserMenuItem>& Items() const { return items_; }
  // Shows the menu at the screen point and answers the chosen command, 0 for none (as
  // TrackPopupMenu with TPM_RETURNCMD). While a modal hook is set (platform/dialogs/modal_hook.h)
  // the hook is asked instead, with kind "menu" and one line "command caption" an item in text,
  // and its answer is the command.
  UINT Track(POINT screenPoint, HWND owner) const;

 private:
  std::vector<BrowserMenuItem> items_;
};
