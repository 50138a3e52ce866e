// Resizing images and tables by their handles: the frame of the drag and the size tip.
#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/dialogs/tooltip_wnd.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"

namespace {
// Paints the outline of a resize drag from resizeState, and shows or hides one tip window that is
// made at first need and then reused.
constexpr int kFramePattern = 2;  // dashes of two pixels
constexpr COLORREF kFrameColour = 0x000000;
}  // namespace

void DOCUMENT::DrawResizeFrame(CDC* dc) {
  if (!dc || resizeState[0] < 2) return;
  // resizeState[1] to [4] hold document coordinates; taking off the scroll offset gives the place
  // on the dc.
  const LONG left = resizeState[1] - scrollPos.x, top = resizeState[2] - scrollPos.y;
  const LONG right = resizeState[3] - scrollPos.x, bottom = resizeState[4] - scrollPos.y;
  if (right <= left || bottom <= top) return;
  CBrush* across = GetPatternBrush(dc, kFramePattern, kFrameColour, 1);
  CBrush* down = GetPatternBrush(dc, kFramePattern, kFrameColour, 0);
  if (!across || !down) return;
  const RECT lines[4] = {{left, bottom - 1, right, bottom},
                         {left, top, right, top + 1},
                         {right - 1, top, right, bottom},
                         {left, top, left + 1, bottom}};
  // The first two strips are horizontal and take the across brush, the last two are vertical.
  // Edges are half-open: left 10 and right 50 paint columns 10 to 49.
  for (int i = 0; i < 4; ++i) dc->FillRect(&lines[i], i < 2 ? across : down);
}

void DOCUMENT::ShowSizeTip(const char* text) {
  if (!owner || !IsWindow(owner->m_hWnd)) return;
  if (!sizeTip) {
    sizeTip = std::make_unique<CTooltipWnd>();
    sizeTip->owner = owner;
  }
  sizeTip->Show(1, text);
}

void DOCUMENT::HideSizeTip(int) {
  if (sizeTip && sizeTip->m_hWnd) sizeTip->Show(0, nullptr);
}
