/*
 * Keeps an ordered list of bands, lays them out in rows and moves other windows' children to the
 * places found. RebarProc changes the list and then calls Layout, which passes the shown bands to
 * LayoutRebarBands, stores the results in the bands and positions the child windows. Hidden bands
 * keep their index in the list but are absent from the layout's vectors, so an index from a
 * message must be translated before it is used there. CReBarCtrl turns its calls into messages,
 * and CReBar adds a band made from an existing window.
 */
#include "platform/controls/rebar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"
#include "platform/controls/rebar_layout.h"
#include "platform/gdi/internal/qt_handles.h"

namespace {

constexpr COLORREF kFace = 0xF0F0F0;

// The fields up to lParam come from callers through REBARBANDINFO; place is the result of the last
// layout that included the band, so it is out of date while the band is hidden. cx is written by
// both sides: a requested width goes in and the width laid out replaces it.
struct Band {
  UINT style = 0;
  std::string text;
  HWND child = nullptr;
  UINT cxMinChild = 0;
  UINT cyMinChild = 0;
  UINT cx = 0;
  UINT wID = 0;
  UINT cxIdeal = 0;
  LPARAM lParam = 0;
  RebarBandPlace place;
};

class RebarWidget : public QWidget {
 public:
  RebarWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
    // Move events now arrive with no button down too, which is why mouseMoveEvent tests the left
    // button itself.
    setMouseTracking(true);
  }

  std::vector<Band> bands;
  COLORREF background = CLR_DEFAULT;
  // RB_SIZETORECT sets it, and it overrides the widget's width in later layouts until WM_SIZE
  // drops it.
  int layoutWidth = -1;  // -1: the client width

  bool Shown(const Band& b) const { return !(b.style & RBBS_HIDDEN); }
  // RBBS_NOGRIPPER wins over RBBS_GRIPPERALWAYS. With neither, a band has a gripper only when
  // another band is shown, so hiding one band can change the header of the last one left.
  bool HasGripper(const Band& b) const {
    if (b.style & RBBS_NOGRIPPER) return false;
    return (b.style & RBBS_GRIPPERALWAYS) || ShownCount() > 1;
  }
  int ShownCount() const {
    int n = 0;
    for (const Band& b : bands) n += Shown(b);
    return n;
  }
  // Without a minimum height the child window is measured at each layout, so a child resized
  // elsewhere changes its band at the next one. No child, or a handle that cannot be measured,
  // counts as 0.
  int ChildHeight(const Band& b) const {
    if (b.cyMinChild) return static_cast<int>(b.cyMinChild);
    RECT r{};
    if (b.child && GetWindowRect(b.child, &r)) return r.bottom - r.top;
    return 0;
  }

  // Lays the shown bands out and places their children; the widths found become the bands'.
  void Layout() {
    std::vector<RebarBandPlace> places;
    std::vector<Band*> shown;
    bool rowStarted = false;
    for (Band& b : bands) {
      if (!Shown(b)) continue;
      RebarBandPlace p;
      // A break on the first shown band is ignored, as there is no row above it to leave. Hidden
      // bands do not count: if the first band is hidden, the second one starts the first row
      // whatever its style.
      p.breakBefore = rowStarted && (b.style & RBBS_BREAK);
      rowStarted = true;
      p.gripper = HasGripper(b);
      p.minChildWidth = static_cast<int>(b.cxMinChild);
      p.childHeight = ChildHeight(b);
      p.width = static_cast<int>(b.cx);
      places.push_back(p);
      // The pointers stay good because nothing is inserted into or erased from bands during the
      // layout.
      shown.push_back(&b);
    }
    barHeight_ = LayoutRebarBands(places, layoutWidth >= 0 ? layoutWidth : width());
    rows_ = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      shown[i]->place = places[i];
      shown[i]->cx = static_cast<UINT>(places[i].rect.right - places[i].rect.left);
      // Adds 1 for the first band and for each later one that starts a row: three bands with a
      // break before the third make 2 rows. The flags are read after the layout call, so a break
      // set there counts as well.
      rows_ += i == 0 || places[i].breakBefore;
    }
    PlaceChildren();
    update();
  }

  // Entry k belongs to the band for which ShownIndex answers k; both skip hidden bands in the same
  // order.
  std::vector<RebarBandPlace> Places() const {
    std::vector<RebarBandPlace> places;
    for (const Band& b : bands)
      if (Shown(b)) places.push_back(b.place);
    return places;
  }
  // The index among the shown bands of a band, -1 when hidden.
  int ShownIndex(size_t index) const {
    if (index >= bands.size() || !Shown(bands[index])) return -1;
    // With bands A, B (hidden) and C, index 2 becomes 1.
    int n = 0;
    for (size_t i = 0; i < index; ++i) n += Shown(bands[i]);
    return n;
  }

  // Looks only at the rebar's own style bit, so a hidden ancestor does not make this false.
  bool RebarShown() const { return (GetWindowLongPtr(window_, GWL_STYLE) & WS_VISIBLE) != 0; }

  // Hides the children of hidden bands but never shows a child; whoever makes a band visible again
  // must call ShowWindow itself, as RB_INSERTBAND and RB_SHOWBAND do.
  void PlaceChildren() {
    for (Band& b : bands) {
      if (!b.child || !IsWindow(b.child)) continue;
      if (!Shown(b)) {
        ShowWindow(b.child, SW_HIDE);
        continue;
      }
      // The layout is in the rebar's client coordinates, but the child may have another parent, so
      // the point goes through the screen. If the rebar's client area starts at (0, 30) in that
      // parent, a place of (12, 2) becomes (12, 32).
      POINT at{b.place.child.left, b.place.child.top};
      ClientToScreen(window_, &at);
      if (HWND parent = GetParent(b.child)) ScreenToClient(parent, &at);
      SetWindowPos(b.child, HWND_TOP, at.x, at.y, b.place.child.right - b.place.child.left,
                   b.place.child.bottom - b.place.child.top, SWP_NOACTIVATE);
    }
  }
  // The children go with the rebar when it is hidden or shown.
  void ShowChildren(bool show) {
    // Children of hidden bands are passed over, so showing the rebar does not bring them back.
    for (Band& b : bands)
      if (b.child && IsWindow(b.child) && Shown(b)) ShowWindow(b.child, show ? SW_SHOWNA : SW_HIDE);
  }

  int BarHeight() const { return barHeight_; }
  int Rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // CLR_DEFAULT is a marker and not a colour to paint, so it is replaced before the conversion.
    painter.fillRect(rect(), QColor::fromRgb(ToQRgb(background == CLR_DEFAULT ? kFace : background)));
    WindowRecord* record = FindWindowRecord(window_);
    bool borders = record && (record->style & RBS_BANDBORDERS);
    for (const Band& b : bands) {
      if (!Shown(b)) continue;
      const RECT& r = b.place.rect;
      if (b.place.gripper) {
        painter.setPen(QColor(160, 160, 160));
        // Two columns of dots, one every second pixel, kept 4 pixels away from the top and bottom:
        // a band 24 high gets 8 rows, one of 8 or less gets none.
        for (int y = r.top + 4; y < r.bottom - 4; y += 2) {
          painter.drawPoint(r.left + 4, y);
          painter.drawPoint(r.left + 6, y);
        }
      }
      if (borders) {
        painter.setPen(QColor(200, 200, 200));
        // The rectangle's right and bottom lie just outside the band, hence the - 1 to draw on its
        // last pixels.
        painter.drawLine(r.right - 1, r.top + 1, r.right - 1, r.bottom - 2);
        painter.drawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
      }
    }
  }
  void resizeEvent(QResizeEvent*) override { Layout(); }
  // A child with another parent does not travel with this widget, so a move without a resize must
  // place the children again.
  void moveEvent(QMoveEvent*) override { PlaceChildren(); }

  // Dragging a gripper moves the border between its band and the one before it in the row.
  void mousePressEvent(QMouseEvent* event) override {
    dragging_ = -1;
    QPoint p = event->position().toPoint();
    for (size_t i = 0; i < bands.size(); ++i) {
      const Band& b = bands[i];
      if (!Shown(b) || !b.place.gripper) continue;
      const RECT& r = b.place.rect;
      // Only the header strip at the band's left edge starts a drag; a press elsewhere leaves
      // dragging_ at -1.
      if (p.x() >= r.left && p.x() < r.left + kRebarGripperHeader && p.y() >= r.top && p.y() < r.bottom) {
        dragging_ = static_cast<int>(i);
        dragFrom_ = p.x();
        moved_ = false;
      }
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (dragging_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    int dx = event->position().toPoint().x() - dragFrom_;
    // The first band of a row has no border to its left that could move, so dragging its gripper
    // does nothing.
    Band* before = PreviousInRow(static_cast<size_t>(dragging_));
    if (!before || dx == 0) return;
    // What one band gains the other loses, so their total stays the same. If the band before is
    // 100 wide with a minimum of 60 and this one 80 with a minimum of 50, the move is limited to
    // -40 to 30; a drag of 50 gives widths of 130 and 50.
    Band& band = bands[static_cast<size_t>(dragging_)];
    // Neither band goes below its least width.
    int moved = std::clamp(dx, RebarBandMinWidth(before->place) - static_cast<int>(before->cx),
                           static_cast<int>(band.cx) - RebarBandMinWidth(band.place));
    if (moved == 0) return;
    before->cx = static_cast<UINT>(static_cast<int>(before->cx) + moved);
    band.cx = static_cast<UINT>(static_cast<int>(band.cx) - moved);
    // Advances by the distance applied, not by dx. Once a limit is reached, the pointer has to
    // come back to the border before the border follows it again.
    dragFrom_ += moved;
    moved_ = moved_ || moved != 0;
    Layout();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    // The parent hears once, at the end of a drag that changed widths, and not at every mouse
    // move.
    if (dragging_ >= 0 && moved_) {
      NMHDR header{window_, static_cast<UINT_PTR>(GetDlgCtrlID(window_)), RBN_LAYOUTCHANGED};
      DeliveryScope scope;
      if (HWND parent = GetParent(window_))
        SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    dragging_ = -1;
  }

 private:
  // Uses the row breaks of the last layout. Hidden bands in between are skipped, so the neighbour
  // is the one seen on screen.
  Band* PreviousInRow(size_t index) {
    if (bands[index].place.breakBefore) return nullptr;
    for (size_t i = index; i-- > 0;)
      if (Shown(bands[i])) return &bands[i];
    return nullptr;
  }

  HWND window_;
  int barHeight_ = 0;
  int rows_ = 0;
  int dragging_ = -1;
  int dragFrom_ = 0;
  bool moved_ = false;
};

// Null when the window has no record, or its widget is gone or of another type; RebarProc then
// leaves the message to the default handling.
RebarWidget* RebarOf(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? dynamic_cast<RebarWidget*>(record->widget.data()) : nullptr;
}

// Only the fields named by the mask change. The style is replaced whole, so a caller who wants to
// change one flag must read the others first. A null text with RBBIM_TEXT clears the text.
void Apply(Band& band, const REBARBANDINFO& info) {
  if (info.fMask & RBBIM_STYLE) band.style = info.fStyle;
  if (info.fMask & RBBIM_TEXT) band.text = info.lpText ? info.lpText : "";
  if (info.fMask & RBBIM_CHILD) band.child = info.hwndChild;
  if (info.fMask & RBBIM_CHILDSIZE) {
    band.cxMinChild = info.cxMinChild;
    band.cyMinChild = info.cyMinChild;
  }
  if (info.fMask & RBBIM_SIZE) band.cx = info.cx;
  if (info.fMask & RBBIM_ID) band.wID = info.wID;
  if (info.fMask & RBBIM_IDEALSIZE) band.cxIdeal = info.cxIdeal;
  if (info.fMask & RBBIM_LPARAM) band.lParam = info.lParam;
}

// For a shown band RBBIM_SIZE gives the width it was laid out with, which may differ from the one
// requested.
void Fill(const Band& band, REBARBANDINFO& info) {
  if (info.fMask & RBBIM_STYLE) info.fStyle = band.style;
  if (info.fMask & RBBIM_CHILD) info.hwndChild = band.child;
  if (info.fMask & RBBIM_CHILDSIZE) {
    info.cxMinChild = band.cxMinChild;
    info.cyMinChild = band.cyMinChild;
  }
  if (info.fMask & RBBIM_SIZE) info.cx = band.cx;
  if (info.fMask & RBBIM_ID) info.wID = band.wID;
  if (info.fMask & RBBIM_IDEALSIZE) info.cxIdeal = band.cxIdeal;
  if (info.fMask & RBBIM_LPARAM) info.lParam = band.lParam;
}

QWidget* MakeRebar(WindowRecord& record, QWidget* parent) {
  auto* rebar = new RebarWidget(record.handle, parent);
  rebar->setFocusPolicy(Qt::NoFocus);
  return rebar;
}

LRESULT RebarProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  RebarWidget* rebar = RebarOf(window);
  if (!rebar) return ControlDefault(window, message, wp, lp);
  auto& bands = rebar->bands;
  switch (message) {
    case RB_INSERTBAND: {
      auto* info = reinterpret_cast<const REBARBANDINFO*>(lp);
      if (!info) return FALSE;
      Band band;
      Apply(band, *info);
      // InsertBand passes its index as a UINT, so -1 may arrive as 4294967295; the cast to int
      // makes it negative again. An index past the end appends too.
      size_t at = static_cast<int>(wp) < 0 || wp > bands.size() ? bands.size() : wp;
      bands.insert(bands.begin() + static_cast<std::ptrdiff_t>(at), band);
      // While the rebar is hidden the child is left as it is; WM_SHOWWINDOW shows it later
      // together with the others.
      if (band.child && IsWindow(band.child) && rebar->RebarShown() && rebar->Shown(band))
        ShowWindow(band.child, SW_SHOWNA);
      rebar->Layout();
      return TRUE;
    }
    case RB_DELETEBAND: {
      if (wp >= bands.size()) return FALSE;
      // The handle is copied first because erase destroys the band. The child window is hidden but
      // not destroyed, as the rebar does not own it.
      HWND child = bands[wp].child;
      bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(wp));
      if (child && IsWindow(child)) ShowWindow(child, SW_HIDE);
      rebar->Layout();
      return TRUE;
    }
    case RB_SETBANDINFO: {
      auto* info = reinterpret_cast<const REBARBANDINFO*>(lp);
      if (!info || wp >= bands.size()) return FALSE;
      Apply(bands[wp], *info);
      rebar->Layout();
      return TRUE;
    }
    case RB_GETBANDINFO: {
      auto* info = reinterpret_cast<REBARBANDINFO*>(lp);
      if (!info || wp >= bands.size()) return FALSE;
      Fill(bands[wp], *info);
      return TRUE;
    }
    case RB_GETBANDCOUNT:
      return static_cast<LRESULT>(bands.size());
    case RB_GETROWCOUNT:
      return rebar->Rows();
    case RB_GETROWHEIGHT:
      // A hidden band still holds the rectangle of an earlier layout, so 0 is answered instead.
      if (wp >= bands.size() || !rebar->Shown(bands[wp])) return 0;
      return bands[wp].place.rect.bottom - bands[wp].place.rect.top;
    case RB_GETRECT: {
      auto* out = reinterpret_cast<RECT*>(lp);
      if (!out || wp >= bands.size()) return FALSE;
      *out = rebar->Shown(bands[wp]) ? bands[wp].place.rect : RECT{};
      return TRUE;
    }
    case RB_GETBARHEIGHT:
      return rebar->BarHeight();
    case RB_SIZETORECT: {
      auto* r = reinterpret_cast<const RECT*>(lp);
      // The places before and after are compared to answer whether any shown band moved or changed
      // size. A null rectangle lays out again at the width already in use.
      std::vector<RebarBandPlace> before = rebar->Places();
      if (r) rebar->layoutWidth = r->right - r->left;
      rebar->Layout();
      std::vector<RebarBandPlace> after = rebar->Places();
      for (size_t i = 0; i < after.size(); ++i)
        if (i >= before.size() || !EqualRect(&after[i].rect, &before[i].rect)) return TRUE;
      return FALSE;
    }
    case RB_MINIMIZEBAND:
    case RB_MAXIMIZEBAND: {
      // -1 covers a hidden band and an index out of range alike, so bands[wp] needs no check of
      // its own below.
      int shownIndex = rebar->ShownIndex(wp);
      if (shownIndex < 0) return 0;
      std::vector<RebarBandPlace> places = rebar->Places();
      Band& band = bands[wp];
      if (message == RB_MINIMIZEBAND) {
        MinimizeRebarBand(places, static_cast<size_t>(shownIndex));
      } else if (lp && band.cxIdeal) {
        // cxIdeal measures the child alone, so the header and edge are added to get the band's
        // width. An ideal width of 0 counts as not set and the band is maximized instead.
        places[static_cast<size_t>(shownIndex)].width =
            (band.place.gripper ? kRebarGripperHeader : kRebarPlainHeader) + static_cast<int>(band.cxIdeal) +
            kRebarBandEdge;
      } else {
        MaximizeRebarBand(places, static_cast<size_t>(shownIndex),
                          rebar->layoutWidth >= 0 ? rebar->layoutWidth : rebar->width());
      }
      // Layout starts from each band's cx, so the new widths must be copied there or they would be
      // lost. k advances only on shown bands, in step with Places.
      size_t k = 0;
      for (Band& b : bands)
        if (rebar->Shown(b)) b.cx = static_cast<UINT>(places[k++].width);
      rebar->Layout();
      return 0;
    }
    case RB_SHOWBAND: {
      if (wp >= bands.size()) return FALSE;
      // Hiding the child is left to Layout through PlaceChildren, but showing it has to happen
      // here.
      bands[wp].style = lp ? bands[wp].style & ~RBBS_HIDDEN : bands[wp].style | RBBS_HIDDEN;
      if (lp && bands[wp].child && IsWindow(bands[wp].child) && rebar->RebarShown())
        ShowWindow(bands[wp].child, SW_SHOWNA);
      rebar->Layout();
      return TRUE;
    }
    case RB_SETBKCOLOR: {
      COLORREF before = rebar->background;
      rebar->background = static_cast<COLORREF>(lp);
      rebar->update();
      return static_cast<LRESULT>(before);
    }
    case RB_GETBKCOLOR:
      return static_cast<LRESULT>(rebar->background);
    case WM_SIZE:
      // A real resize ends the width given by RB_SIZETORECT, and the client width counts again.
      rebar->layoutWidth = -1;
      rebar->Layout();
      return ControlDefault(window, message, wp, lp);
    case WM_SHOWWINDOW:
      // The children can belong to another window, so they would not vanish or appear with the
      // rebar by themselves.
      rebar->ShowChildren(wp != 0);
      return ControlDefault(window, message, wp, lp);
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

}  // namespace

void RegisterRebarClass() {
  RegisterControlClass(REBARCLASSNAME, RebarProc, MakeRebar, [] { return std::make_unique<CReBarCtrl>(); });
}

BOOL CReBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(REBARCLASSNAME, "", style, rect, parent, id);
}

BOOL CReBar::Create(CWnd* parent, DWORD rebarStyle, DWORD style, UINT id) {
  InitCommonControls();
  // The upper half of style holds the general window styles. The lower half is cut off because
  // control-bar flags such as CBRS_TOP sit there and would be read as rebar styles; rebarStyle
  // takes their place.
  return CWnd::CreateEx(0, REBARCLASSNAME, "", (style & 0xFFFF0000) | rebarStyle, CRect(0, 0, 0, 0),
                        parent, id);
}

// The bar must already have its window and its final size, since that size is measured once and
// becomes the child's minimum: a toolbar of 200 by 26 gives a band whose child needs 200 by 26.
// The index -1 puts the band at the end.
BOOL CReBar::AddBar(CWnd* bar, const char* text, CBitmap*, DWORD bandStyle) {
  if (!bar || !bar->m_hWnd) return FALSE;
  CRect r;
  bar->GetWindowRect(&r);
  REBARBANDINFO info;
  info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | (text ? RBBIM_TEXT : 0);
  info.fStyle = bandStyle;
  info.lpText = text;
  info.hwndChild = bar->m_hWnd;
  info.cxMinChild = static_cast<UINT>(r.Width());
  info.cyMinChild = static_cast<UINT>(r.Height());
  return InsertBand(static_cast<UINT>(-1), &info);
}

BOOL CReBarCtrl::InsertBand(UINT index, REBARBANDINFO* band) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, RB_INSERTBAND, index, reinterpret_cast<LPARAM>(band)));
}
BOOL CReBarCtrl::DeleteBand(UINT index) { return static_cast<BOOL>(::SendMessage(m_hWnd, RB_DELETEBAND, index)); }
UINT CReBarCtrl::GetBandCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, RB_GETBANDCOUNT)); }
BOOL CReBarCtrl::SetBandInfo(UINT index, REBARBANDINFO* band) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, RB_SETBANDINFO, index, reinterpret_cast<LPARAM>(band)));
}
BOOL CReBarCtrl::GetBandInfo(UINT index, REBARBANDINFO* band) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, RB_GETBANDINFO, index, reinterpret_cast<LPARAM>(band)));
}
BOOL CReBarCtrl::GetRect(UINT index, RECT* rect) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, RB_GETRECT, index, reinterpret_cast<LPARAM>(rect)));
}
UINT CReBarCtrl::GetRowCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, RB_GETROWCOUNT)); }
UINT CReBarCtrl::GetBarHeight() const { return static_cast<UINT>(::SendMessage(m_hWnd, RB_GETBARHEIGHT)); }
// Only the width of rect is used, and rect itself is not changed. TRUE means that the layout
// differs from the one before.
BOOL CReBarCtrl::SizeToRect(CRect& rect) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, RB_SIZETORECT, 0, reinterpret_cast<LPARAM>(&rect)));
}
void CReBarCtrl::MinimizeBand(UINT index) { ::SendMessage(m_hWnd, RB_MINIMIZEBAND, index); }
void CReBarCtrl::MaximizeBand(UINT index, BOOL ideal) { ::SendMessage(m_hWnd, RB_MAXIMIZEBAND, index, ideal); }
BOOL CReBarCtrl::ShowBand(UINT index, BOOL show) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, RB_SHOWBAND, index, show));
}
COLORREF CReBarCtrl::SetBkColor(COLORREF colour) {
  return static_cast<COLORREF>(::SendMessage(m_hWnd, RB_SETBKCOLOR, 0, static_cast<LPARAM>(colour)));
}
COLORREF CReBarCtrl::GetBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, RB_GETBKCOLOR)); }
