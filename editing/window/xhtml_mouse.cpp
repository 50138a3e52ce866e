// The editing window's mouse: presses, moves, releases, double clicks, leaving and the cursor.
#include <vector>

#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "platform/system/clock.h"
#include "platform/user/cursors.h"
#include "platform/user/keyboard.h"
#include "platform/user/timers_and_tracking.h"

namespace {

using namespace tag_code;

// A press this soon after a double click's word selection selects the whole block.
constexpr DWORD kTripleClickTime = 500;

// Word characters: ASCII letters and digits, and every byte of a character beyond ASCII (so a
// word never ends inside a character).
bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

Element* EnclosingLink(Element* e) {
  for (Element* a = e ? e->parent : nullptr; a; a = a->parent)
    if (a->tagCode == kA) return a;
  return nullptr;
}

Element* EnclosingBlock(Element* e) {
  for (Element* a = e; a; a = a->parent)
    if (a->isBlock) return a;
  return nullptr;
}

}  // namespace

void CXHTML::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  bool done = false;
  Guarded("XHTML::OnLButtonDown", [&] {
    document.buttonDown = flags != 0;
    pastePoint.x = -1;
    if (IsWindow(m_hWnd)) SetFocus();
    // The press after a double click's word selection: the block around it.
    const DWORD since = GetTickCount() - lastDoubleClickTime;
    Element* caret = document.IsValidElement(document.cursorElement);
    if (lastDoubleClickTime && since < kTripleClickTime && caret && caret->tagCode == kText) {
      if (Element* block = EnclosingBlock(caret)) {
        document.ClearSelection();
        block->SetSelected(TRUE);
        document.selectionActive = TRUE;
        document.caretVisible = FALSE;
        document.UpdateListButtons();
        document.Reformat(2, nullptr);
        document.Refresh();
        lastDoubleClickTime = 0;
        done = true;
      }
    }
  }, ReportException);
  if (done) return;
  Guarded("XHTML::OnLButtonDown1", [&] {
    const POINT previousAnchor = document.pressPoint;
    document.LButtonDown(flags, point.x, point.y);
    if (GetKeyState(VK_SHIFT) < 0) {
      document.SetAnchorPoint(previousAnchor.x, previousAnchor.y);
      document.ExtendSelectionTo(document.caretPoint.x, document.caretPoint.y);
    } else {
      document.SetAnchorPoint(document.caretPoint.x, document.caretPoint.y);
    }
    shiftAnchorElement = nullptr;
    DisplayStyleButton(document.IsValidElement(document.cursorElement));
    UpdateSelectionButtons();
    document.SaveUndo(FALSE);
  }, ReportException);
  buttonDown = TRUE;
}

void CXHTML::ActAsLButDown(UINT flags, LONG x, LONG y) {
  Guarded("XHTML::ActAsLButDown", [&] {
    pastePoint.x = -1;
    document.LButtonDown(flags, x, y);
    document.SetAnchorPoint(document.caretPoint.x, document.caretPoint.y);
    DisplayStyleButton(document.IsValidElement(document.cursorElement));
    UpdateSelectionButtons();
    document.SaveUndo(FALSE);
  }, ReportException);
}

void CXHTML::OnLButtonUp(UINT flags, CPoint point) {
  CWnd::OnLButtonUp(flags, point);
  BOOL resized = FALSE;
  Guarded("XHTML::OnLButtonUp", [&] { resized = document.LButtonUp(flags, point.x, point.y); },
          ReportException);
  buttonDown = FALSE;
  // A resize wrote the new size on its element.
  if (resized) NotifyContentChange(TRUE);
}

void CXHTML::OnMouseMove(UINT flags, CPoint point) {
  Guarded("XHTML::OnMouseMove", [&] {
    if (!mouseInside) {
      SetCursor(arrowCursor);
      document.hoverElement = nullptr;
      mouseInside = TRUE;
      TRACKMOUSEEVENT track;
      track.dwFlags = TME_LEAVE;
      track.hwndTrack = m_hWnd;
      track.dwHoverTime = HOVER_DEFAULT;
      TrackMouseEvent(&track);
    }
    if (buttonDown && !(flags & MK_LBUTTON)) buttonDown = FALSE;
    document.OnMouseMove(flags, point.x, point.y);
    UpdateSelectionButtons();
  }, ReportException);
}

void CXHTML::SelectWordAt(Element* run) {
  const std::string text(run->text.GetBuffer(), static_cast<size_t>(run->text.GetLength()));
  const LONG length = static_cast<LONG>(text.size());
  const LONG offset = run->caretOffset;
  LONG start = -1, end = -1;
  for (LONG i = 0; i < length; ++i) {
    if (IsWordByte(static_cast<unsigned char>(text[i]))) {
      if (start < 0) start = i;
      if (i == length - 1 && i >= offset) end = i;
    } else if (i > offset && start >= 0) {
      end = i - 1;
      break;
    } else {
      start = -1;
    }
  }
  if (start < 0 || end < start) return;
  run->selected = TRUE;
  run->selectionStart = start;
  run->selectionEnd = end + 1;  // the last character included
  lastDoubleClickTime = GetTickCount();
  document.selectionActive = TRUE;
  document.caretVisible = FALSE;
}

void CXHTML::OnLButtonDblClk(UINT flags, CPoint point) {
  CWnd::OnLButtonDblClk(flags, point);
  Guarded("XHTML::OnLButtonDblClk", [&] {
    Element* target = document.IsValidElement(document.hoverElement);
    propertyTarget = target;
    if (!target) return;
    bool dialog = false, selected = false;
    if (target->tagCode == kText) {
      if (Element* link = EnclosingLink(target)) {
        // Every piece of the link that line wrapping cut.
        std::vector<Element*> pieces;
        link->GetWrappedInlineBrothers(pieces);
        if (pieces.empty()) pieces.push_back(link);
        document.ClearSelection();
        for (Element* piece : pieces) piece->SetSelected(TRUE);
        propertyTarget = pieces.front();
        document.selectionActive = TRUE;
        document.caretVisible = FALSE;
        dialog = selected = true;
      } else {
        document.ClearSelection();
        SelectWordAt(target);
        selected = document.selectionActive;
      }
    } else if (target->tagCode != kTbody && target->tagCode != kThead &&
               target->tagCode != kTfoot) {
      dialog = true;
    }
    if (selected) {
      document.UpdateListButtons();
      document.Reformat(2, nullptr);
      document.Refresh();
      UpdateSelectionButtons();
    }
    if (dialog) ShowElementProperties(propertyTarget);
    if ((selected || dialog) && control && control->IsHostedByPlugin()) SetFocus();
  }, ReportException);
}

void CXHTML::OnRButtonDown(UINT flags, CPoint point) { CWnd::OnRButtonDown(flags, point); }

// The context menu arrives with its own issue.
void CXHTML::OnContextMenu(CWnd* window, CPoint point) {}

void CXHTML::OnMouseLeave() {
  if (document.mouseTracking) return;  // a drag keeps the tip and the cursor
  mouseInside = FALSE;
  document.RestoreCursor();
  document.HideSizeTip(0);
}

BOOL CXHTML::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Over the client area the document sets the cursor itself as the mouse moves; over the
  // scroll bars and the border the window's default does.
  if (hitTest != HTCLIENT) return CWnd::OnSetCursor(window, hitTest, message);
  return TRUE;
}
