// The edit-permission check every editing action asks first: locked content (-qn-lock, and a
// block holding a subdocument) is not changed, and the user is told so.
#include <vector>

#include "editing/document/document.h"
#include "editing/document/edit_actions.h"
#include "foundation/dialogs/message_box_dlg.h"
#include "layout/style/style_block.h"
#include "layout/style/style_queries.h"
#include "layout/tree/element.h"
#include "layout/tree/empty_content.h"
#include "layout/tree/selection_marks.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/user/keyboard.h"

namespace {

namespace ea = edit_action;

bool IsLocked(const Element* e) { return e && IsElementLocked(e, false, false, false) != 0; }

// Locked by a lock value of its own (not one it inherits); a block holding a subdocument
// counts unless it is selected whole.
bool OwnLock(const Element* e) {
  if (!e) return false;
  if (e->contentOnly && !IsSubtreeFullySelected(e)) return true;
  const StyleExtValue& lock = e->Style().ext[kExtLock];
  return lock.set && !lock.inherit && lock.value != 0;
}

void Selected(Element* root, std::vector<Element*>& list) {
  for (Element* e = root; e; e = NextInSubtree(e, root)) {
    if (e->selected) list.push_back(e);
  }
}

// R2: an own lock refuses unless on a table part; an unlocked block under an unlocked parent
// allows.
bool AllowsInsertion(const Element* start) {
  for (const Element* a = start; a; a = a->parent) {
    if (OwnLock(a)) return a->isTablePart;
    if (a->isBlock && !IsLocked(a) && !IsLocked(a->parent)) return true;
  }
  return true;
}

// R3, stricter: an own lock allows on a table part, refuses on a block and is passed on an
// inline element; an unlocked block refuses when it is locked through inheritance or its
// parent is locked.
bool AllowsBlockChange(const Element* start) {
  for (const Element* a = start; a; a = a->parent) {
    if (OwnLock(a)) {
      if (a->isTablePart) return true;
      if (a->isBlock) return false;
      continue;
    }
    if (a->isBlock) return !IsLocked(a) && !IsLocked(a->parent);
  }
  return true;
}

// The element before (after) this one in document order, its own ancestors passed over.
Element* Neighbour(Element* e, bool forward) {
  for (;;) {
    Element* s = forward ? e->nextSibling : e->prevSibling;
    if (s) {
      // Backward the deepest last descendant comes first; forward the sibling itself.
      if (!forward)
        while (s->lastChild) s = s->lastChild;
      return s;
    }
    e = e->parent;
    if (!e) return nullptr;
  }
}

bool IsRemovingKey(UINT character, UINT virtualKey) {
  return character == kCharBackspace || IsPlainKey(VK_DELETE, character, virtualKey);
}

}  // namespace

BOOL DOCUMENT::IsSelectionLocked(BOOL) {
  if (!root || !selectionActive) return FALSE;
  for (Element* e = root; e; e = NextInSubtree(e, root)) {
    if (e->selected && IsElementLocked(e, false, true, false)) return TRUE;
  }
  return FALSE;
}

BOOL DOCUMENT::IsEditLocked(BOOL forDelete) {
  if (selectionActive) return IsSelectionLocked(forDelete);
  return IsLocked(IsValidElement(cursorElement));
}

BOOL DOCUMENT::CheckEditAllowed(int action, Element* element, UINT first, UINT second,
                                const CString* elementName) {
  const int code = action & ea::kActionMask;
  element = IsValidElement(element);
  Element* caret = IsValidElement(cursorElement);
  bool allowed = true;

  auto eachSelectedOrOne = [&](bool (*rule)(const Element*)) {
    if (element) return rule(element);
    if (selectionActive) {
      std::vector<Element*> list;
      Selected(root, list);
      for (Element* e : list) {
        if (!rule(e)) return false;
      }
      return true;
    }
    return !caret || rule(caret);
  };

  switch (code) {
    case ea::kKey: {
      const UINT c = first, k = second;
      // 1. Moving is always allowed.
      if (c == 0 && k >= VK_PRIOR && k <= VK_DOWN) break;
      // 2.
      Element* judged = element;
      if (!judged && selectionActive) {
        allowed = !IsSelectionLocked(IsRemovingKey(c, k));
        break;
      }
      if (!judged) judged = caret;
      if (!judged) break;
      if (IsLocked(judged)) {
        // 3. Beside a locked object the caret may still type.
        const bool object = judged->containerKind || (judged->isBlock && judged->contentOnly);
        allowed = object && (judged->caretOffset == 0 || judged->caretOffset == 1) &&
                  !IsRemovingKey(c, k) && !IsLocked(judged->parent);
        break;
      }
      // 4. Backspace and Delete at an edge reach into the content beside it.
      const bool backspace = c == kCharBackspace && IsCaretAtElementEdge(judged, true, false);
      const bool del =
          IsPlainKey(VK_DELETE, c, k) && IsCaretAtElementEdge(judged, false, false);
      if (backspace || del) {
        Element* met = Neighbour(judged, del);
        while (met && IsBlankSubtree(met, true)) met = Neighbour(met, del);
        if (met) {
          if (OwnLock(met)) allowed = met->isTablePart;
          else
            allowed = !IsLocked(met->parent) && (del || !IsLocked(judged->parent));
        }
        break;
      }
      // 5. Enter splits what encloses the caret up to its second block (or a div).
      if (c == kCharEnter && GetKeyState(VK_SHIFT) >= 0) {
        allowed = eachSelectedOrOne([](const Element* e) {
          int blocks = 0;
          for (const Element* a = e->parent; a; a = a->parent) {
            if (OwnLock(a)) return false;
            if (a->tagCode == tag_code::kDiv) break;
            if (a->isBlock && ++blocks == 2) break;
          }
          return true;
        });
      }
      break;
    }
    case ea::kInsert:
    case ea::kCut:
      allowed = !IsEditLocked(code == ea::kCut);
      break;
    case ea::kProperties:
      allowed = !(element && (OwnLock(element) || IsLocked(element->parent)));
      break;
    case ea::kFormat: {
      int sub = static_cast<int>(first);
      if (sub == ea::kStyleItem) {
        const bool div = elementName && *elementName == "div";
        sub = (second == 2 || (second == 0 && !div)) ? ea::kInlineStyle : ea::kBlockStyle;
      }
      switch (sub) {
        case ea::kHyperlink: case ea::kAttachment: case ea::kImage: case ea::kReplaceText:
        case ea::kInlineStyle:
          allowed = element ? !IsLocked(element) : !IsEditLocked(FALSE);
          break;
        case ea::kHorizontalLine: case ea::kSnippet:
          allowed = eachSelectedOrOne(AllowsInsertion);
          break;
        case ea::kTable: case ea::kTab: case ea::kShiftTab: case ea::kList:
        case ea::kBlockStyle:
          allowed = eachSelectedOrOne(AllowsBlockChange);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;  // the context menu and any other action are never refused
  }
  if (!allowed && !(action & ea::kNoMessage)) {
    ShowMessageBox(Localized("message-box/title-operation-failed", "Operation failed").GetString(),
                   Localized("message-box/element-locked",
                             "This element is locked and cannot be changed.")
                       .GetString(),
                   Localized("message-box/button-ok", "OK").GetString(), nullptr);
  }
  return allowed ? TRUE : FALSE;
}
