/*
 * Walks down a menu one pop-up level per caption, comparing item texts by position, and rewrites
 * the text of the item where the path ends.
 */
#include "editing/window/menu_captions.h"

#include <vector>

#include "platform/cstring.h"
#include "platform/user/menu.h"

namespace {

CString CaptionAt(const CMenu& menu, int position) {
  const int length = menu.GetMenuString(static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
  if (length <= 0) return CString();
  // The first call only measured the text; a length of 10 gives 22 zeroed bytes, leaving room for
  // the terminator.
  std::vector<char> buffer(static_cast<size_t>(2 * length + 2), '\0');
  menu.GetMenuString(static_cast<UINT>(position), buffer.data(), static_cast<int>(buffer.size()), MF_BYPOSITION);
  return CString(buffer.data());
}

int FindCaption(const CMenu& menu, const char* caption) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    if (CaptionAt(menu, i).CompareNoCase(caption) == 0) return i;
  return -1;
}

}  // namespace

void RenameMenuItemByCaption(CMenu* menu, const char* first, const char* second, const char* newText,
                             const char* third) {
  CMenu* level = menu ? menu->GetSubMenu(0) : nullptr;
  if (!level || !first) return;
  int position = FindCaption(*level, first);
  for (const char* deeper : {second, third}) {
    // position always refers to the current level, so a null second ends the path there and third
    // is not read.
    if (position < 0 || !deeper) break;
    level = level->GetSubMenu(position);
    if (!level) return;
    position = FindCaption(*level, deeper);
  }
  if (position < 0) return;
  const UINT id = level->GetMenuItemID(position);
  // A pop-up item reports -1 as its id and a separator 0, so these are addressed by position.
  if (id != 0 && id != static_cast<UINT>(-1))
    level->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, newText);
  else
    level->ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, 0, newText);
}
