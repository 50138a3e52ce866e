#pragma once
class CMenu;

// Renames a menu item found by its caption path: in the menu's first pop-up, the first item
// whose caption is first (ASCII case ignored); with second, the same search in that item's
// sub-menu, with third once more below. A caption not found, or an item on the path that opens
// no sub-menu, changes nothing. The item keeps its command id and its sub-menu.
void RenameMenuItemByCaption(CMenu* menu, const char* first, const char* second, const char* newText,
                             const char* third = nullptr);
