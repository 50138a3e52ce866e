// The toolbar area's place: the bands in the rebar, the rebar across the control, the views
// below it, and the style list's dropped width.
#include <algorithm>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "platform/browser/web_browser.h"
#include "platform/controls/rebar.h"
#include "platform/gdi/dc.h"
#include "platform/user/system_metrics.h"

namespace {

constexpr UINT kStyleListWidth = 150;
// The smallest child width of a toolbar in the last band, which lets the rebar squeeze it below
// the width of its buttons.
constexpr UINT kLastBandMinimum = 20;
constexpr int kWideStyleList = 300;

}  // namespace

// --- the style list's combo ---------------------------------------------------------------------

BOOL CAutoWidthComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CComboBoxEx::Create(style, rect, parent, id)) return FALSE;
  // The window must exist before its extended style can be changed; the bits are added to those it
  // already has.
  if (extendedStyle) SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, GetExStyle() | extendedStyle);
  return TRUE;
}

// Takes the widest item, counting 10 pixels per indent level and the scroll bar, then adds one
// digit's width and 20. Text of 80 at indent 2 with a scroll bar of 17 and a digit of 7 gives 117
// + 27 = 144.
int CAutoWidthComboBox::DroppedWidth(const std::vector<std::pair<int, int>>& items,
                                     int scrollBarWidth, int zeroWidth) {
  int widest = 0;
  for (const auto& [text, indent] : items) widest = std::max(widest, text + indent * 10 + scrollBarWidth);
  return widest + zeroWidth + 20;
}

BOOL CAutoWidthComboBox::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) != CBN_DROPDOWN) return CComboBoxEx::OnCommand(wp, lp);
  CDC* dc = GetDC();
  if (!dc) return TRUE;
  // A fresh device context does not carry the combo's font, so measuring without this would give
  // wrong widths. The old font goes back before the context is released.
  CFont* old = GetFont() ? dc->SelectObject(GetFont()) : nullptr;
  std::vector<std::pair<int, int>> items;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    COMBOBOXEXITEM item;
    item.mask = CBEIF_TEXT | CBEIF_INDENT;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (GetItem(&item)) items.emplace_back(dc->GetTextExtent(text).cx, item.iIndent);
  }
  SetDroppedWidth(static_cast<UINT>(
      DroppedWidth(items, GetSystemMetrics(SM_CXVSCROLL), dc->GetTextExtent("0").cx)));
  if (old) dc->SelectObject(old);
  ReleaseDC(dc);
  return TRUE;
}

// --- the bands in the rebar --------------------------------------------------------------------

namespace {

bool IsShown(const ToolbarBand& band, BOOL showToolbar, BOOL showStyles) {
  return band.kind == ToolbarBand::kStyleList ? showStyles != FALSE : showToolbar != FALSE;
}

}  // namespace

void CTarvoXEditorCtrl::InsertBands() {
  if (!rebar_) return;
  // The remaining bands move down after each deletion, so index 0 is always the next one to
  // delete.
  for (UINT n = rebar_->GetBandCount(); n > 0; --n) rebar_->DeleteBand(0);
  int index = 0;
  for (auto& band : activeBands) {
    // A rebarIndex of -1 marks a hidden band, which ResizeBands and LayoutToolbar pass over. Shown
    // bands are numbered without gaps: if the first band is hidden, the second gets 0.
    band->rebarIndex = -1;
    if (!IsShown(*band, ShowToolbar, ShowStyles)) {
      if (band->combo) band->combo->ShowWindow(SW_HIDE);
      continue;
    }
    if (band->combo) band->combo->ShowWindow(SW_SHOW);
    rebar_->AddBar(band->Window(), nullptr, nullptr,
                   RBBS_GRIPPERALWAYS | (band->newRow ? RBBS_BREAK : 0));
    band->rebarIndex = index++;
  }
  ResizeBands();
}

void CTarvoXEditorCtrl::ResizeBands() {
  if (!rebar_) return;
  for (auto& band : activeBands) {
    if (band->rebarIndex < 0) continue;
    REBARBANDINFO info;
    info.fMask = RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
    UINT width = kStyleListWidth;
    if (band->kind == ToolbarBand::kToolbar) {
      width = 0;
      const int count = band->toolbar->GetButtonCount();
      RECT last{};
      // The right edge of the last button is the width of the whole toolbar; with no buttons it
      // stays 0.
      if (count > 0 && band->toolbar->GetItemRect(count - 1, &last)) width = static_cast<UINT>(last.right);
    }
    info.cxMinChild = info.cx = info.cxIdeal = width;
    if (band.get() == activeBands.back().get() && band->kind == ToolbarBand::kToolbar)
      info.cxMinChild = kLastBandMinimum;
    if (band->newRow) {
      info.fMask |= RBBIM_STYLE;
      // Setting the style replaces the band's old one, so the gripper has to be named again with
      // the break.
      info.fStyle = RBBS_BREAK | RBBS_GRIPPERALWAYS;
    }
    rebar_->SetBandInfo(static_cast<UINT>(band->rebarIndex), &info);
  }
}

// Band widths decide how the rows wrap and so the height, hence measuring, placing and measuring
// again. With announce set, an unchanged height ends the work early; without it, the rebar is
// first fitted to the client width. Returns SizeToRect's answer, 1 if that first fit was skipped,
// or 0 without bands or a rebar.
LRESULT CTarvoXEditorCtrl::LayoutToolbar(BOOL announce) {
  if (activeBands.empty() || !rebar_) return 0;
  CRect client;
  GetClientRect(&client);
  const int cx = client.Width();
  const ToolbarBand* styleBand = activeBands.front()->kind == ToolbarBand::kStyleList
                                     ? activeBands.front().get() : nullptr;
  const ToolbarBand* lastBand = nullptr;
  for (const auto& band : activeBands)
    if (band->rebarIndex >= 0) lastBand = band.get();
  auto minimiseAndMaximise = [&](bool onlyWide) {
    if (styleBand && styleBand->rebarIndex >= 0) {
      CRect combo;
      styleBand->combo->GetWindowRect(&combo);
      if (!onlyWide || combo.Width() > kWideStyleList) rebar_->MinimizeBand(styleBand->rebarIndex);
    }
    if (lastBand) rebar_->MaximizeBand(lastBand->rebarIndex, FALSE);
  };
  // The toolbar's height: the lowest band's bottom and a margin, 0 without bands.
  auto measure = [&]() {
    LONG bottom = 0;
    for (UINT i = 0, n = rebar_->GetBandCount(); i < n; ++i) {
      RECT r{};
      if (rebar_->GetRect(i, &r)) bottom = std::max(bottom, r.bottom);
    }
    // A lowest bottom of 26 gives a height of 30; place() then makes the rebar 29 high from y = 1,
    // and the views start at 32.
    return bottom > 0 ? static_cast<int>(bottom) + 4 : 0;
  };
  auto place = [&]() {
    rebar_->MoveWindow(1, 1, std::max(0, cx - 3), std::max(0, toolbarHeight - 1));
    if (!announce) {
      CRect r(1, 1, cx - 2, toolbarHeight);
      rebar_->SizeToRect(r);
    }
  };
  LRESULT answer = 1;
  if (!announce) {
    rebar_->MoveWindow(1, 1, std::max(0, cx - 3), 29);
    CRect r(1, 1, cx - 2, 30);
    answer = rebar_->SizeToRect(r);
    minimiseAndMaximise(false);
  }
  int height = measure();
  if (height == toolbarHeight && announce) return answer;
  // Compared before toolbarHeight is overwritten; the views are moved only if the height differs.
  bool changed = height != toolbarHeight;
  toolbarHeight = height;
  place();
  if (changed) MoveViewsBelowToolbar();
  ResizeBands();
  // A second pass: a wide style list gives room back to the bands after it.
  minimiseAndMaximise(true);
  height = measure();
  changed = height != toolbarHeight;
  toolbarHeight = height;
  place();
  if (changed) MoveViewsBelowToolbar();
  return answer;
}

// Replaces only the top of the editing window's rectangle, so its bottom edge stays put and the
// height takes up the difference. The browser and source views get the same rectangle, hidden or
// not, so switching views needs no new layout.
void CTarvoXEditorCtrl::MoveViewsBelowToolbar() {
  if (!IsLiveEditor()) return;
  CRect views;
  editor_->GetWindowRect(&views);
  ScreenToClient(&views);
  views.top = toolbarHeight > 0 ? toolbarHeight + 2 : 1;
  editor_->MoveWindow(&views);
  if (browser_ && browser_->GetSafeHwnd()) browser_->MoveWindow(&views);
  if (sourceViewWindow)
    ::MoveWindow(sourceViewWindow, views.left, views.top, views.Width(), views.Height(), TRUE);
}
