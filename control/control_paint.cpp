// The control window's own painting: in design mode a framed box with the container's name for
// the control, in use only the border colour around the views and the toolbar.
#include "control/tarvo_xeditor_ctrl.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_constants.h"

void CTarvoXEditorCtrl::DrawDesignBox(CDC& dc, const CRect& box) {
  dc.FillSolidRect(&box, borderColorValue);
  CRect inner = box;
  inner.DeflateRect(1, 1);
  dc.FillSolidRect(&inner, backgroundColorValue);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0);
  // The container's font when it gives one, else the context's own.
  LOGFONT ambient{};
  CFont font;
  CFont* old = nullptr;
  if (AmbientFont(ambient) && font.CreateFontIndirect(&ambient)) old = dc.SelectObject(&font);
  dc.TextOut(box.left + 3, box.top + 3, AmbientDisplayName().str());
  if (old) dc.SelectObject(old);
}

void CTarvoXEditorCtrl::OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) {
  if (!dc) return;
  if (!m_hWnd) {
    // A context for printing or a picture of the control.
    DrawDesignBox(*dc, bounds);
    return;
  }
  CRect area(0, 0, bounds.Width(), bounds.Height());
  if (!designMode) GetClientRect(&area);
  CDC memory;
  CBitmap bitmap;
  if (area.Width() > 0 && area.Height() > 0 && memory.CreateCompatibleDC(dc) &&
      bitmap.CreateCompatibleBitmap(dc, area.Width(), area.Height())) {
    const int saved = memory.SaveDC();
    memory.SelectObject(&bitmap);
    if (designMode)
      DrawDesignBox(memory, area);
    else
      memory.FillSolidRect(&area, borderColorValue);
    dc->BitBlt(bounds.left, bounds.top, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
    memory.RestoreDC(saved);
  }
  COleControl::OnDraw(dc, bounds, invalid);
}
