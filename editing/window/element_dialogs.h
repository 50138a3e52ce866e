#pragma once
#include <vector>

#include "foundation/services/style_item.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"

class CXHTML;
class Element;

// The element dialogs the editing window's commands open: the title and cite dialog, the
// hyperlink dialog, the custom-tag dialog and the tag list. The dialogs' own code implements
// them; this base answers every one as Cancel would, so that a window without them (and a test
// that plays no person) changes nothing through a dialog.
class ElementDialogs {
 public:
  virtual ~ElementDialogs() = default;

  // The title and cite dialog of the element: 1 after OK (the element's attributes were
  // written), 0 after Cancel.
  virtual int EditCiteTitleProperties(CXHTML& window, Element* element) { return 0; }
  // The hyperlink dialog of the link: mode 1 edits a link of the document, 0 a new one. 1 after
  // OK, 0 after Cancel.
  virtual int EditHyperlinkProperties(CXHTML& window, Element* link, int mode) { return 0; }

  // The custom-tag dialog: a tag name and attribute pairs. True after OK with both filled.
  virtual bool AskCustomTag(CXHTML& window, CString& name,
                            std::vector<StyleItem::Attribute>& attributes) {
    return false;
  }

  // The tag list of an element: its ancestors' names from the element up, each with its
  // state (0 editable, 1 locked, 2 a subdocument).
  struct TagListEntry {
    CString name;
    int state = 0;
  };
  // How the person ended the tag list: Edit the entry at index, Remove (the removed names, first
  // removed first), or Cancel.
  struct TagListAnswer {
    enum End { kCancel, kEdit, kRemove } end = kCancel;
    int index = -1;
    std::vector<CString> removed;
  };
  // options: the control's Options bit 0x200 (only the element's own page in its properties).
  virtual TagListAnswer RunTagList(CXHTML& window, const std::vector<TagListEntry>& entries,
                                   DWORD options) {
    return {};
  }
};
