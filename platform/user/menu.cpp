/*
 * Holds menus as trees of items and shows them through a QMenu that is built for each call and
 * thrown away afterwards. A pop-up item owns its sub-menu, so a whole tree lives and dies with its
 * top menu. Lookups, changes and state queries by item go through Find, which returns a pointer
 * into the item vector; it is good only until items are added or removed. TrackPopupMenu takes the
 * choice from the modal hook or from Qt, then returns it or sends it to the owner.
 */
#include "platform/user/menu.h"

#include <QAction>
#include <QMenu>
#include <cstring>

#include "platform/dialogs/modal_hook.h"
#include "platform/text_encoding.h"
#include "platform/user/internal/window_record.h"
#include "platform/user/wnd.h"

namespace {

// Every bit is set, so a state returned by GetMenuState must be compared with this value before
// its flags are tested.
constexpr UINT kNoItem = static_cast<UINT>(-1);
constexpr UINT kStateFlags = MF_CHECKED | MF_GRAYED | MF_DISABLED;

void Fill(QMenu& menu, const CMenu& source) {
  for (int i = 0; i < source.GetMenuItemCount(); ++i) {
    const UINT state = source.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    // Longer captions are shown cut to 511 bytes.
    char caption[512] = "";
    source.GetMenuString(static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      menu.addSeparator();
    } else if (CMenu* sub = source.GetSubMenu(i)) {
      Fill(*menu.addMenu(QString::fromUtf8(caption)), *sub);
    } else {
      QAction* action = menu.addAction(QString::fromUtf8(caption));
      // The id travels with the action; TrackPopupMenu reads it back from the one chosen.
      action->setData(source.GetMenuItemID(i));
      // Checkable only while checked, so unchecked commands are not drawn with an empty check box.
      action->setCheckable((state & MF_CHECKED) != 0);
      action->setChecked((state & MF_CHECKED) != 0);
      action->setEnabled((state & (MF_GRAYED | MF_DISABLED)) == 0);
    }
  }
}

}  // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

BOOL CMenu::CreatePopupMenu() {
  items_.clear();
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* caption, CMenu* subMenu) {
  Item item;
  item.flags = flags & (kStateFlags | MF_SEPARATOR | MF_POPUP);
  if (!(flags & MF_SEPARATOR)) item.caption = caption ? caption : "";
  if (flags & MF_POPUP) {
    // Returns before anything is appended, so a failed call leaves this menu as it was.
    if (!subMenu) return FALSE;
    item.subMenu = std::make_unique<CMenu>();
    // The items move, not the CMenu object, so the caller keeps its own object and may let it go
    // out of scope or fill it again.
    item.subMenu->items_ = std::move(subMenu->items_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    subMenu->items_.clear();
  } else if (!(flags & MF_SEPARATOR)) {
    item.id = id;
  }
  items_.push_back(std::move(item));
  return TRUE;
}

UINT CMenu::GetMenuItemID(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return kNoItem;
  const Item& item = items_[static_cast<size_t>(position)];
  return item.subMenu ? kNoItem : item.id;
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return nullptr;
  return items_[static_cast<size_t>(position)].subMenu.get();
}

// By position only this menu is searched. By command the search goes depth first and the pop-ups
// themselves never match. owner receives the menu that directly holds the item: with items 10, a
// pop-up holding 20 and 21, then 30, looking for 21 gives the sub-menu and position 1.
CMenu::Item* CMenu::Find(UINT item, UINT flags, CMenu** owner, int* position) {
  if (flags & MF_BYPOSITION) {
    if (item >= items_.size()) return nullptr;
    if (owner) *owner = this;
    if (position) *position = static_cast<int>(item);
    return &items_[item];
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& candidate = items_[i];
    if (candidate.subMenu) {
      if (Item* inner = candidate.subMenu->Find(item, flags, owner, position)) return inner;
    } else if (!(candidate.flags & MF_SEPARATOR) && candidate.id == item) {
      if (owner) *owner = this;
      if (position) *position = static_cast<int>(i);
      return &candidate;
    }
  }
  return nullptr;
}

const CMenu::Item* CMenu::Find(UINT item, UINT flags) const {
  return const_cast<CMenu*>(this)->Find(item, flags);
}

int CMenu::GetMenuString(UINT item, char* buffer, int size, UINT flags) const {
  const Item* found = Find(item, flags);
  if (!found) return 0;
  const std::string& caption = found->caption.str();
  if (!buffer || size <= 0) return static_cast<int>(caption.size());
  // One byte is kept for the terminator. With size 4, "a€" (4 bytes) has room for 3, which would
  // split the euro sign, so only the "a" is copied and 1 returned.
  const std::string_view cut = CutUtf8(caption, static_cast<size_t>(size - 1));
  std::memcpy(buffer, cut.data(), cut.size());
  buffer[cut.size()] = '\0';
  return static_cast<int>(cut.size());
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT newId, const char* caption) {
  // flags serve only for the lookup here; the check and grey states of the item stay as they are.
  Item* found = Find(item, flags);
  if (!found) return FALSE;
  found->caption = caption ? caption : "";
  if (!found->subMenu && !(found->flags & MF_SEPARATOR)) found->id = newId;
  return TRUE;
}

BOOL CMenu::DeleteMenu(UINT item, UINT flags) {
  CMenu* owner = nullptr;
  int position = -1;
  if (!Find(item, flags, &owner, &position)) return FALSE;
  // Erased from the menu that holds the item, which may be a sub-menu of this one. Erasing a
  // pop-up destroys everything below it.
  owner->items_.erase(owner->items_.begin() + position);
  return TRUE;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
  Item* found = Find(item, flags);
  if (!found) return kNoItem;
  const UINT previous = found->flags & MF_CHECKED;
  // MF_UNCHECKED is 0, so leaving out MF_CHECKED clears the mark.
  found->flags = (found->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
  Item* found = Find(item, flags);
  if (!found) return kNoItem;
  const UINT previous = found->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears either of them.
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  const Item* found = Find(item, flags);
  if (!found) return kNoItem;
  return found->flags | (found->subMenu ? MF_POPUP : 0);
}

bool CMenu::HoldsEnabledCommand(UINT id) const {
  // 0 stands for no choice, so it is turned away before it could match an item whose id is 0.
  const Item* found = id ? Find(id, MF_BYCOMMAND) : nullptr;
  return found && !(found->flags & (MF_GRAYED | MF_DISABLED));
}

void CMenu::Describe(std::string& out, const std::string& indent) const {
  for (const Item& item : items_) {
    out += indent;
    if (item.flags & MF_SEPARATOR) {
      out += "-\n";
      continue;
    }
    out += std::to_string(item.subMenu ? 0 : item.id) + " " + item.caption.str();
    if (item.flags & MF_CHECKED) out += " [checked]";
    if (item.flags & (MF_GRAYED | MF_DISABLED)) out += " [disabled]";
    out += "\n";
    if (item.subMenu) item.subMenu->Describe(out, indent + "  ");
  }
}

std::string CMenu::Describe() const {
  std::string out;
  Describe(out, "");
  return out;
}

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) const {
  const HWND ownerWindow = owner ? owner->GetSafeHwnd() : nullptr;
  UINT chosen = 0;
  ModalRequest request;
  request.kind = "menu";
  request.text = Describe();
  request.owner = ownerWindow;
  int answer = 0;
  if (AskModalHook(request, &answer)) {
    chosen = answer > 0 && HoldsEnabledCommand(static_cast<UINT>(answer)) ? static_cast<UINT>(answer) : 0;
  } else {
    WindowRecord* record = FindWindowRecord(ownerWindow);
    QMenu menu(record ? record->widget.data() : nullptr);
    Fill(menu, *this);
    // exec returns null when the menu is dismissed, which leaves chosen at 0.
    if (QAction* action = menu.exec(QPoint(x, y))) chosen = action->data().toUInt();
  }
  if (flags & TPM_RETURNCMD) return chosen;
  // The owner can be destroyed while the menu is open, since exec runs an event loop, so the
  // handle is checked again before sending.
  if (chosen && ownerWindow && IsWindow(ownerWindow)) SendMessage(ownerWindow, WM_COMMAND, chosen, 0);
  return chosen ? TRUE : FALSE;
}
