/*
 * Holds the browser's context menu as a plain list of commands and captions, and shows it as a Qt
 * popup or passes it to the modal hook. Track reads the list as it stands, so a host has to delete
 * items before calling it.
 */
#include "platform/browser/browser_context_menu.h"

#include <QAction>
#include <QMenu>

#include "platform/browser/doc_host.h"
#include "platform/dialogs/modal_hook.h"
#include "platform/user/internal/window_record.h"

CBrowserContextMenu CBrowserContextMenu::ForKind(DWORD kind) {
  CBrowserContextMenu menu;
  if (kind == CONTEXT_MENU_TEXTSELECT) menu.items_.push_back({IDM_COPY, "Copy"});
  menu.items_.push_back({IDM_SELECTALL, "Select All"});
  menu.items_.push_back({IDM_VIEWSOURCE, "View Source"});
  return menu;
}

UINT CBrowserContextMenu::GetMenuItemID(int position) const {
  return position >= 0 && position < GetMenuItemCount() ? items_[static_cast<size_t>(position)].command : 0;
}

BOOL CBrowserContextMenu::DeleteMenu(UINT item, UINT flags) {
  for (size_t i = 0; i < items_.size(); ++i) {
    // Without MF_BYPOSITION the item is a command, as MF_BYCOMMAND is 0. Only the first match
    // goes, and the items after it move up one position.
    if ((flags & MF_BYPOSITION) ? i == item : items_[i].command == item) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      return TRUE;
    }
  }
  return FALSE;
}

UINT CBrowserContextMenu::Track(POINT screenPoint, HWND owner) const {
  if (items_.empty()) return 0;
  ModalRequest request;
  request.kind = "menu";
  for (const BrowserMenuItem& item : items_) {
    CString line;
    line.Format("%u %s\n", item.command, item.caption.GetString());
    request.text += line.str();
  }
  request.owner = owner;
  int answer = 0;
  // The hook comes first, so no popup opens while it answers; zero or a negative answer means
  // nothing was chosen.
  if (AskModalHook(request, &answer)) return answer > 0 ? static_cast<UINT>(answer) : 0;
  WindowRecord* record = FindWindowRecord(owner);
  QMenu menu(record ? record->widget.data() : nullptr);
  for (const BrowserMenuItem& item : items_)
    menu.addAction(QString::fromUtf8(item.caption.GetString()))->setData(item.command);
  // Each action carries its command as data; exec returns null when the menu is dismissed.
  QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
  return chosen ? chosen->data().toUInt() : 0;
}
