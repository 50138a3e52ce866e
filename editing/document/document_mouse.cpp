// The document's side of the mouse: a press places the caret, selects an object whole, starts a
// resize or toggles a cell; a move extends the selection, follows a handle or sets the cursor
// over what lies under the pointer; a release ends a resize or collapses a selection.
#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/table_kinds.h"
#include "layout/style/style_queries.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "platform/user/cursors.h"
#include "platform/user/system_metrics.h"

namespace {

using namespace tag_code;

constexpr DWORD kOptionNoResizeHandles = 0x20;
// A press this near a table's edge grabs it (its strips under the pointer are narrower).
constexpr LONG kTableGrabEdge = 10;

// What a press selects whole, and what a press inside a selection leaves selected.
bool IsObjectKind(const Element* e) {
  switch (e->tagCode) {
    case kBr: case kImg: case kDiv: case kHr: case kForm: case kFieldset: case kMap:
    case kObject: case kCustom:
      return true;
    default:
      return e->isScriptOrComment != FALSE;
  }
}

bool SelectsSubtree(const Element* e) {
  return e->tagCode == kDiv || e->tagCode == kForm || e->tagCode == kFieldset ||
         e->tagCode == kCustom;
}

// Text (or a div) under a press inside a selection: a release without a drag collapses it.
bool CollapsesOnRelease(const Element* e) {
  if (e->tagCode == kDiv) return true;
  switch (e->tagCode) {
    case kBr: case kImg: case kHr: case kTable: case kMap: case kObject: case kCustom:
      return false;
    default:
      return !e->isScriptOrComment;
  }
}

bool IsCell(const Element* e) { return e && (e->tagCode == kTd || e->tagCode == kTh); }

Element* NearestCell(Element* e) {
  for (; e; e = e->parent)
    if (IsCell(e)) return e;
  return nullptr;
}

Element* NearestTable(Element* e) {
  for (; e; e = e->parent)
    if (e->tagCode == kTable) return e;
  return nullptr;
}

RECT DocumentRect(Element& e) {
  RECT r = e.box;
  e.ToAbsoluteRect(r);
  return r;
}

int CursorIdOfKind(int kind) {
  switch (kind) {
    case 2: return IDC_IBEAM;
    case 3: return IDC_SIZEALL;
    case 4: return IDC_SIZEWE;
    case 5: return IDC_SIZENESW;
    case 6: return IDC_SIZENWSE;
    case 7: return IDC_SIZENS;
    default: return 0;
  }
}

bool IsResizeKind(int kind) { return kind >= 4 && kind <= 7; }

// The handle of an image's rectangle under the point: its code and cursor kind, or code 1
// (shown, not grabbed) and kind 0. Squares of 6 pixels inside the rectangle, the middle ones
// centred on their edge; a later square wins.
struct Handle {
  int code = 1;
  int kind = 0;
};
constexpr LONG kHandle = 6;

Handle ImageHandleAt(const RECT& r, POINT p) {
  const LONG midX = r.left + (r.right - r.left) / 2 - kHandle / 2;
  const LONG midY = r.top + (r.bottom - r.top) / 2 - kHandle / 2;
  const struct {
    int code, kind;
    LONG x, y;
  } squares[] = {
      {2, 5, r.right - kHandle, r.top},     {4, 6, r.right - kHandle, r.bottom - kHandle},
      {5, 7, midX, r.bottom - kHandle},     {6, 5, r.left, r.bottom - kHandle},
      {8, 6, r.left, r.top},                {9, 7, midX, r.top},
      {3, 4, r.right - kHandle, midY},      {7, 4, r.left, midY},
  };
  Handle found;
  for (const auto& s : squares) {
    if (p.x >= s.x && p.x < s.x + kHandle && p.y >= s.y && p.y < s.y + kHandle)
      found = {s.code, s.kind};
  }
  return found;
}

Handle TableHandleAt(const RECT& r, POINT p) {
  if (p.y < r.top || p.y >= r.bottom) return {};
  if (p.x >= r.right - kHandle && p.x < r.right) return {3, 4};
  if (p.x >= r.left && p.x < r.left + kHandle) return {7, 4};
  return {};
}

}  // namespace

// --- the cursor over the document ---

void DOCUMENT::SetHoverCursor(int kind) {
  if (kind == hoverCursorKind) return;
  hoverCursorKind = kind;
  if (!kind) {
    RestoreCursor();
    return;
  }
  HCURSOR replaced = SetCursor(LoadCursor(nullptr, CursorIdOfKind(kind)));
  if (!cursorToRestore) cursorToRestore = replaced;
}

void DOCUMENT::RestoreCursor() {
  if (!cursorToRestore) return;
  SetCursor(cursorToRestore);
  cursorToRestore = nullptr;
}

// --- press ---

BOOL DOCUMENT::LButtonDown(UINT flags, LONG x, LONG y) {
  if (!root) return FALSE;
  return Guarded("DOCUMENT::LButtonDown", FALSE, [&]() -> BOOL {
    // 1. In document coordinates.
    const POINT p{x + scrollPos.x, y + scrollPos.y};
    pressPoint = lastDragPoint = resizePressPoint = p;

    // 2. The element under the press becomes the hover element.
    Element* hit = root->ElementFromPoint(p.x, p.y);
    if (!hit) ValidateHoverElement(p.x, p.y), hit = IsValidElement(hoverElement);
    Element* hover = IsValidElement(hoverElement);
    if (!hoverSynced && hover && hover != hit) {
      hover->OnHoverLeave();
      hoverSynced = TRUE;
      if (hit) hit->OnHoverEnter();
    }
    hoverElement = hit;
    if (!hit) return FALSE;

    // 3. A press on a handle starts a resize.
    if (IsResizeKind(hoverCursorKind) && StartResize(hit, p)) return TRUE;

    bool repaint = false;
    selectionActive = root->HasSelection();
    if (!selectionActive) {
      // 4. An object is selected whole; an unlocked image shows its handles.
      mouseTracking = FALSE;
      if (IsObjectKind(hit)) {
        selectionActive = TRUE;
        if (SelectsSubtree(hit)) hit->SetSelected(TRUE);
        else hit->selected = TRUE;
        caretVisible = caretOn = FALSE;
        cursorElement = hit;
        if (hit->tagCode == kImg && !IsElementLocked(hit, false, false, false) &&
            !(OwnerOptions() & kOptionNoResizeHandles)) {
          resizeState[0] = 1;
          hit->MutableExtra().resizingState = 1;
          resizeElement = hit;
        }
        repaint = true;
      }
    } else {
      // 5. Inside the selection a release may collapse it; outside, the selection goes.
      mouseTracking = root->HitTestSelection(p.x, p.y);
      if (mouseTracking) {
        if (CollapsesOnRelease(hit)) dragPending = TRUE;
        mouseTracking = FALSE;
        dragState = TRUE;
      } else {
        root->ClearSelection(FALSE);
        DropHandles();
        selectionActive = FALSE;
      }
      repaint = true;
    }

    // 6. Ctrl+click marks and unmarks cells of one table; a plain press drops the marks.
    if (!(flags & MK_CONTROL)) {
      if (cellSelectionCount > 0 || cellSelectionMode) {
        root->ResetChangedFlags();
        cellSelectionCount = cellSelectionMode = 0;
        cellSelectionTable = nullptr;
        repaint = true;
      }
    } else if (Element* cell = IsCell(hit) ? hit : cellSelectionCount ? NearestCell(hit) : nullptr) {
      ToggleCell(cell);
      repaint = true;
    }

    // 7. The caret goes where the press was, unless something is selected.
    if (!selectionActive) SetCursorFromPoint(p.x, p.y, 0);

    // 8.
    if (repaint) {
      Reformat(2, nullptr);
      Refresh();
    }
    return repaint;
  }, ReportException);
}

bool DOCUMENT::StartResize(Element* hit, POINT p) {
  Element* target = nullptr;
  int code = 0;
  if (hit->tagCode == kImg && hit->Extra().resizingState >= 2) {
    target = hit;
    code = hit->Extra().resizingState;
  } else if (Element* table = NearestTable(hit)) {
    const RECT r = DocumentRect(*table);
    if (p.x >= r.right - kTableGrabEdge && p.x <= r.right + kTableGrabEdge) code = 3;
    else if (p.x >= r.left - kTableGrabEdge && p.x <= r.left + kTableGrabEdge) code = 7;
    if (code) target = table;
  }
  if (!target) return false;
  resizeElement = target;
  target->MutableExtra().resizingState = code;
  resizeState[0] = code;
  const RECT r = DocumentRect(*target);
  resizeState[1] = r.left;
  resizeState[2] = r.top;
  resizeState[3] = r.right;
  resizeState[4] = r.bottom;
  ShowSizeTip("");
  DragResizeHandle(p.x, p.y);
  return true;
}

void DOCUMENT::DropHandles() {
  if (Element* e = IsValidElement(resizeElement)) {
    e->previouslySelected = TRUE;
    e->MutableExtra().resizingState = 0;
  }
  resizeElement = nullptr;
  resizeState[0] = 0;
}

void DOCUMENT::ToggleCell(Element* cell) {
  Element* row = cell->parent;
  Element* table = row ? row->parent : nullptr;
  if (!table) return;
  if (table != cellSelectionTable) {
    root->ResetChangedFlags();
    cellSelectionCount = cellSelectionMode = 0;
  }
  if (cell->cellSelected) {
    cell->cellSelected = FALSE;
    cell->SetSelected(FALSE);
    if (--cellSelectionCount <= 0) cellSelectionCount = cellSelectionMode = 0;
  } else {
    cell->cellSelected = TRUE;
    ++cellSelectionCount;
    cellSelectionMode = 1;
  }
  cellSelectionTable = table;
  if (SelectChildOfMarkInTable(NearestTable(table))) {
    selectionActive = TRUE;
    caretVisible = FALSE;
    UpdateListButtons();
  }
}

BOOL DOCUMENT::SelectChildOfMarkInTable(Element* table) {
  if (!table) return FALSE;
  BOOL any = FALSE;
  std::vector<Element*> rows;
  static_cast<CTableElement*>(table)->GetRows(rows);
  for (Element* row : rows) {
    for (Element* cell = row->firstChild; cell; cell = cell->nextSibling) {
      if (!IsCell(cell) || !cell->cellSelected) continue;
      for (Element* c = cell->firstChild; c; c = c->nextSibling) c->SetSelected(TRUE);
      any = TRUE;
    }
  }
  return any;
}

BOOL DOCUMENT::ValidateHoverElement(LONG x, LONG y) {
  if (!root) return FALSE;
  if (!IsValidElement(hoverElement)) hoverElement = root->ElementFromPoint(x, y);
  return hoverElement != nullptr;
}

BOOL DOCUMENT::CheckSelection() { return root && root->HasSelection(); }

// --- move ---

BOOL DOCUMENT::OnMouseMove(UINT flags, LONG x, LONG y) {
  if (!root) return FALSE;
  return Guarded("DOCUMENT::OnMouseMove", FALSE, [&]() -> BOOL {
    const POINT p{x + scrollPos.x, y + scrollPos.y};
    const bool noHandles = OwnerOptions() & kOptionNoResizeHandles;

    // A handle being dragged follows the pointer until the button is found up.
    if (resizeState[0] >= 2 && !noHandles) {
      if (flags & MK_LBUTTON) {
        DragResizeHandle(p.x, p.y);
      } else {
        HideSizeTip(0);
        resizeState[0] = 1;
      }
      return TRUE;
    }
    if (contextMenuOpen) {
      contextMenuOpen = FALSE;
      flags = 0;
    }

    // With the button held: a press inside the selection waits for the drag distance, then
    // selects anew from the press; otherwise the selection follows the pointer.
    if ((flags & MK_LBUTTON) && buttonDown) {
      if (mouseTracking) return TRUE;
      if (dragState) {
        const LONG dx = p.x - pressPoint.x, dy = p.y - pressPoint.y;
        if (std::abs(dx) < GetSystemMetrics(SM_CXDRAG) &&
            std::abs(dy) < GetSystemMetrics(SM_CYDRAG))
          return TRUE;
        dragState = dragPending = FALSE;
      }
      ExtendSelectionTo(p.x, p.y);
      return TRUE;
    }

    // Hovering.
    Element* hit = root->ElementFromPoint(p.x, p.y);
    Element* hover = IsValidElement(hoverElement);
    if (hit != hover && hover) hover->OnHoverLeave();
    bool selectionTookCursor = false;
    if (selectionActive) {
      if (root->HitTestSelection(p.x, p.y)) {
        SetHoverCursor(0);
        selectionTookCursor = true;
      } else {
        hoverElement = hover = nullptr;
      }
    }
    if (!hit) return TRUE;
    if ((hit->tagCode == kImg || hit->tagCode == kTable) && hit->Extra().resizingState > 0 &&
        !(flags & MK_LBUTTON) && !noHandles) {
      const RECT r = DocumentRect(*hit);
      Handle h = hit->tagCode == kImg ? ImageHandleAt(r, p) : TableHandleAt(r, p);
      hit->MutableExtra().resizingState = h.code;
      if (h.kind) SetHoverCursor(h.kind);
      else if (IsResizeKind(hoverCursorKind)) SetHoverCursor(0);
      hoverElement = hit;
      return TRUE;
    }
    if (hit != hover || NearestTable(hit) || hit->isTablePart) {
      hoverSynced = TRUE;
      hoverElement = hit;
      hit->OnHoverEnter();
      if (!selectionTookCursor) {
        const int kind = hit->GetHitCursor(p.x, p.y);
        SetHoverCursor(kind >= 0 && kind <= 4 ? kind : 0);
      }
    }
    root->OnMouseNotify(static_cast<int>(flags));
    return TRUE;
  }, ReportException);
}

void DOCUMENT::ExtendSelectionTo(LONG x, LONG y) {
  if (!root) return;
  Guarded("DOCUMENT::ExtendSelectionTo", [&] {
    const BOOL wasActive = selectionActive;
    if (wasActive) root->ClearSelection(FALSE);
    selectionActive = FALSE;
    POINT end{}, start{};
    Element* to = CaretPositionAt(x, y, end);
    Element* from = CaretPositionAt(pressPoint.x, pressPoint.y - 1, start);
    lastDragPoint = POINT{x, y};
    if (from && to && (from != to || start.x != end.x || start.y != end.y)) {
      ProcessSelection(from, start.x, start.y, to, end.x, end.y);
    } else if (wasActive) {
      Reformat(2, nullptr);
      Refresh();
    }
  }, ReportException);
}

Element* DOCUMENT::CaretPositionAt(LONG x, LONG y, POINT& point) {
  LONG height = 0, index = 0;
  if (Element* e = root->ElementFromPoint(x, y); e && e->CaretFromPoint(x, y, point, height, index))
    return e;
  POINT best{-1, -1};
  Element* near = nullptr;
  root->FindNearElement(x, y, 0, best, near, 0, TRUE, nullptr);
  if (near) point = best;
  return near;
}

// --- release ---

BOOL DOCUMENT::LButtonUp(UINT flags, LONG x, LONG y) {
  buttonDown = FALSE;
  if (!root) return FALSE;
  return Guarded("DOCUMENT::LButtonUp", FALSE, [&]() -> BOOL {
    BOOL changed = FALSE;
    if (resizeState[0] >= 2 && !(OwnerOptions() & kOptionNoResizeHandles)) {
      // The size the frame shows is written on the element.
      HideSizeTip(0);
      resizeState[0] = 1;
      if (Element* e = IsValidElement(resizeElement)) {
        char value[16];
        WillModify();
        std::snprintf(value, sizeof value, "%d", static_cast<int>(resizeState[3] - resizeState[1]));
        e->SetAttribute("width", value);
        if (e->tagCode == kImg) {
          std::snprintf(value, sizeof value, "%d", static_cast<int>(resizeState[4] - resizeState[2]));
          e->SetAttribute("height", value);
        } else {
          e->MutableExtra().resizingState = 0;
          resizeState[0] = 0;
        }
        e->StyleChanged(2);
        e->NotifyParentLayout(2);
        changed = TRUE;
      }
      Refresh();
    } else if (selectionActive && dragPending) {
      // A press on the selection's text without a drag puts the caret there.
      root->ClearSelection(FALSE);
      selectionActive = mouseTracking = FALSE;
      Reformat(2, nullptr);
      SetCursorFromPoint(x + scrollPos.x, y + scrollPos.y, 0);
      Refresh();
    }
    RestoreCursor();
    dragStarted = dragState = dragPending = FALSE;
    return changed;
  }, ReportException);
}

// --- resize ---

void DOCUMENT::DragResizeHandle(LONG x, LONG y) {
  Element* r = IsValidElement(resizeElement);
  if (!r) return;
  Guarded("DOCUMENT::DragResizeHandle", [&] {
    RECT rect = DocumentRect(*r);
    if (r->tagCode == kTable) rect.right += r->Style().cellSpacing;
    const int handle = resizeState[0];
    const LONG W = rect.right - rect.left, H0 = rect.bottom - rect.top;
    // The grab's offset from the edge stays as it was at the press.
    const bool right = handle >= 2 && handle <= 4, left = handle >= 6 && handle <= 8;
    const bool top = handle == 2 || handle == 8 || handle == 9;
    const bool bottom = handle >= 4 && handle <= 6;
    LONG px = x, py = y;
    if (right) px += rect.right - resizePressPoint.x;
    if (left) px += rect.left - resizePressPoint.x;
    if (top) py += rect.top - resizePressPoint.y;
    if (bottom) py += rect.bottom - resizePressPoint.y;

    RECT frame = rect;
    switch (handle) {
      case 3: if (px <= rect.left) return; frame.right = px; break;
      case 7: if (px >= rect.right) return; frame.left = px; break;
      case 5: if (py <= rect.top) return; frame.bottom = py; break;
      case 9: if (py >= rect.bottom) return; frame.top = py; break;
      case 2: case 4: case 6: case 8: {
        // The opposite corner stays; the proportions are kept.
        const LONG fixedX = right ? rect.left : rect.right;
        const LONG fixedY = bottom ? rect.top : rect.bottom;
        if ((right && px <= fixedX) || (left && px >= fixedX) || (bottom && py <= fixedY) ||
            (top && py >= fixedY))
          return;
        LONG w = std::abs(px - fixedX), h = std::abs(py - fixedY);
        const bool inside = px >= rect.left && px < rect.right && py >= rect.top && py < rect.bottom;
        if (W > 0 && H0 > 0) {
          const LONG byWidth = H0 * w / W, byHeight = W * h / H0;
          if (inside) {
            h = byWidth;
          } else if (handle == 4) {
            // The first of the width-driven and height-driven frames (each a pixel larger)
            // that holds the point.
            if (py < rect.top + byWidth + 1) h = byWidth;
            else if (px < rect.left + byHeight + 1) w = byHeight;
          } else if (right ? px >= rect.right : px < rect.left) {
            h = byWidth;
          } else if (top ? py < rect.top : py >= rect.bottom) {
            w = byHeight;
          }
        }
        frame.left = right ? fixedX : fixedX - w;
        frame.right = right ? fixedX + w : fixedX;
        frame.top = bottom ? fixedY : fixedY - h;
        frame.bottom = bottom ? fixedY + h : fixedY;
        break;
      }
      default:
        return;
    }
    resizeState[1] = frame.left;
    resizeState[2] = frame.top;
    resizeState[3] = frame.right;
    resizeState[4] = frame.bottom;
    Refresh();
    char text[48];
    if (r->tagCode == kImg)
      std::snprintf(text, sizeof text, "%d X %d", static_cast<int>(frame.right - frame.left),
                    static_cast<int>(frame.bottom - frame.top));
    else
      std::snprintf(text, sizeof text, "%d px", static_cast<int>(frame.right - frame.left));
    ShowSizeTip(text);
  }, ReportException);
}

// --- removing elements ---

DWORD DOCUMENT::OwnerOptions() const { return owner ? owner->GetOptions() : 0; }

void DOCUMENT::RemoveElement(Element* element, BOOL destroy) {
  Element* e = IsValidElement(element);
  if (!e || !e->parent) return;
  WillModify();
  // Destroyed at the next refresh: a message still being handled may hold it.
  e->parent->RemoveChild(e->GetID(), destroy, destroy);
}

BOOL DOCUMENT::RemoveChildOnly(Element* element) {
  Element* e = IsValidElement(element);
  if (!e || !e->parent) return FALSE;
  Element* parent = e->parent;
  WillModify();
  parent->UnwrapChild(e->GetID());
  parent->StyleChanged(0);
  return TRUE;
}
