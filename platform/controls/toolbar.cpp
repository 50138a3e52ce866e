/*
 * Shows a row of tool buttons and keeps a TBBUTTON record for each. The records are the truth that
 * messages read and change; Show, ShowImage and Layout carry them over to the Qt buttons. A click
 * goes the other way: it updates the record first and then sends WM_COMMAND to the parent. Most
 * state messages name a button by its command id, while deleting, reading and measuring go by
 * position, which counts separators and hidden buttons too. Tip texts are not stored as tips but
 * asked from the parent when needed.
 */
#include "platform/controls/toolbar.h"

#include <QHelpEvent>
#include <QIcon>
#include <QToolButton>
#include <QToolTip>
#include <vector>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"
#include "platform/controls/internal/image_list_images.h"

namespace {

// In pixels. All buttons have one size, whatever their image; hidden items take no width.
constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kSeparatorWidth = 8;

// The tip text the toolbar's parent gives for a command; empty when it gives none.
QString AskTipText(HWND toolbar, int command) {
  // Both text fields start empty, so a parent that does not answer gives an empty tip.
  NMTTDISPINFOW info;
  info.hdr.hwndFrom = toolbar;
  info.hdr.idFrom = static_cast<UINT_PTR>(command);
  info.hdr.code = TTN_NEEDTEXTW;
  HWND parent = GetParent(toolbar);
  if (!parent) return QString();
  {
    DeliveryScope scope;
    SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
  }
  // The pointer wins over the built-in buffer when the parent set both.
  const char16_t* text = info.lpszText ? info.lpszText : info.szText;
  // Ends the text even if the parent filled all 80 places; the conversion below reads up to the
  // first zero. It must also happen before this frame is left, since the text may point into info.
  info.szText[79] = 0;
  return QString::fromUtf16(text);
}

// A button that asks for its tip each time the tip is due, so the parent can change the text at
// any time.
class ToolbarButton : public QToolButton {
 public:
  ToolbarButton(HWND toolbar, int command, QWidget* parent)
      : QToolButton(parent), toolbar_(toolbar), command_(command) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      QString tip = AskTipText(toolbar_, command_);
      // Keeps the accessible name in step with the tip last shown, even when it is now empty.
      setAccessibleName(tip);
      if (tip.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
      // Handled here; the base class would go on to show the button's own tip text, which is not
      // set.
      return true;
    }
    return QToolButton::event(event);
  }

 private:
  HWND toolbar_;
  int command_;
};

// The record and the Qt button that shows it. The button is a child of the toolbar widget; this is
// only a pointer to it, so items can be copied freely when the vector grows.
struct ToolbarItem {
  TBBUTTON button;
  ToolbarButton* widget = nullptr;  // null for a separator
};

class ToolbarWidget : public QWidget {
 public:
  ToolbarWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {}

  std::vector<ToolbarItem> items;
  // The lists are held by handle only and are not destroyed here.
  HIMAGELIST normal = nullptr;
  HIMAGELIST disabled = nullptr;

  int Find(int command) const {
    // Separators are passed over, as their id may equal a real command. Hidden buttons are found.
    // Of two buttons with the same command only the first can be reached this way, and a click on
    // the second updates the first one's record.
    for (size_t i = 0; i < items.size(); ++i)
      if (!(items[i].button.fsStyle & TBSTYLE_SEP) && items[i].button.idCommand == command)
        return static_cast<int>(i);
    return -1;
  }

  // Places the buttons from the left; with fit, the window takes their size.
  void Layout(bool fit) {
    // One rectangle for each item, hidden ones included, so that the indexes agree with items.
    rects_.assign(items.size(), QRect());
    int x = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      ToolbarItem& item = items[i];
      bool hidden = item.button.fsState & TBSTATE_HIDDEN;
      // A button, a separator and a button start at 0, 23 and 31 and make the window 54 wide. With
      // the first hidden, the others start at 0 and 8 and the width is 31.
      int width = hidden ? 0 : (item.widget ? kButtonWidth : kSeparatorWidth);
      rects_[i] = QRect(x, 0, width, kButtonHeight);
      if (item.widget) {
        item.widget->setGeometry(x, 0, kButtonWidth, kButtonHeight);
        item.widget->setVisible(!hidden);
      }
      x += width;
    }
    // Changes the size only; the toolbar's position stays the parent's business.
    if (fit) SetWindowPos(window_, nullptr, 0, 0, x, kButtonHeight, SWP_NOMOVE | SWP_NOZORDER);
    update();
  }
  // Empty for an index outside, and for an item added since the last Layout.
  QRect ItemRect(size_t index) const { return index < rects_.size() ? rects_[index] : QRect(); }

  // Copies the state bits to the Qt button. None of these calls raises the clicked signal, so a
  // change by message sends no command. The hidden bit is not handled here, as it moves the
  // neighbours too; Layout does that.
  void Show(ToolbarItem& item) {
    if (!item.widget) return;
    const TBBUTTON& b = item.button;
    // The bit means enabled, so a button added with state 0 is greyed.
    item.widget->setEnabled(b.fsState & TBSTATE_ENABLED);
    item.widget->setChecked(b.fsState & TBSTATE_CHECKED);
    item.widget->setDown(b.fsState & TBSTATE_PRESSED);
  }
  // Builds the icon anew from both lists, so it must run again whenever a list is replaced. Where
  // the disabled list has no picture, Qt makes a grey one from the normal picture.
  void ShowImage(ToolbarItem& item) {
    if (!item.widget) return;
    QIcon icon;
    QPixmap shown = ImageListPixmap(normal, item.button.iBitmap);
    if (!shown.isNull()) icon.addPixmap(shown, QIcon::Normal);
    QPixmap grey = ImageListPixmap(disabled, item.button.iBitmap);
    if (!grey.isNull()) icon.addPixmap(grey, QIcon::Disabled);
    item.widget->setIcon(icon);
    // These sizes stand if the list does not give its own.
    int cx = 16, cy = 16;
    ImageList_GetIconSize(normal, &cx, &cy);
    item.widget->setIconSize(QSize(cx, cy));
  }
  void ShowImages() {
    for (ToolbarItem& item : items) ShowImage(item);
  }

  void Add(const TBBUTTON& b) {
    ToolbarItem item{b, nullptr};
    if (!(b.fsStyle & TBSTYLE_SEP)) {
      auto* button = new ToolbarButton(window_, b.idCommand, this);
      button->setAutoRaise(true);
      // A click must not take the keyboard away from the window the user works in.
      button->setFocusPolicy(Qt::NoFocus);
      button->setCheckable(b.fsStyle & TBSTYLE_CHECK);
      HWND window = window_;
      int command = b.idCommand;
      // Captures the command, not the item or its index: the vector may move its items as it
      // grows, and deleting a button shifts the later ones.
      QObject::connect(button, &QToolButton::clicked, button, [this, window, command](bool checked) {
        int index = Find(command);
        // No item has this command any more, so nothing is sent.
        if (index < 0) return;
        TBBUTTON& record = items[static_cast<size_t>(index)].button;
        // Qt has already switched the button; the record follows before the parent hears of it, so
        // a handler that asks TB_ISBUTTONCHECKED gets the new state.
        if (record.fsStyle & TBSTYLE_CHECK)
          record.fsState = static_cast<BYTE>(checked ? record.fsState | TBSTATE_CHECKED
                                                     : record.fsState & ~TBSTATE_CHECKED);
        HWND parent = GetParent(window);
        DeliveryScope scope;
        // Sending comes last. The handler may delete this button or add others, after which the
        // record reference above may no longer hold.
        if (parent)
          SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0),
                      reinterpret_cast<LPARAM>(window));
      });
      item.widget = button;
    }
    items.push_back(item);
    // Valid only until the next item is added.
    ToolbarItem& added = items.back();
    Show(added);
    ShowImage(added);
    // The parent is asked already while buttons are being added, so it must be able to answer
    // TTN_NEEDTEXTW by then.
    if (added.widget) added.widget->setAccessibleName(AskTipText(window_, b.idCommand));
  }

 private:
  HWND window_;
  std::vector<QRect> rects_;
};

ToolbarWidget* ToolbarOf(HWND window) {
  // Null for an unknown handle or a window that is not a toolbar.
  WindowRecord* record = FindWindowRecord(window);
  return record ? dynamic_cast<ToolbarWidget*>(record->widget.data()) : nullptr;
}

// Sets or clears a state bit of a command's button.
LRESULT ChangeState(ToolbarWidget* bar, WPARAM command, BYTE bit, bool on) {
  // FALSE means there is no such command; a button that already had the state still answers TRUE.
  int index = bar->Find(static_cast<int>(command));
  if (index < 0) return FALSE;
  ToolbarItem& item = bar->items[static_cast<size_t>(index)];
  BYTE before = item.button.fsState;
  item.button.fsState = static_cast<BYTE>(on ? before | bit : before & ~bit);
  bar->Show(item);
  // The exclusive or leaves the bits that changed. Only a change of the hidden bit moves the other
  // buttons and the window's width, so only then is the row laid out anew.
  if ((before ^ item.button.fsState) & TBSTATE_HIDDEN) bar->Layout(true);
  return TRUE;
}

LRESULT HasState(ToolbarWidget* bar, WPARAM command, BYTE bit) {
  int index = bar->Find(static_cast<int>(command));
  // An unknown command answers FALSE, just like a cleared bit.
  return index >= 0 && (bar->items[static_cast<size_t>(index)].button.fsState & bit) ? TRUE : FALSE;
}

QWidget* MakeToolbar(WindowRecord& record, QWidget* parent) {
  auto* bar = new ToolbarWidget(record.handle, parent);
  bar->setFocusPolicy(Qt::NoFocus);
  // The window's text is not drawn; it names the toolbar for assistive tools.
  bar->setAccessibleName(QString::fromUtf8(record.text.c_str()));
  return bar;
}

LRESULT ToolbarProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  ToolbarWidget* bar = ToolbarOf(window);
  if (!bar) return ControlDefault(window, message, wp, lp);
  switch (message) {
    case TB_ADDBUTTONS: {
      auto* buttons = reinterpret_cast<const TBBUTTON*>(lp);
      if (!buttons) return FALSE;
      // The row is laid out once after the last button. A wp of 0 adds nothing but still fits the
      // window.
      for (WPARAM i = 0; i < wp; ++i) bar->Add(buttons[i]);
      bar->Layout(true);
      return TRUE;
    }
    case TB_DELETEBUTTON: {
      if (wp >= bar->items.size()) return FALSE;
      // A separator has no Qt button and only leaves the list.
      if (QWidget* button = bar->items[wp].widget) {
        // A button may be deleted by the command its own click sent.
        button->hide();
        // Inside a delivery the button's own click handler may still be on the stack, and deleting
        // it there would pull the object away from under running code. deleteLater waits for the
        // event loop; the button is already hidden, so the user sees no difference.
        if (DeliveryScope::Active())
          button->deleteLater();
        else
          delete button;
      }
      // The later buttons move down by one, so a caller that deletes several by rising index would
      // skip some; going from the end or repeating index 0 works.
      bar->items.erase(bar->items.begin() + static_cast<std::ptrdiff_t>(wp));
      bar->Layout(true);
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(bar->items.size());
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lp);
      // The caller gets a copy; changing it does not change the button.
      if (!out || wp >= bar->items.size()) return FALSE;
      *out = bar->items[wp].button;
      return TRUE;
    }
    case TB_COMMANDTOINDEX:
      // -1 for a command that is not there.
      return bar->Find(static_cast<int>(wp));
    case TB_GETITEMRECT: {
      auto* out = reinterpret_cast<RECT*>(lp);
      if (!out || wp >= bar->items.size()) return FALSE;
      // A RECT's right and bottom lie one past the last pixel, while QRect's right() is the last
      // pixel itself: from 23 with width 23 it gives 45, where the RECT needs 46. Hence the sums.
      // A hidden item answers an empty width.
      QRect r = bar->ItemRect(wp);
      *out = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
      return TRUE;
    }
    // Only the low word of lp tells on or off.
    case TB_CHECKBUTTON: return ChangeState(bar, wp, TBSTATE_CHECKED, LOWORD(lp) != 0);
    case TB_ENABLEBUTTON: return ChangeState(bar, wp, TBSTATE_ENABLED, LOWORD(lp) != 0);
    case TB_PRESSBUTTON: return ChangeState(bar, wp, TBSTATE_PRESSED, LOWORD(lp) != 0);
    case TB_HIDEBUTTON: return ChangeState(bar, wp, TBSTATE_HIDDEN, LOWORD(lp) != 0);
    case TB_ISBUTTONCHECKED: return HasState(bar, wp, TBSTATE_CHECKED);
    case TB_ISBUTTONENABLED: return HasState(bar, wp, TBSTATE_ENABLED);
    case TB_ISBUTTONPRESSED: return HasState(bar, wp, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return HasState(bar, wp, TBSTATE_HIDDEN);
    case TB_SETSTATE: {
      int index = bar->Find(static_cast<int>(wp));
      if (index < 0) return FALSE;
      ToolbarItem& item = bar->items[static_cast<size_t>(index)];
      // Has to be compared before the new state is stored. Unlike the messages above, this one
      // replaces all the bits: one that is left out, such as enabled, is cleared.
      bool hiddenChanged = (item.button.fsState ^ LOWORD(lp)) & TBSTATE_HIDDEN;
      item.button.fsState = static_cast<BYTE>(LOWORD(lp));
      bar->Show(item);
      if (hiddenChanged) bar->Layout(true);
      return TRUE;
    }
    case TB_GETSTATE: {
      int index = bar->Find(static_cast<int>(wp));
      // -1 tells an unknown command from a button whose state is 0.
      return index < 0 ? -1 : bar->items[static_cast<size_t>(index)].button.fsState;
    }
    case TB_SETIMAGELIST:
    case TB_SETDISABLEDIMAGELIST: {
      // A reference, so the assignment below changes the toolbar's own field. The list held before
      // goes back to the caller, who still owns it.
      HIMAGELIST& held = message == TB_SETIMAGELIST ? bar->normal : bar->disabled;
      HIMAGELIST before = held;
      held = reinterpret_cast<HIMAGELIST>(lp);
      // Buttons added before the list came get their pictures now, so the order of the two does
      // not matter.
      bar->ShowImages();
      return reinterpret_cast<LRESULT>(before);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(bar->normal);
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(bar->disabled);
    case TB_AUTOSIZE:
      bar->Layout(true);
      return 0;
    case TB_BUTTONSTRUCTSIZE:
      // Accepted without effect: buttons are read with the TBBUTTON of this build, whatever size
      // the caller names.
      return 0;
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

}  // namespace

void RegisterToolbarClass() {
  RegisterControlClass(TOOLBARCLASSNAME, ToolbarProc, MakeToolbar,
                       [] { return std::make_unique<CToolBarCtrl>(); });
}

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Registers the class first; making the window needs it.
  InitCommonControls();
  return CWnd::Create(TOOLBARCLASSNAME, "", style, rect, parent, id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD toolbarStyle, DWORD style, CRect, UINT id) {
  InitCommonControls();
  // One number carries two styles: the low half stays with the object as the bar's style, the high
  // half goes to the window. 0x50000010 gives 0x10 here and 0x50000000, joined with the toolbar
  // style, below.
  barStyle_ = style & 0xFFFF;
  // The caller's rectangle is not used. The window starts empty and gets its size from Layout once
  // buttons are added.
  return CWnd::CreateEx(0, TOOLBARCLASSNAME, "", (style & 0xFFFF0000) | toolbarStyle,
                        CRect(0, 0, 0, 0), parent, id);
}

BOOL CToolBarCtrl::AddButtons(int count, const TBBUTTON* buttons) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TB_ADDBUTTONS, static_cast<WPARAM>(count),
                                         reinterpret_cast<LPARAM>(buttons)));
}
// Takes a position, not a command; CommandToIndex gives the one for the other.
BOOL CToolBarCtrl::DeleteButton(int index) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TB_DELETEBUTTON, static_cast<WPARAM>(index)));
}
int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(::SendMessage(m_hWnd, TB_BUTTONCOUNT)); }
BOOL CToolBarCtrl::GetButton(int index, TBBUTTON* button) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(button)));
}
int CToolBarCtrl::CommandToIndex(UINT command) const {
  return static_cast<int>(::SendMessage(m_hWnd, TB_COMMANDTOINDEX, command));
}
BOOL CToolBarCtrl::GetItemRect(int index, RECT* rect) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(rect)));
}

namespace {
// Shared by the setters and the queries: queries pass 0 for on, which their messages do not read.
// The value is packed into the low word, where ToolbarProc looks for it.
BOOL Send(HWND window, UINT message, int command, BOOL on) {
  return static_cast<BOOL>(::SendMessage(window, message, static_cast<WPARAM>(command),
                                         MAKELPARAM(on ? 1 : 0, 0)));
}
}  // namespace

// Changes the state without sending the command to the parent.
BOOL CToolBarCtrl::CheckButton(int command, BOOL check) { return Send(m_hWnd, TB_CHECKBUTTON, command, check); }
BOOL CToolBarCtrl::EnableButton(int command, BOOL enable) { return Send(m_hWnd, TB_ENABLEBUTTON, command, enable); }
BOOL CToolBarCtrl::PressButton(int command, BOOL press) { return Send(m_hWnd, TB_PRESSBUTTON, command, press); }
BOOL CToolBarCtrl::HideButton(int command, BOOL hide) { return Send(m_hWnd, TB_HIDEBUTTON, command, hide); }
BOOL CToolBarCtrl::IsButtonChecked(int command) const { return Send(m_hWnd, TB_ISBUTTONCHECKED, command, 0); }
BOOL CToolBarCtrl::IsButtonEnabled(int command) const { return Send(m_hWnd, TB_ISBUTTONENABLED, command, 0); }
BOOL CToolBarCtrl::IsButtonPressed(int command) const { return Send(m_hWnd, TB_ISBUTTONPRESSED, command, 0); }
BOOL CToolBarCtrl::IsButtonHidden(int command) const { return Send(m_hWnd, TB_ISBUTTONHIDDEN, command, 0); }
// Answers the list used before, which the toolbar no longer refers to. The new one must live as
// long as the toolbar may draw from it.
HIMAGELIST CToolBarCtrl::SetImageList(HIMAGELIST list) {
  return reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}
HIMAGELIST CToolBarCtrl::SetDisabledImageList(HIMAGELIST list) {
  return reinterpret_cast<HIMAGELIST>(
      ::SendMessage(m_hWnd, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}
