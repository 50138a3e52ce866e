// The window's view of the document: copies of the root's back buffer with the caret and the
// resize frame drawn over them, the view's size and the scroll bars that follow the document.
#include <algorithm>

#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/pen.h"
#include "platform/user/window_dc.h"

namespace {

constexpr LONG kCaretEraseWidth = 8;
constexpr LONG kHorizontalScrollUnit = 20;
constexpr LONG kVerticalScrollUnit = 60;
// The horizontal bar appears only for content wider than the view by more than this.
constexpr LONG kHorizontalSlack = 6;

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

bool HasWindow(const CXHTML* owner) { return owner && IsWindow(owner->m_hWnd); }

// The vertical bar with nothing to scroll: both ends of its range negative.
bool IsReleased(const CXHTML& owner) {
  int min = 0, max = 0;
  owner.GetScrollRange(SB_VERT, &min, &max);
  return min < 0 && max < 0;
}

}  // namespace

void DOCUMENT::Paint(CDC* dc, const RECT* rect) {
  if (!root || !dc || !rect || !root->drawing || !root->drawing->backBuffer) return;
  Guarded("DOCUMENT::Paint", [&] {
    const BackBuffer& buffer = *root->drawing->backBuffer;
    LONG width = Width(*rect), height = Height(*rect);
    if (width <= 0 || height <= 0) return;
    scrollPos.x = std::max<LONG>(0, std::min<LONG>(scrollPos.x, buffer.Width() - width));
    scrollPos.y = std::max<LONG>(0, std::min<LONG>(scrollPos.y, buffer.Height() - height));
    // What the view shows beyond the document's edges takes the page's background.
    LONG shownWidth = std::max<LONG>(0, buffer.Width() - scrollPos.x - rect->left);
    LONG shownHeight = std::max<LONG>(0, buffer.Height() - scrollPos.y - rect->top);
    if (shownWidth < width)
      dc->FillSolidRect(rect->left + shownWidth, rect->top, width - shownWidth, height,
                        root->Extra().rootBackgroundColor);
    if (shownHeight < height)
      dc->FillSolidRect(rect->left, rect->top + shownHeight, width, height - shownHeight,
                        root->Extra().rootBackgroundColor);
    root->CopyBackBuffer(dc, rect->left, rect->top, width, height, scrollPos.x + rect->left,
                         scrollPos.y + rect->top);
    DrawResizeFrame(dc);
    DisplayCursor(dc, rect, FALSE);
  }, ReportException);
}

void DOCUMENT::DisplayCursor(CDC* dc, const RECT* rect, BOOL erase) {
  if (!root) return;
  std::unique_ptr<CClientDC> windowDC;
  RECT client{};
  if (!dc) {
    if (!HasWindow(owner)) return;
    windowDC = std::make_unique<CClientDC>(owner);
    dc = windowDC.get();
  }
  if (!rect) {
    if (HasWindow(owner)) owner->GetClientRect(&client);
    rect = &client;
  }
  if (!caretVisible || !IsValidElement(cursorElement)) return;
  Guarded("DOCUMENT::DisplayCursor", [&] {
    UpdateCaret();
    RECT area = *rect;
    OffsetRect(&area, scrollPos.x, scrollPos.y);
    POINT bottom = caretPoint, top{caretPoint.x, caretPoint.y - caretHeight};
    if (!PtInRect(&area, bottom) && !PtInRect(&area, top)) return;
    const LONG x = caretPoint.x - scrollPos.x, y = caretPoint.y - scrollPos.y;
    if (caretOn) {
      CPen pen(PS_SOLID, 1, caretColor);
      CPen* previous = dc->SelectObject(&pen);
      int previousMode = dc->SetBkMode(TRANSPARENT);
      for (LONG column : {x, x + 1}) {
        dc->MoveTo(column, y);
        dc->LineTo(column, y - caretHeight);
      }
      dc->SetBkMode(previousMode);
      dc->SelectObject(previous);
    } else if (erase) {
      // The strip under the caret comes back from the bands, with the frame drawn over them.
      root->CopyBackBuffer(dc, x, y - caretHeight, kCaretEraseWidth, caretHeight + 1,
                           caretPoint.x, caretPoint.y - caretHeight);
      DrawResizeFrame(dc);
    }
  }, ReportException);
}

void DOCUMENT::Refresh() {
  DeleteDeferredElements();
  if (!HasWindow(owner) || !root) return;
  owner->GetClientRect(&clientRect);
  CClientDC dc(owner);
  Paint(&dc, &clientRect);
}

void DOCUMENT::SetViewRect(const RECT& rect) {
  Guarded("DOCUMENT::SetViewRect", [&] {
    const bool resized = rect.right != viewRect.right || rect.bottom != viewRect.bottom;
    viewRect = rect;
    if (root) {
      GiveRootTheView();
      if (resized) {
        root->ReapplyStyle(0);
        root->StyleChanged(1);
        if (!noMergeBeforeLayout) root->MergeAdjacentChildren();
        root->Relayout(nullptr);
        UpdateScrollBars();
      }
    }
    Refresh();
  }, ReportException);
}

// The body spans the view however narrow its content: its specified box is the view, which the
// layout pass raises its box to, and its areas are the room its children share.
void DOCUMENT::GiveRootTheView() {
  root->specifiedBox = RECT{0, 0, Width(viewRect), Height(viewRect)};
  root->contentArea = root->containingArea = root->MutableExtra().givenArea = viewRect;
}

void DOCUMENT::UpdateScrollBars() {
  // Showing a bar sizes the view again, which lays out again and comes back here: that inner
  // round changes no bar, so a bar that appears cannot make the other come and go in turn.
  if (!root || !HasWindow(owner) || updatingScrollBars_) return;
  updatingScrollBars_ = true;
  Guarded("DOCUMENT::UpdateScrollBars", [&] {
    contentRect = root->box;
    auto viewAgain = [&] {
      RECT client{};
      owner->GetClientRect(&client);
      SetViewRect(client);
      contentRect = root->box;
    };

    // Horizontal.
    LONG overflow = contentRect.right - viewRect.right;
    if (overflow > kHorizontalSlack) {
      owner->SetScrollRange(SB_HORZ, 0, overflow / kHorizontalScrollUnit + 1, TRUE);
      if (!hScrollShown) {
        hScrollShown = TRUE;
        owner->ShowScrollBar(SB_HORZ, TRUE);
        scrollPos.x = 0;
        owner->SetScrollPos(SB_HORZ, 0, TRUE);
        viewAgain();
      } else if (scrollPos.x >= overflow) {
        scrollPos.x = std::max<LONG>(0, contentRect.right - viewRect.right);
        owner->SetScrollPos(SB_HORZ, scrollPos.x / kHorizontalScrollUnit, TRUE);
      }
    } else if (hScrollShown) {
      hScrollShown = FALSE;
      scrollPos.x = 0;
      owner->ShowScrollBar(SB_HORZ, FALSE);
      viewAgain();
    }

    // Vertical.
    overflow = contentRect.bottom - viewRect.bottom;
    if (overflow > 0) {
      owner->SetScrollRange(SB_VERT, 0, overflow / kVerticalScrollUnit + 1, TRUE);
      if (!vScrollShown) {
        vScrollShown = TRUE;
        scrollPos.y = 0;
        owner->SetScrollPos(SB_VERT, 0, TRUE);
        viewAgain();
      } else {
        if (scrollPos.y >= overflow) scrollPos.y = std::max<LONG>(0, overflow);
        owner->SetScrollPos(SB_VERT, scrollPos.y / kVerticalScrollUnit, TRUE);
      }
    } else if (vScrollShown || !IsReleased(*owner)) {
      // A load takes the bar out of use without giving its range back.
      vScrollShown = FALSE;
      scrollPos.y = 0;
      owner->SetScrollRange(SB_VERT, -2, -1, TRUE);
      owner->SetScrollPos(SB_VERT, -2, TRUE);
    }
  }, ReportException);
  updatingScrollBars_ = false;
}

void DOCUMENT::EnsureCursorVisible() {
  if (!root) return;
  Guarded("DOCUMENT::EnsureCursorVisible", [&] {
    const LONG viewWidth = Width(viewRect), viewHeight = Height(viewRect);
    const LONG x = caretPoint.x - scrollPos.x, y = caretPoint.y - scrollPos.y;
    POINT offset = scrollPos;
    if (x < 0 || x > viewWidth) offset.x = std::max<LONG>(0, caretPoint.x - viewWidth / 2);
    if (y < 0 || y > viewHeight) offset.y = std::max<LONG>(0, caretPoint.y - viewHeight / 2);
    if (offset.x == scrollPos.x && offset.y == scrollPos.y) return;
    scrollPos = offset;
    if (HasWindow(owner)) {
      owner->SetScrollPos(SB_HORZ, scrollPos.x / kHorizontalScrollUnit, TRUE);
      owner->SetScrollPos(SB_VERT, scrollPos.y / kVerticalScrollUnit, TRUE);
    }
    Refresh();
  }, ReportException);
}
