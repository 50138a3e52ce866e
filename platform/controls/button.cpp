/*
 * Backs the window class "Button" with Qt widgets: MakeButton picks the widget from the style's
 * type bits, ButtonProc carries out messages on it, and CButton mostly just sends those messages.
 * The widget property "qn_check" remembers the check state last set by BM_SETCHECK or settled by a
 * click. Qt toggles a box before it reports the click, so for a plain box the handler puts the
 * remembered state back before the parent is told.
 */
#include "platform/controls/button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"

namespace {

// The type is a number within the style rather than a set of flags, so it has to be masked out and
// compared whole.
DWORD TypeOf(DWORD style) { return style & BS_TYPEMASK; }
bool IsCheckBox(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsAutomatic(DWORD type) {
  return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

Qt::CheckState ToCheckState(int check) {
  return check == BST_CHECKED ? Qt::Checked : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                         : Qt::Unchecked;
}

// Push buttons and group boxes have no check state and answer BST_UNCHECKED.
int CheckOf(QWidget* widget) {
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    Qt::CheckState s = box->checkState();
    return s == Qt::Checked ? BST_CHECKED : s == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
  }
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) return radio->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  return BST_UNCHECKED;
}

void SetCheckOf(QWidget* widget, int check) {
  // Keeps a state set by the program from raising the widget's change signals; signals flow again
  // on return.
  QSignalBlocker block(widget);
  if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setCheckState(ToCheckState(check));
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    // Unchecking one radio button of an exclusive group needs the group's rule lifted.
    bool exclusive = radio->autoExclusive();
    radio->setAutoExclusive(false);
    radio->setChecked(check == BST_CHECKED);
    // Restores the former setting, so that the user's clicks go on unchecking the other radio
    // buttons of the group.
    radio->setAutoExclusive(exclusive);
  }
}

QWidget* MakeButton(WindowRecord& record, QWidget* parent) {
  HWND window = record.handle;
  DWORD type = TypeOf(record.style);
  QString caption = ToQString(record.text);
  QAbstractButton* button = nullptr;
  // QGroupBox is not a QAbstractButton, so it leaves before the click handler is connected and
  // sends no BN_CLICKED.
  if (type == BS_GROUPBOX) {
    auto* group = new QGroupBox(caption, parent);
    return group;
  }
  if (IsCheckBox(type)) {
    auto* box = new QCheckBox(caption, parent);
    box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    button = box;
  } else if (IsRadio(type)) {
    button = new QRadioButton(caption, parent);
  } else {
    auto* push = new QPushButton(caption, parent);
    push->setDefault(type == BS_DEFPUSHBUTTON);
    button = push;
  }
  SetControlFocusPolicy(button, record.style);
  // The handler keeps the window handle and looks the record up on each click, since the record
  // may be gone by then. Naming the button as context ends the connection with the button. Until a
  // state has been remembered, "qn_check" reads as 0, which is BST_UNCHECKED.
  QObject::connect(button, &QAbstractButton::clicked, button, [window, button] {
    WindowRecord* r = FindWindowRecord(window);
    if (!r) return;
    // Read at the time of the click, because BM_SETSTYLE may have changed the type since the
    // button was made.
    DWORD t = TypeOf(r->style);
    // A plain check box or radio button keeps its state until its parent sets it.
    if ((IsCheckBox(t) || IsRadio(t)) && !IsAutomatic(t))
      SetCheckOf(button, button->property("qn_check").toInt());
    else
      button->setProperty("qn_check", CheckOf(button));
    // Sent last, so a parent that asks for the check state finds it settled: an unchecked
    // automatic box already answers BST_CHECKED, a plain one still BST_UNCHECKED.
    NotifyFromSignal(window, BN_CLICKED);
  });
  return button;
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  WindowRecord* record = FindWindowRecord(window);
  QWidget* widget = record ? record->widget.data() : nullptr;
  // Without a live widget there is nothing to act on, so the message gets the default handling.
  if (!widget) return ControlDefault(window, message, wp, lp);
  switch (message) {
    case WM_SETTEXT: {
      LRESULT result = ControlDefault(window, message, wp, lp);
      QString caption = ToQString(reinterpret_cast<const char*>(lp));
      if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(caption);
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(caption);
      return result;
    }
    case BM_GETCHECK:
      return CheckOf(widget);
    case BM_SETCHECK:
      SetCheckOf(widget, static_cast<int>(wp));
      // SetCheckOf changes only the widget; without this line the next click on a plain box would
      // bring back an older state.
      widget->setProperty("qn_check", static_cast<int>(wp));
      return 0;
    case BM_GETSTATE:
      return CheckOf(widget);
    case BM_SETSTYLE: {
      DWORD type = static_cast<DWORD>(wp) & BS_TYPEMASK;
      // Replaces the type bits and keeps the other style bits. The widget itself stays: going from
      // BS_CHECKBOX to BS_AUTOCHECKBOX works because the click handler reads this style.
      record->style = (record->style & ~BS_TYPEMASK) | type;
      if (auto* push = qobject_cast<QPushButton*>(widget)) push->setDefault(type == BS_DEFPUSHBUTTON);
      return 0;
    }
    case BM_CLICK:
      // QAbstractButton::click raises the clicked signal, so a click by message takes the same
      // path as the user's, BN_CLICKED included.
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->click();
      return 0;
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

}  // namespace

void RegisterButtonClass() {
  RegisterControlClass(WC_BUTTON, ButtonProc, MakeButton, [] { return std::make_unique<CButton>(); });
}

BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK)); }
void CButton::SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw);
}
void CButton::Click() { ::SendMessage(m_hWnd, BM_CLICK); }
