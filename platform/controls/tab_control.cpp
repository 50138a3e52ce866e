/*
 * Builds a tab control from a QTabBar above an empty frame; the pages are the parent's own
 * windows. The tab bar holds all the state: texts, the chosen tab and, as tab data, each item's
 * lParam. Messages read or change it, and changes made that way run inside Quietly, since Qt
 * signals a new current tab no matter who chose it. Only what is left, the user's choice, reaches
 * the parent.
 */
#include "platform/controls/tab_control.h"

#include <QFrame>
#include <QResizeEvent>
#include <QTabBar>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"

namespace {

// In pixels, on each side.
constexpr int kFrame = 2;  // the frame around the display area

class TabWidget : public QWidget {
 public:
  TabWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
    bar = new QTabBar(this);
    bar->setExpanding(false);
    bar->setDrawBase(false);
    frame_ = new QFrame(this);
    frame_->setFrameShape(QFrame::StyledPanel);
    // The frame was made after the bar and would lie over it; this puts it behind.
    frame_->lower();
    // Qt sends this signal before it switches, so the parent can still ask for the old tab. The
    // index is -1 for a click beside the tabs, and a click on the chosen tab changes nothing, so
    // both are left out. The parent's answer is not used.
    QObject::connect(bar, &QTabBar::tabBarClicked, this, [this](int index) {
      if (index >= 0 && index != bar->currentIndex()) Tell(TCN_SELCHANGING);
    });
    QObject::connect(bar, &QTabBar::currentChanged, this, [this](int) {
      if (!quiet_) Tell(TCN_SELCHANGE);
    });
  }

  QTabBar* bar;

  // Without tabs the bar takes no room and the frame fills the whole window.
  int BarHeight() const { return bar->count() ? bar->sizeHint().height() : 0; }
  // Changes made by the program tell no one.
  template <class F>
  void Quietly(F f) {
    // Calls must not nest: the inner one would switch the flag off while the outer one still runs.
    quiet_ = true;
    f();
    quiet_ = false;
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Place(); }

 public:
  void Place() {
    // Has to run again when the bar's height changes, not only on a resize: the first tab takes it
    // from 0 to its full height.
    int h = BarHeight();
    bar->setGeometry(0, 0, width(), h);
    frame_->setGeometry(0, h, width(), height() - h);
  }
 private:
  void Tell(UINT code) {
    // Lives on the stack, so the parent may use it only during the message.
    NMHDR header{window_, static_cast<UINT_PTR>(GetDlgCtrlID(window_)), code};
    HWND parent = GetParent(window_);
    if (!parent) return;
    DeliveryScope scope;
    SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }

  HWND window_;
  QFrame* frame_;
  bool quiet_ = false;
};

TabWidget* TabsOf(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? dynamic_cast<TabWidget*>(record->widget.data()) : nullptr;
}

LRESULT TabProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  TabWidget* tabs = TabsOf(window);
  if (!tabs) return ControlDefault(window, message, wp, lp);
  QTabBar* bar = tabs->bar;
  // A negative index comes back intact: -1 widened to WPARAM is -1 again after the cast.
  int index = static_cast<int>(wp);
  switch (message) {
    case TCM_INSERTITEM: {
      auto* item = reinterpret_cast<const TCITEM*>(lp);
      if (!item) return -1;
      // An index outside appends: 7 with three tabs becomes 3.
      int at = index < 0 || index > bar->count() ? bar->count() : index;
      LRESULT result = -1;
      // The first tab inserted becomes the current one at once, which would otherwise tell the
      // parent of a choice nobody made.
      tabs->Quietly([&] {
        result = bar->insertTab(at, (item->mask & TCIF_TEXT) ? ToQString(item->pszText) : QString());
        // Stored whatever the mask says; a TCITEM left at its defaults gives 0.
        bar->setTabData(static_cast<int>(result), static_cast<qlonglong>(item->lParam));
      });
      tabs->Place();
      return result;
    }
    case TCM_DELETEITEM:
      if (index < 0 || index >= bar->count()) return FALSE;
      // Removing the current tab makes Qt choose another; the parent is not told and must ask for
      // the new one itself.
      tabs->Quietly([&] { bar->removeTab(index); });
      return TRUE;
    case TCM_DELETEALLITEMS:
      tabs->Quietly([&] {
        while (bar->count()) bar->removeTab(0);
      });
      return TRUE;
    case TCM_GETITEMCOUNT:
      return bar->count();
    case TCM_GETCURSEL:
      // -1 when there are no tabs.
      return bar->currentIndex();
    case TCM_SETCURSEL: {
      if (index < 0 || index >= bar->count()) return -1;
      // Taken before the switch, as it is the answer.
      int before = bar->currentIndex();
      tabs->Quietly([&] { bar->setCurrentIndex(index); });
      return before;
    }
    case TCM_GETITEM: {
      auto* item = reinterpret_cast<TCITEM*>(lp);
      if (!item || index < 0 || index >= bar->count()) return FALSE;
      // Only the fields named in the mask are written; the caller gives the buffer and its size.
      if (item->mask & TCIF_TEXT) CopyTextToBuffer(bar->tabText(index), item->pszText, item->cchTextMax);
      if (item->mask & TCIF_PARAM) item->lParam = static_cast<LPARAM>(bar->tabData(index).toLongLong());
      return TRUE;
    }
    case TCM_SETITEM: {
      auto* item = reinterpret_cast<const TCITEM*>(lp);
      if (!item || index < 0 || index >= bar->count()) return FALSE;
      if (item->mask & TCIF_TEXT) bar->setTabText(index, ToQString(item->pszText));
      if (item->mask & TCIF_PARAM) bar->setTabData(index, static_cast<qlonglong>(item->lParam));
      return TRUE;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      if (!r) return 0;
      // With a bar 24 high, top is 26: the window rectangle 0, 0, 200, 100 becomes the area 2, 26,
      // 198, 98, and wp TRUE turns that back. Only the caller's rectangle changes; no window
      // moves. The result depends on the tabs, so insert them before asking.
      int top = tabs->BarHeight() + kFrame;
      if (wp) {
        r->left -= kFrame, r->top -= top, r->right += kFrame, r->bottom += kFrame;
      } else {
        r->left += kFrame, r->top += top, r->right -= kFrame, r->bottom -= kFrame;
      }
      return 0;
    }
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

QWidget* MakeTabs(WindowRecord& record, QWidget* parent) {
  auto* tabs = new TabWidget(record.handle, parent);
  // The bar takes the keyboard, so the focus policy goes to it and not to the widget around it.
  SetControlFocusPolicy(tabs->bar, record.style);
  return tabs;
}

}  // namespace

void RegisterTabControlClass() {
  RegisterControlClass(WC_TABCONTROL, TabProc, MakeTabs, [] { return std::make_unique<CTabCtrl>(); });
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_TABCONTROL, "", style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, const char* text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  // TCITEM serves reading and writing alike, hence the char pointer; an insert only reads the
  // text.
  item.pszText = const_cast<char*>(text);
  return static_cast<int>(::SendMessage(m_hWnd, TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
BOOL CTabCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEITEM, static_cast<WPARAM>(index)));
}
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEALLITEMS)); }
int CTabCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT)); }
int CTabCtrl::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL)); }
// Answers the tab chosen before, not the new one, and sends the parent no notification.
int CTabCtrl::SetCurSel(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(index)));
}
BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::SetItem(int index, const TCITEM* item) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) {
  ::SendMessage(m_hWnd, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}
