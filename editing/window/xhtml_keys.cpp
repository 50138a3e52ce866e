// The editing window's keys: typed characters, the forwarded navigation keys, the shortcuts,
// the structure keys at block edges, Tab, an input method's commit, and undo and redo.
#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/empty_content.h"
#include "layout/tree/tag_codes.h"
#include "platform/user/keyboard.h"

namespace {

using namespace tag_code;

constexpr UINT kBackspace = 8;
constexpr UINT kTab = 9;
constexpr UINT kEnter = 13;
constexpr UINT kCtrlA = 1, kCtrlB = 2, kCtrlC = 3, kCtrlK = 11, kCtrlV = 22, kCtrlX = 24;
constexpr UINT kCtrlY = 25, kCtrlZ = 26;

bool Down(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// Ctrl without Alt: AltGr, which some layouts make of Ctrl and Alt, types characters.
bool ControlDown() { return Down(VK_CONTROL) && !Down(VK_MENU); }

bool IsNavigation(UINT ch, UINT flags) {
  for (UINT key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END})
    if (CXHTML::IsPlainKey(key, ch, flags)) return true;
  return false;
}

Element* EnclosingBlock(Element* e) {
  for (; e; e = e->parent)
    if (e->isBlock) return e;
  return nullptr;
}

// A p, a div or a heading.
bool IsParagraphLike(const Element* e) {
  return e && (e->tagCode == kP || e->tagCode == kDiv || e->isHeading);
}

bool IsCellOrCaption(const Element* e) {
  return e && (e->tagCode == kTd || e->tagCode == kTh || e->tagCode == kCaption);
}

}  // namespace

void CXHTML::OnChar(UINT ch, UINT repeat, UINT flags) {
  Guarded("XHTML::OnChar", [&] {
    const bool ctrl = ControlDown();
    // 1. Ctrl+I, Ctrl+M and Ctrl+H arrive as Tab, Enter and Backspace: the letter held tells.
    if (ctrl && (ch == kTab || ch == kBackspace || ch == kEnter)) {
      if (Down('I')) ch = 'I';
      else if (Down('M')) ch = 'M';
      else if (Down('H')) ch = 'H';
    }
    // Ctrl+M and Ctrl+H have no command: never typed as letters.
    if (ctrl && (ch == 'M' || ch == 'H' || ch == 'm' || ch == 'h')) return;
    // 2. F7, with or without Ctrl: the spell check.
    if (IsPlainKey(VK_F7, ch, flags)) {
      OnSpellCheck();
      return;
    }
    // 3. Shortcuts that change nothing, or that undo: before the permission check.
    if (ctrl) {
      if (ch == kCtrlZ) return OnUndo();
      if (ch == kCtrlY) return OnRedo();
      if (IsPlainKey(VK_INSERT, ch, flags) || ch == kCtrlC) return OnCopy();
      if (ch == kCtrlA) return SelectAll();
    }
    // Tab is the key-down handler's (DoTab).
    if (ch == kTab) return;
    // 4. Keys that would change a locked element go no further (the lock message is shown).
    if (!document.CheckEditAllowed(edit_action::kKey, nullptr, ch, flags, nullptr)) return;
    // 5. Shortcuts that change the document.
    if (ctrl) {
      switch (ch) {
        case kCtrlV: return OnPaste();
        case kCtrlX: return OnCut();
        case kCtrlB: return ToggleStrong();
        case 'I': case 'i': return ToggleEm();
        case kCtrlK: return OnInserthref();
        default: break;
      }
    }
    const bool shift = Down(VK_SHIFT);
    // 6. Shift+Enter: a line break.
    if (ch == kEnter && shift) {
      document.BeginUndoAction(TRUE);
      DoAddTag("br", 1, 1);
      DisplayTagBox();
      return;
    }
    // 7. In right-to-left text Left and Right go the way the text runs.
    if (IsPlainKey(VK_LEFT, ch, flags) || IsPlainKey(VK_RIGHT, ch, flags)) {
      Element* caret = document.IsValidElement(document.cursorElement);
      if (caret && caret->Style().rtl) flags = flags == VK_LEFT ? VK_RIGHT : VK_LEFT;
    }
    // 8, 9. Shift+Insert pastes, Shift+Delete cuts; Insert alone does nothing.
    if (IsPlainKey(VK_INSERT, ch, flags)) {
      if (shift) OnPaste();
      return;
    }
    if (IsPlainKey(VK_DELETE, ch, flags) && shift) return OnCut();
    // 10. Typing needs a caret element.
    if (ch >= 32 || ch == kEnter) ActionBeforeInsertText(ch);
    // 11, 12.
    document.BeginUndoAction(ch == kEnter);
    if (HandleStructureKey(ch, flags)) return;
    TypeKey(ch, repeat, flags);
  }, ReportException);
}

void CXHTML::ActionBeforeInsertText(UINT) {
  Guarded("XHTML::ActionBeforeInsertText", [&] { document.ActionBeforeInsertText(); },
          ReportException);
}

void CXHTML::ShortTail() {
  document.Reformat(0, nullptr);
  document.UpdateCaret();
  document.Refresh();
  NotifyContentChange(FALSE);
  DisplayStyleButton(document.IsValidElement(document.cursorElement));
}

bool CXHTML::HandleStructureKey(UINT ch, UINT flags) {
  Element* caret = document.CaretInTree();
  if (!caret || document.selectionActive) return false;
  Element* block = EnclosingBlock(caret);
  // Delete in a blank paragraph whose next caret place lies outside it: the paragraph goes.
  if (IsPlainKey(VK_DELETE, ch, flags) && IsParagraphLike(block) && block != document.root &&
      IsBlankSubtree(block, false)) {
    Element* next = caret->FindCaretTarget(0, 1);
    if (!next || next == block || next->IsDescendantOf(block)) return false;
    document.cursorElement = next;
    Element* parent = block->parent;
    document.RemoveElement(block, TRUE);
    if (parent) parent->StyleChanged(1);
    ShortTail();
    return true;
  }
  // Backspace at the start of a paragraph after a blank one: the blank one goes.
  if (ch == kBackspace && caret->caretOffset == 0 && IsParagraphLike(block) &&
      caret->IsAtBlockStart(nullptr, FALSE, FALSE)) {
    Element* previous = block->GetSibling(FALSE, FALSE, FALSE);
    if (IsParagraphLike(previous) && IsBlankSubtree(previous, false)) {
      document.RemoveElement(previous, TRUE);
      ShortTail();
      return true;
    }
    return false;
  }
  if (ch != kEnter) return false;
  return Guarded("XHTML::OnChar[VK_RETURN]", false, [&]() -> bool {
    // Enter in the empty last item of a list takes it out of the list.
    Element* li = caret->parent;
    if (caret->tagCode == kText && caret->text.IsEmpty() && li && li->tagCode == kLi &&
        li->parent && li->parent->lastChild == li) {
      bool empty = true;
      for (Element* c = li->firstChild; c && empty; c = c->nextSibling)
        empty = c->tagCode == kText && c->text.IsEmpty();
      if (empty) {
        if (OutdentEmptyListItem(li)) return true;
        JumpOutOfLI(li, 0);
        if (Element* moved = document.IsValidElement(caret); moved && moved->parent) {
          moved->parent->NormalizeTextRuns();
          document.cursorElement = moved->parent->GetFirstChild(FALSE);
          moved->parent->StyleChanged(1);
        }
        ShortTail();
        return true;
      }
    }
    // Enter in a caption breaks the line: a caption holds no paragraphs.
    Element* caption = caret->parent && caret->parent->tagCode == kCaption
                           ? caret->parent
                           : caret->GetParentBlock();
    if (caption && caption->tagCode == kCaption) {
      document.EmulateReturnKey();
      ShortTail();
      return true;
    }
    return false;
  }, ReportException);
}

void CXHTML::TypeKey(UINT ch, UINT repeat, UINT flags) {
  // 1. The context menu's paste point is forgotten.
  pastePoint.x = -1;
  const bool shift = Down(VK_SHIFT);
  const bool navigation = IsNavigation(ch, flags);
  // 2. A keyboard selection starts where the caret stands.
  Element* caret = document.IsValidElement(document.cursorElement);
  if (shift && navigation && !shiftAnchorElement) {
    shiftAnchorPoint = document.caretPoint;
    if (caret && caret->caretOffset != 0) {
      --shiftAnchorPoint.x;
      if (caret->caretOffset == caret->text.GetLength()) --shiftAnchorPoint.x;
    }
    --shiftAnchorPoint.y;
    shiftAnchorElement = caret;
  }
  // 3-5.
  BOOL hadSelection = document.selectionActive;
  const BOOL changed = document.OnKeyDown(ch, repeat, flags);
  if (document.selectionActive) hadSelection = FALSE;
  // 6. The selection from the anchor to the caret.
  if (shift && navigation) {
    Element* anchor = document.IsValidElement(shiftAnchorElement);
    if (!anchor || !anchor->IsEmptyTextRun())
      anchor = document.root ? document.root->ElementFromPoint(shiftAnchorPoint.x,
                                                                shiftAnchorPoint.y)
                             : nullptr;
    Element* now = document.IsValidElement(document.cursorElement);
    if (anchor && now)
      document.ProcessSelection(anchor, shiftAnchorPoint.x, shiftAnchorPoint.y, now,
                                document.caretPoint.x, document.caretPoint.y - 1);
  } else {
    shiftAnchorElement = nullptr;
  }
  // 7-10.
  document.EnsureCursorVisible();
  if (ch == kEnter || ch == kBackspace || navigation || IsPlainKey(VK_DELETE, ch, flags))
    DisplayStyleButton(document.IsValidElement(document.cursorElement));
  if (changed) NotifyContentChange(ch == kEnter);
  UpdateSelectionButtons();
  // 11. The caret shows again after the key.
  if (!document.selectionActive && !document.caretVisible) {
    document.caretVisible = document.caretOn = TRUE;
    DrawCaret();
  } else if (!shift && (IsPlainKey(VK_UP, ch, flags) || IsPlainKey(VK_DOWN, ch, flags) ||
                        IsPlainKey(VK_LEFT, ch, flags))) {
    // A cell holding one blank keeps the caret before it.
    Element* at = document.IsValidElement(document.cursorElement);
    if (at && at->tagCode == kText && IsCellOrCaption(at->parent) &&
        (std::string(at->text.GetBuffer()) == " " || std::string(at->text.GetBuffer()) == "\xC2\xA0"))
      document.ChangeCursorElement(nullptr, 0);
  }
  // 12. A selection the key took away.
  if (hadSelection) DisplayTagBox();
}

void CXHTML::InsertCommittedText(const CString& text) {
  if (text.IsEmpty()) return;
  Guarded("XHTML::InsertCommittedText", [&] {
    if (!document.CheckEditAllowed(edit_action::kKey, nullptr, ' ', 0, nullptr)) return;
    pastePoint.x = -1;
    shiftAnchorElement = nullptr;
    ActionBeforeInsertText(' ');
    document.BeginUndoAction(FALSE);
    const BOOL changed = document.OnTextInput(text);
    document.EnsureCursorVisible();
    DisplayStyleButton(document.IsValidElement(document.cursorElement));
    if (changed) NotifyContentChange(FALSE);
    UpdateSelectionButtons();
    if (!document.selectionActive && !document.caretVisible) {
      document.caretVisible = document.caretOn = TRUE;
      DrawCaret();
    }
  }, ReportException);
}

void CXHTML::OnSysKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key == VK_BACK && Down(VK_MENU)) OnUndo();
}

void CXHTML::OnUndo() {
  Guarded("XHTML::OnUndo", [&] {
    if (document.DoUndo()) RefreshToolbar();
    else EnableEditButtons(FALSE, 4);
    NotifyContentChange(FALSE);
    if (IsWindow(m_hWnd)) SetFocus();
  }, ReportException);
}

void CXHTML::OnRedo() {
  Guarded("XHTML::OnRedo", [&] {
    if (!document.DoRedo()) return;
    RefreshToolbar();
    EnableEditButtons(TRUE, 4);
    NotifyContentChange(FALSE);
    if (IsWindow(m_hWnd)) SetFocus();
  }, ReportException);
}
