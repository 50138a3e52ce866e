#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/cstring.h"
#include "platform/windows_types.h"

class CWnd;

// Menus as a program builds them in place of a menu resource: a menu holds items, each a
// command with its caption and states, a separator, or a pop-up that opens a sub-menu of its own.
// Items are found by command id (MF_BYCOMMAND, the first match, sub-menus searched too) or by
// position (MF_BYPOSITION).

constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_ENABLED = 0x0;
constexpr UINT MF_UNCHECKED = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_POPUP = 0x10;
constexpr UINT MF_BYPOSITION = 0x400;
constexpr UINT MF_SEPARATOR = 0x800;

constexpr UINT TPM_LEFTALIGN = 0x0;
constexpr UINT TPM_RIGHTBUTTON = 0x2;
constexpr UINT TPM_RETURNCMD = 0x100;

class CMenu {
 public:
  CMenu();
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // An empty menu (the menu is emptied when it had items).
  BOOL CreatePopupMenu();
  // Appends a command (id, caption), a separator (MF_SEPARATOR) or, with MF_POPUP, a sub-menu
  // that the new item takes over (the sub-menu passed is left empty).
  BOOL AppendMenu(UINT flags, UINT id = 0, const char* caption = nullptr, CMenu* subMenu = nullptr);
  int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
  // The command id at the position; 0 for a separator, -1 (as UINT) for a pop-up or outside.
  UINT GetMenuItemID(int position) const;
  // The sub-menu of the pop-up at the position; null for any other item.
  CMenu* GetSubMenu(int position) const;
  // The caption's length in bytes without a buffer (or a size of 0); else the caption copied
  // into the buffer, cut to size - 1 bytes at a character boundary, and the bytes copied. 0 when
  // there is no such item.
  int GetMenuString(UINT item, char* buffer, int size, UINT flags) const;
  // A new caption (and, by command, the same id); a pop-up keeps its sub-menu.
  BOOL ModifyMenu(UINT item, UINT flags, UINT newId, const char* caption);
  BOOL DeleteMenu(UINT item, UINT flags);
  // Both answer the previous state (MF_CHECKED, or MF_GRAYED | MF_DISABLED), -1 without the item.
  UINT CheckMenuItem(UINT item, UINT flags);
  UINT EnableMenuItem(UINT item, UINT flags);
  // The item's flags (MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP); -1 without it.
  UINT GetMenuState(UINT item, UINT flags) const;

  // Shows the menu at the screen point for the owner and waits for a choice. With
  // TPM_RETURNCMD the chosen command is answered (0 for none); otherwise the command goes to the
  // owner as WM_COMMAND and the answer is TRUE when one was chosen. While a modal hook is set
  // (platform/dialogs/modal_hook.h) the hook is asked instead, with kind "menu" and one line an
  // item in text: "-" for a separator, else "id caption", with " [checked]" and " [disabled]"
  // appended as they hold (a pop-up's items follow it indented by two blanks); its answer is the
  // command (one that is disabled, or that the menu does not hold, counts as none).
  UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) const;

  // The menu's items as the hook sees them.
  std::string Describe() const;

 private:
  struct Item {
    UINT id = 0;
    UINT flags = 0;
    CString caption;
    std::unique_ptr<CMenu> subMenu;
  };
  Item* Find(UINT item, UINT flags, CMenu** owner = nullptr, int* position = nullptr);
  const Item* Find(UINT item, UINT flags) const;
  bool HoldsEnabledCommand(UINT id) const;
  void Describe(std::string& out, const std::string& indent) const;

  std::vector<Item> items_;
};
