/*
 * Shows one line of text in a small window under the mouse cursor and keeps the keyboard focus
 * elsewhere. Show creates the window on first need, sizes it to the text and repaints it at once,
 * while OnPaint draws from the stored text. The font and brush are shared by measuring and
 * painting and live as long as the object.
 */
#include "foundation/dialogs/tooltip_wnd.h"

#include "foundation/services/control_services.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/user/cursors.h"
#include "platform/user/window_dc.h"

CTooltipWnd::CTooltipWnd() : CDialog(TooltipTemplate(), nullptr) {}

// Runs at initialisation and again on each Show, so the font and brush are made only when they do
// not exist yet.
void CTooltipWnd::PrepareResources() {
  if (!frameBrush.IsValid()) frameBrush.CreateSolidBrush(RGB(161, 161, 161));
  verticalOffset = 20;
  if (!fontCreated) {
    // A negative height asks for a character height of 12 rather than a cell height.
    font.CreateFont(-12, 0, 0, 0, 100, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    fontCreated = true;
  }
}

BOOL CTooltipWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareResources();
  return TRUE;
}

void CTooltipWnd::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(248, 249, 205));
  dc.SetBkMode(TRANSPARENT);
  // The previous font goes back before the context ends, so that the member font is not left
  // selected in it.
  CFont* previous = dc.SelectObject(&font);
  dc.TextOut(10, 2, text.str());
  dc.SelectObject(previous);
  dc.FrameRect(&client, &frameBrush);
}

void CTooltipWnd::OnSetFocus(CWnd* oldWindow) {
  // The tip only shows; the focus goes straight back where it was.
  if (oldWindow && oldWindow->m_hWnd != m_hWnd) oldWindow->SetFocus();
}

void CTooltipWnd::Show(int flag, const char* newText) {
  // A request to show nothing leaves a tip that is already visible as it is; it does not hide it.
  if (flag && (!newText || !*newText)) return;
  if (!m_hWnd && !Create(owner)) return;
  PrepareResources();
  if (flag) {
    CClientDC dc(this);
    dc.SelectObject(&font);
    CSize extent = dc.GetTextExtent(newText);
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    // The 20 and 4 added here match the text origin (10, 2) in OnPaint, leaving equal margins: a
    // text of 80 by 15 gets a window of 100 by 19. Change both together.
    SetWindowPos(nullptr, cursor.x, cursor.y + verticalOffset, extent.cx + 20, extent.cy + 4,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    // Must be set before the repaint below, as OnPaint draws this member and not the argument.
    text = newText;
    Invalidate();
    UpdateWindow();
  } else {
    ShowWindow(SW_HIDE);
  }
  ReturnFocusToSourceView();
}

void CTooltipWnd::ReturnFocusToSourceView() {
  // A visible owner means the source view is not standing in for it, so the focus is left alone.
  if (!owner || !owner->m_hWnd || owner->IsWindowVisible()) return;
  if (!sourceView) {
    // The control is the owner's parent window.
    if (auto* control = dynamic_cast<ControlServices*>(owner->GetParent()))
      sourceView = control->GetSourceViewWindow();
  }
  if (sourceView && ::IsWindowVisible(sourceView)) ::SendMessage(sourceView, SCI_GRABFOCUS, 0, 0);
}
