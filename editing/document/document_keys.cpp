// A key at the document: collapsing or deleting a selection, the caret moves of the document
// (Ctrl+Home, Home, Up...) and the hand-over of the key to the caret element.
#include <string>

#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/selection_marks.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "platform/text_encoding.h"
#include "platform/user/keyboard.h"

namespace {

using namespace tag_code;

bool IsNavigationKey(const KeyInput& key) {
  return key.IsPlain(VK_UP) || key.IsPlain(VK_DOWN) || key.IsPlain(VK_LEFT) ||
         key.IsPlain(VK_RIGHT) || key.IsPlain(VK_HOME) || key.IsPlain(VK_END);
}

bool IsEditingKey(const KeyInput& key) {
  return key.IsPrintable() || key.character == kCharBackspace || key.character == kCharEnter ||
         key.IsPlain(VK_DELETE);
}

// The printable characters of the text, whole UTF-8 sequences; control characters, DEL and
// bytes that start no character are dropped.
std::string PrintableText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const int length = Utf8SequenceLength(text.substr(i));
    if (length == 0) {
      ++i;
      continue;
    }
    size_t n = 0;
    const char32_t c = CodePointAt(text, i, &n);
    if (IsPrintableCharacter(c)) out.append(text.substr(i, static_cast<size_t>(length)));
    i += static_cast<size_t>(length);
  }
  return out;
}

KeyInput ReadKey(UINT character, UINT virtualKey, std::string_view text) {
  KeyInput key;
  key.character = character;
  key.virtualKey = character == 0 ? virtualKey : 0;
  key.shift = GetKeyState(VK_SHIFT) < 0;
  key.control = GetKeyState(VK_CONTROL) < 0;
  key.text = text;
  return key;
}

// The blocks typing over a whole selection replaces with a paragraph.
bool IsReplaceableBlock(const Element* e) {
  return e->tagCode == kP || e->isHeading || e->tagCode == kDiv || e->tagCode == kAddress;
}

Element* EnclosingCell(const Element* e) {
  for (Element* a = e ? e->parent : nullptr; a; a = a->parent) {
    if (a->isCell) return a;
  }
  return nullptr;
}

}  // namespace

BOOL DOCUMENT::OnKeyDown(UINT character, UINT, UINT virtualKey) {
  std::string text;
  if (IsPrintableCharacter(character)) AppendUtf8(text, character);
  return HandleKey(ReadKey(character, virtualKey, text));
}

BOOL DOCUMENT::OnTextInput(const CString& text) {
  const std::string typed = PrintableText(text.str());
  if (typed.empty()) return FALSE;
  size_t length = 0;
  const char32_t first = CodePointAt(typed, 0, &length);
  return HandleKey(ReadKey(first, 0, typed));
}

BOOL DOCUMENT::EndCaretMove() {
  UpdateCaret();
  pressPoint = lastDragPoint = caretPoint;
  caretOn = TRUE;
  Refresh();
  return TRUE;
}

BOOL DOCUMENT::HandleKey(const KeyInput& key) {
  if (!root) return FALSE;
  return Guarded("DOCUMENT::OnKeyDown", FALSE, [&]() -> BOOL {
    // The snapshots of the content as it stands are owed before an editing key changes it.
    if (IsEditingKey(key)) WillModify();
    // 1. A key drops the resize handles.
    if (resizeState[0]) {
      if (Element* handles = IsValidElement(resizeElement)) {
        if (handles->HasExtra()) handles->MutableExtra().resizingState = 0;
        handles->previouslySelected = TRUE;
      }
      resizeState[0] = 0;
      Reformat(2, nullptr);
      Refresh();
    }
    // 2. Text lying directly in the body is put into a paragraph before a character arrives.
    if (key.IsPrintable() && !selectionActive) AddPToFirstTextInBody(TRUE);
    // 3. A navigation key collapses the selection (with Shift the window selects again).
    if (selectionActive && IsNavigationKey(key)) {
      if (key.shift) {
        root->ClearSelection(FALSE);
        selectionActive = FALSE;
      } else {
        const bool toStart =
            key.IsPlain(VK_LEFT) || key.IsPlain(VK_UP) || key.IsPlain(VK_HOME);
        SetPositionToFirstSel(toStart);
        root->ClearSelection(FALSE);
        Reformat(0, nullptr);
        selectionActive = mouseTracking = FALSE;
        caretVisible = TRUE;
        if (key.IsPlain(VK_LEFT) || key.IsPlain(VK_RIGHT)) return EndCaretMove();
      }
    }
    Element* caret = CaretInTree();
    // 4. Ctrl+Home and Ctrl+End: the document's first and last text run.
    if (caret && key.control && (key.IsPlain(VK_HOME) || key.IsPlain(VK_END))) {
      const bool home = key.IsPlain(VK_HOME);
      if (Element* run = root->GetFirstOrLastTextRun(home)) {
        cursorElement = run;
        const LONG length = run->text.GetLength();
        run->caretOffset = home ? 0 : length ? length : 1;
      }
      return EndCaretMove();
    }
    // 5. to 7. The document's own caret moves.
    if (caret && (key.IsPlain(VK_HOME) || key.IsPlain(VK_END))) return MoveHomeOrEnd(key);
    if (caret && key.control && (key.IsPlain(VK_UP) || key.IsPlain(VK_DOWN)))
      return MoveByParagraph(key);
    if (caret && (key.IsPlain(VK_UP) || key.IsPlain(VK_DOWN))) return MoveUpOrDown(key);
    // 8. A selection goes first.
    if (selectionActive && (key.IsPrintable() || key.character == kCharBackspace ||
                            key.IsPlain(VK_DELETE))) {
      if (DeleteSelectionForKey(key)) return TRUE;
    } else if (selectionActive && key.character == kCharEnter) {
      DeleteSelection(FALSE);
    }
    // 9. The caret element's own handling.
    caret = CaretInTree();
    if (!caret) return FALSE;
    Element* next = nullptr;
    if (!caret->OnKey(key, TRUE, caretPoint, caretHeight, next, FALSE)) return FALSE;
    if (next && IsValidElement(next)) cursorElement = next;
    caretOn = TRUE;
    if (IsEditingKey(key)) {
      // 10. A cell left holding one paragraph takes its content, unless the p carries
      // attributes of its own.
      UnwrapCellParagraph();
    }
    // 11.
    return EndCaretMove();
  }, ReportException);
}

void DOCUMENT::UnwrapCellParagraph() {
  Element* cell = EnclosingCell(IsValidElement(cursorElement));
  if (!cell || cell->childCount != 1 || cell->firstChild->tagCode != kP) return;
  Element* p = cell->firstChild;
  if (p->GetAttributeCount() > 0) return;
  cell->UnwrapChild(p->GetID());
  if (cell->firstChild) RelayoutEdited(cell->firstChild, cell->lastChild);
}

BOOL DOCUMENT::DeleteSelectionForKey(const KeyInput& key) {
  const bool removing = key.character == kCharBackspace || key.IsPlain(VK_DELETE);
  // What takes the place of a block the selection covers wholly (a copy of a p, a new p for a
  // heading or div), and where it would go: after the block before it, before the first
  // block after the selection, or last in the parent.
  Element* covered = nullptr;
  Element* replacement = nullptr;
  if (!key.IsPlain(VK_DELETE)) {
    covered = GetWhollySelectedAncestor(kP);
    for (LONG code : {kH1, kH2, kH3, kH4, kH5, kH6, kDiv}) {
      if (!covered) covered = GetWhollySelectedAncestor(code);
    }
    // Typing over whole blocks replaces them with one paragraph where the first was.
    if (!covered) {
      Element* first = root->FindFirstSelected(0);
      Element* block = first ? first->GetParentBlock() : nullptr;
      if (block && block != root && IsReplaceableBlock(block) && IsSubtreeFullySelected(block))
        covered = block;
    }
    if (covered) {
      replacement = covered->tagCode == kP
                        ? covered->Clone()
                        : CreateElement("p", covered->creationContext, root, owner);
    }
  }
  Element* before = covered ? covered->prevSibling : nullptr;
  Element* after = covered ? covered->nextSibling : nullptr;
  while (after && IsSubtreeFullySelected(after) && !after->IsEmptyTextRun()) after = after->nextSibling;
  Element* holder = covered ? covered->parent : nullptr;

  DeleteSelection(removing);
  if (replacement) {
    replacement->parent = nullptr;
    const bool coveredSurvived = IsValidElement(covered) && covered->IsLinked();
    Element* sibling = IsValidElement(before) ? before : IsValidElement(after);
    Element* home = sibling ? sibling->parent : IsValidElement(holder);
    Element* run = (coveredSurvived || !home || (sibling && removing))
                       ? nullptr
                       : CreateElement("", root->creationContext, root, owner);
    const BOOL afterSibling = sibling ? sibling == before : TRUE;
    if (run && replacement->AppendChild(run) &&
        home->InsertChild(replacement, sibling ? sibling->GetID() : 0, afterSibling)) {
      replacement->StyleChanged(1);
      cursorElement = run;
      run->caretOffset = 0;
      Reformat(0, nullptr);
    } else {
      delete replacement;
    }
  }
  if (removing) {
    UpdateCaret();
    SetAnchorPoint(caretPoint.x, caretPoint.y);
    Refresh();
    return TRUE;
  }
  AddPToFirstTextInBody(TRUE);
  return FALSE;
}
