/*
 * Implements the list box on a QListWidget. A CListBox method packs its arguments into a window
 * message; ListProc finds the widget behind the handle, offers the message to the shared
 * HandleItemListMessage through a ListItems adapter, and answers the multiple-selection messages
 * itself. What is left goes to ControlDefault. In the other direction, MakeList connects the
 * widget's signals to notifications for the parent, and ListProc blocks those signals while it
 * works, so a change made by message is not reported as the user's.
 */
#include "platform/controls/list_box.h"

#include <QListWidget>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"
#include "platform/controls/internal/item_list.h"

namespace {

// Lives for a single message and does not own the widget. The item accessors dereference item(i)
// unchecked, so the index must already have been validated, as HandleItemListMessage does.
class ListItems : public ItemList {
 public:
  explicit ListItems(QListWidget* list) : list_(list) {}
  int Count() const override { return list_->count(); }
  QString Text(int i) const override { return list_->item(i)->text(); }
  void Insert(int i, const QString& t) override { list_->insertItem(i, t); }
  // takeItem hands ownership to the caller, so the item has to be deleted here.
  void Remove(int i) override { delete list_->takeItem(i); }
  void Clear() override { list_->clear(); }
  qulonglong Data(int i) const override { return list_->item(i)->data(Qt::UserRole).toULongLong(); }
  void SetData(int i, qulonglong d) override { list_->item(i)->setData(Qt::UserRole, d); }
  int Current() const override {
    QListWidgetItem* item = list_->currentItem();
    // Qt can keep a current item that is no longer selected; that counts as no selection.
    return item && item->isSelected() ? list_->row(item) : -1;
  }
  void SetCurrent(int i) override {
    if (i < 0) {
      list_->clearSelection();
      list_->setCurrentRow(-1);
    } else {
      // ClearAndSelect makes this the sole selected item in the multiple-selection modes too.
      list_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
    }
  }

 private:
  QListWidget* list_;
};

// The order must follow the fields of ItemListMessages: the initialiser is positional, and a
// swapped pair of numbers would still compile.
const ItemListMessages kMessages{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING,   LB_RESETCONTENT,
                                 LB_GETCOUNT,   LB_GETCURSEL,    LB_SETCURSEL,      LB_GETTEXT,
                                 LB_GETTEXTLEN, LB_FINDSTRING,   LB_FINDSTRINGEXACT, LB_SELECTSTRING,
                                 LB_GETITEMDATA, LB_SETITEMDATA};

QWidget* MakeList(WindowRecord& record, QWidget* parent) {
  HWND window = record.handle;
  auto* list = new QListWidget(parent);
  // Tested first, so LBS_EXTENDEDSEL wins when both styles are set.
  if (record.style & LBS_EXTENDEDSEL)
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (record.style & LBS_MULTIPLESEL)
    list->setSelectionMode(QAbstractItemView::MultiSelection);
  else
    list->setSelectionMode(QAbstractItemView::SingleSelection);
  SetControlFocusPolicy(list, record.style);
  // Only what the user does is told, and only with LBS_NOTIFY.
  QObject::connect(list, &QListWidget::itemSelectionChanged, list, [window] {
    // The lambda holds the handle and looks the record up at each signal, so a window that has
    // gone is skipped and the style is read as it stands at that moment.
    WindowRecord* r = FindWindowRecord(window);
    if (r && (r->style & LBS_NOTIFY)) NotifyFromSignal(window, LBN_SELCHANGE);
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [window](QListWidgetItem*) {
    WindowRecord* r = FindWindowRecord(window);
    if (r && (r->style & LBS_NOTIFY)) NotifyFromSignal(window, LBN_DBLCLK);
  });
  return list;
}

LRESULT ListProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  WindowRecord* record = FindWindowRecord(window);
  auto* list = record ? qobject_cast<QListWidget*>(record->widget.data()) : nullptr;
  if (!list) return ControlDefault(window, message, wp, lp);
  // Holds until the procedure returns, so the selection changes below do not reach the lambdas in
  // MakeList.
  QSignalBlocker block(list);
  ListItems items(list);
  LRESULT result = 0;
  if (HandleItemListMessage(items, kMessages, (record->style & LBS_SORT) != 0, message, wp, lp, result))
    return result;
  int index = static_cast<int>(lp);
  switch (message) {
    case LB_SETSEL:
      if (index == -1) {
        // Index -1 addresses all items: wp selects or deselects the lot.
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(wp != 0);
        return 0;
      }
      if (index < 0 || index >= list->count()) return LB_ERR;
      list->item(index)->setSelected(wp != 0);
      return 0;
    case LB_GETSEL: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= list->count()) return LB_ERR;
      return list->item(i)->isSelected() ? 1 : 0;
    }
    case LB_GETSELCOUNT:
      return static_cast<LRESULT>(list->selectedItems().size());
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

// Turns null into an empty string, so the handler is always given a readable pointer.
LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text ? text : ""); }

}  // namespace

void RegisterListBoxClass() {
  RegisterControlClass(WC_LISTBOX, ListProc, MakeList, [] { return std::make_unique<CListBox>(); });
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Registers the control classes first; the window below is created by class name.
  InitCommonControls();
  return CWnd::Create(WC_LISTBOX, "", style, rect, parent, id);
}

int CListBox::AddString(const char* text) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, Text(text)));
}
int CListBox::InsertString(int index, const char* text) {
  // The cast keeps the sign: -1 is still negative when the handler reads it as intptr_t, and so
  // appends.
  return static_cast<int>(::SendMessage(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
}
int CListBox::DeleteString(UINT index) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_DELETESTRING, index));
}
void CListBox::ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL)); }
int CListBox::SetCurSel(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index)));
}
int CListBox::GetSel(int index) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETSEL, static_cast<WPARAM>(index)));
}
int CListBox::SetSel(int index, BOOL select) {
  // The flag travels in wp and the index in lp, the reverse of LB_GETSEL, which takes its index in
  // wp.
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETSEL, select, index));
}
int CListBox::GetSelCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELCOUNT)); }
int CListBox::GetTextLen(int index) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index)));
}
void CListBox::GetText(int index, CString& text) const {
  // Asks for the length first, because LB_GETTEXT has no size argument and writes length + 1
  // bytes. An invalid index gives a negative length and leaves the text empty.
  int length = GetTextLen(index);
  text.Empty();
  if (length < 0) return;
  char* buffer = text.GetBuffer(length);
  ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
}
int CListBox::FindString(int after, const char* text) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(after), Text(text)));
}
int CListBox::FindStringExact(int after, const char* text) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(after), Text(text)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(
      ::SendMessage(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
DWORD_PTR CListBox::GetItemData(int index) const {
  // A stored value with all bits set cannot be told from the -1 that answers an invalid index.
  return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index)));
}
