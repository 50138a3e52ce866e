/*
 * Backs the window class "ComboBox" with a QComboBox. The user's actions leave as CBN_
 * notifications through the signal connections in MakeCombo and the popup overrides; the program's
 * requests arrive as messages in ComboProc, which tries the shared list handling first, then the
 * shared drop-down handling, then its own cases. KeepWindowText is called where the shown text may
 * have changed, to keep the window's text in step with the widget. CComboBox holds no state of its
 * own here and turns its calls into messages.
 */
#include "platform/controls/combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"
#include "platform/controls/internal/combo_items.h"

namespace {

class ComboWidget : public QComboBox {
 public:
  ComboWidget(HWND window, QWidget* parent) : QComboBox(parent), window_(window) {}
  // The width asked for the open list; 0 means none was asked for and leaves the width to Qt.
  int droppedWidth = 0;

  void showPopup() override {
    NotifyFromSignal(window_, CBN_DROPDOWN);
    // Read after the notification, so a width set by the parent's handler counts for this opening.
    // With a box 120 wide, 200 widens the list and 80 changes nothing.
    if (droppedWidth > width()) view()->setMinimumWidth(droppedWidth);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    // The list is closed before the parent hears of it, so its handler finds the box already shut.
    QComboBox::hidePopup();
    NotifyFromSignal(window_, CBN_CLOSEUP);
  }

 private:
  HWND window_;
};

QWidget* MakeCombo(WindowRecord& record, QWidget* parent) {
  HWND window = record.handle;
  auto* box = new ComboWidget(window, parent);
  // The low two bits hold the kind as a number: CBS_SIMPLE 1, CBS_DROPDOWN 2, CBS_DROPDOWNLIST 3.
  // Testing for the bit of CBS_DROPDOWN alone would also match a drop-down list.
  DWORD type = record.style & 0x3;
  box->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
  // By default Qt adds the typed text to an editable box's list when Return is pressed; here the
  // list changes by message only.
  box->setInsertPolicy(QComboBox::NoInsert);
  SetControlFocusPolicy(box, record.style);
  // Qt raises activated for the user's choice and not for a selection set by the program, so
  // SetCurSel sends no CBN_SELCHANGE. The text is kept first, so that the parent's handler can
  // already read the new choice.
  QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [window, box](int) {
    KeepWindowText(window, box->currentText());
    NotifyFromSignal(window, CBN_SELCHANGE);
  });
  QObject::connect(box, &QComboBox::currentTextChanged, box,
                   [window](const QString& text) { KeepWindowText(window, text); });
  // The line edit exists only in an editable box, so this has to follow setEditable. textEdited
  // reports typing, not text set by the program, which keeps WM_SETTEXT from sending
  // CBN_EDITCHANGE.
  if (QLineEdit* edit = box->lineEdit()) {
    QObject::connect(edit, &QLineEdit::textEdited, box, [window](const QString& text) {
      KeepWindowText(window, text);
      NotifyFromSignal(window, CBN_EDITCHANGE);
    });
  }
  return box;
}

LRESULT ComboProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  WindowRecord* record = FindWindowRecord(window);
  // ComboWidget has no Q_OBJECT of its own, so dynamic_cast rather than qobject_cast tells it from
  // other widgets.
  auto* box = record ? dynamic_cast<ComboWidget*>(record->widget.data()) : nullptr;
  if (!box) return ControlDefault(window, message, wp, lp);
  ComboItems items(box);
  LRESULT result = 0;
  {
    // Changing the list can move Qt's current item and raise signals. They are held back here,
    // which also silences the currentTextChanged connection, so the text is kept by hand below.
    // The inner braces end the blocking before the other messages are handled.
    QSignalBlocker block(box);
    if (HandleItemListMessage(items, kComboMessages, (record->style & CBS_SORT) != 0, message, wp, lp, result)) {
      KeepWindowText(window, box->currentText());
      return result;
    }
  }
  if (HandleDropDownMessage(box, box->droppedWidth, message, wp, result)) return result;
  switch (message) {
    case WM_SETTEXT:
      if (box->isEditable()) box->setEditText(ToQString(reinterpret_cast<const char*>(lp)));
      return ControlDefault(window, message, wp, lp);
    case WM_SETFOCUS:
      NotifyParent(window, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyParent(window, CBN_KILLFOCUS);
      return 0;
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

}  // namespace

void RegisterComboBoxClass() {
  RegisterControlClass(WC_COMBOBOX, ComboProc, MakeCombo, [] { return std::make_unique<CComboBox>(); });
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_COMBOBOX, "", style, rect, parent, id);
}

namespace {
// Turns null into an empty text, so the receiver of the message gets a valid pointer.
LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text ? text : ""); }
}  // namespace

int CComboBox::AddString(const char* text) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_ADDSTRING, 0, Text(text)));
}
int CComboBox::InsertString(int index, const char* text) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
}
int CComboBox::DeleteString(UINT index) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_DELETESTRING, index));
}
void CComboBox::ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index)));
}
int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
void CComboBox::GetLBText(int index, CString& text) const {
  int length = GetLBTextLen(index);
  // Emptied before the length is checked, so a bad index gives an empty text and not the caller's
  // old one.
  text.Empty();
  if (length < 0) return;
  char* buffer = text.GetBuffer(length);
  ::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
}
// An after of -1, the usual Windows way to search from the first item, travels through WPARAM as a
// value with all bits set.
int CComboBox::FindString(int after, const char* text) const {
  return static_cast<int>(::SendMessage(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(after), Text(text)));
}
int CComboBox::FindStringExact(int after, const char* text) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(after), Text(text)));
}
int CComboBox::SelectString(int after, const char* text) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(after), Text(text)));
}
// The casts between DWORD_PTR and LPARAM keep all the bits, so a pointer can be stored with an
// item and read back by GetItemData.
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(
      ::SendMessage(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetDroppedWidth(UINT width) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_SETDROPPEDWIDTH, width));
}
int CComboBox::GetDroppedWidth() const {
  return static_cast<int>(::SendMessage(m_hWnd, CB_GETDROPPEDWIDTH));
}
