/*
 * Implements the report-style list view on a QTreeWidget whose top-level items are the rows.
 * CListCtrl methods send messages, ListProc carries them out on the widget, and Store writes the
 * fields a caller's LVITEM marks as valid. Each row keeps its image index, the caller's value and
 * the state last told in data roles of column 0. Item inserts and state changes run with Qt's
 * signals blocked and then call TellChanges, which the user's selection signals call too; it
 * compares each row with its last told state, so both paths send the parent the same notifications
 * without repeats.
 */
#include "platform/controls/list_view.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"
#include "platform/controls/internal/image_list_images.h"

namespace {

// The image's index is kept apart from the icon drawn from it, so the icons can be rebuilt when
// the image list is replaced.
constexpr int kImageRole = Qt::UserRole + 1;
// The caller's lParam, handed back unchanged in LVM_GETITEM and in change notifications.
constexpr int kValueRole = Qt::UserRole + 2;
constexpr int kStateRole = Qt::UserRole + 3;  // the selected and focused bits last told

// The tree widget plus what the messages need to remember. The image list is borrowed: nothing
// here frees it. The class has no Q_OBJECT, which is why ListOf finds it with dynamic_cast and not
// with qobject_cast.
class ListWidget : public QTreeWidget {
 public:
  ListWidget(HWND window, QWidget* parent) : QTreeWidget(parent), window_(window) {}
  HIMAGELIST images = nullptr;
  DWORD extendedStyle = 0;
  int columns = 0;  // the caller's; Qt keeps one column while there is none

  int IndexOf(QTreeWidgetItem* item) const { return item ? indexOfTopLevelItem(item) : -1; }
  // Null for a negative index here and, from topLevelItem, for one past the end, so callers need
  // just the null test.
  QTreeWidgetItem* At(WPARAM index) const {
    return static_cast<int>(index) >= 0 ? topLevelItem(static_cast<int>(index)) : nullptr;
  }
  // Read live from the widget; the told copy in kStateRole is only for comparison in TellChanges.
  UINT StateOf(QTreeWidgetItem* item) const {
    return (item->isSelected() ? LVIS_SELECTED : 0) | (item == currentItem() ? LVIS_FOCUSED : 0);
  }
  void ShowImage(QTreeWidgetItem* item) {
    // An index outside the list, such as the -1 a new row starts with, gives a null picture and so
    // clears the icon.
    QPixmap shown = ImageListPixmap(images, item->data(0, kImageRole).toInt());
    item->setIcon(0, shown.isNull() ? QIcon() : QIcon(shown));
  }

  // Sends a notification whose record starts with header.
  void Tell(UINT code, NMHDR& header) {
    // Fills the header in place. It has to be the first member of the caller's record, because the
    // parent receives its address and casts it to the larger type its code implies.
    header = NMHDR{window_, static_cast<UINT_PTR>(GetDlgCtrlID(window_)), code};
    HWND parent = GetParent(window_);
    if (!parent) return;
    DeliveryScope scope;
    SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }
  // Tells of every item whose selected or focused state differs from what was last told.
  void TellChanges() {
    // The count is read again on each pass, because the parent's handler may add or delete rows.
    for (int i = 0; i < topLevelItemCount() && IsWindow(window_); ++i) {
      QTreeWidgetItem* item = topLevelItem(i);
      UINT now = StateOf(item), before = item->data(0, kStateRole).toUInt();
      if (now == before) continue;
      // Recorded before the parent is told: if its handler changes the selection and gets here
      // again, this change is not sent a second time.
      item->setData(0, kStateRole, now);
      NMLISTVIEW note;
      note.iItem = i;
      note.uNewState = now;
      note.uOldState = before;
      note.uChanged = LVIF_STATE;
      note.lParam = static_cast<LPARAM>(item->data(0, kValueRole).toULongLong());
      Tell(LVN_ITEMCHANGED, note.hdr);
      if (!IsWindow(window_)) return;
    }
  }
  void TellClick(UINT code, QTreeWidgetItem* item, int column) {
    NMITEMACTIVATE note;
    // Gives -1 when there is no item.
    note.iItem = IndexOf(item);
    note.iSubItem = column;
    Tell(code, note.hdr);
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    // Qt handles the focus first, so the parent is told once the widget has taken it.
    QTreeWidget::focusInEvent(event);
    NMHDR header;
    Tell(NM_SETFOCUS, header);
  }

 private:
  HWND window_;
};

ListWidget* ListOf(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? dynamic_cast<ListWidget*>(record->widget.data()) : nullptr;
}

// Applies only the fields named in mask. The text goes to column iSubItem; image, value and state
// belong to the whole row and go to column 0 or the item itself. Callers block the list's signals
// around it and call TellChanges afterwards.
void Store(ListWidget* list, QTreeWidgetItem* item, const LVITEM& in) {
  if (in.mask & LVIF_TEXT) item->setText(in.iSubItem, ToQString(in.pszText));
  if (in.mask & LVIF_IMAGE) {
    item->setData(0, kImageRole, in.iImage);
    list->ShowImage(item);
  }
  if (in.mask & LVIF_PARAM) item->setData(0, kValueRole, static_cast<qulonglong>(in.lParam));
  if (in.mask & LVIF_STATE) {
    if (in.stateMask & LVIS_SELECTED) item->setSelected(in.state & LVIS_SELECTED);
    // Focus can be given but not taken away: a request to clear it changes nothing. NoUpdate moves
    // the current item without touching the selection, which the line above has already settled.
    if (in.stateMask & LVIS_FOCUSED && (in.state & LVIS_FOCUSED))
      list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  }
}

Qt::Alignment AlignmentOf(int format) {
  // The low two bits hold the alignment; other format bits are ignored, and an unknown combination
  // counts as left.
  switch (format & 3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Moves column from's heading, alignment, width and texts to column to.
void MoveColumn(ListWidget* list, int from, int to) {
  // This is a copy: the source keeps its contents until something overwrites it, so callers must
  // pick an order that does not destroy a column before it is copied. Icons and data roles stay
  // behind in column 0, where the rest of the code expects them.
  QTreeWidgetItem* header = list->headerItem();
  header->setText(to, header->text(from));
  header->setTextAlignment(to, Qt::Alignment(header->textAlignment(from)));
  list->setColumnWidth(to, list->columnWidth(from));
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    item->setText(to, item->text(from));
    item->setTextAlignment(to, Qt::Alignment(item->textAlignment(from)));
  }
}

LRESULT InsertColumn(ListWidget* list, WPARAM at, const LVCOLUMN* column) {
  if (!column) return -1;
  int count = list->columns;
  // A negative place or one beyond the end appends.
  int place = static_cast<int>(at) < 0 || static_cast<int>(at) > count ? count : static_cast<int>(at);
  list->setColumnCount(count + 1);
  // Works from the right so no column is overwritten before it is copied. With columns A, B, C and
  // place 1, C goes to 3 and B to 2, which frees 1.
  for (int c = count; c > place; --c) MoveColumn(list, c - 1, c);
  Qt::Alignment align = AlignmentOf(column->fmt);
  list->headerItem()->setText(place, (column->mask & LVCF_TEXT) ? ToQString(column->pszText) : QString());
  list->headerItem()->setTextAlignment(place, align);
  // After the shift the rows still hold the old texts at place, so they are blanked here.
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    list->topLevelItem(i)->setText(place, QString());
    list->topLevelItem(i)->setTextAlignment(place, align);
  }
  if (column->mask & LVCF_WIDTH) list->setColumnWidth(place, column->cx);
  ++list->columns;
  return place;
}

LRESULT DeleteColumn(ListWidget* list, WPARAM at) {
  int column = static_cast<int>(at);
  if (column < 0 || column >= list->columns) return FALSE;
  // Works from the left: deleting 1 from A, B, C copies C over B, and the spare last column is
  // then cut off.
  for (int c = column; c + 1 < list->columns; ++c) MoveColumn(list, c + 1, c);
  --list->columns;
  // The widget keeps one column even when the caller has none; its heading is blanked below so
  // nothing of the deleted column shows there.
  list->setColumnCount(std::max(1, list->columns));
  if (list->columns == 0) list->headerItem()->setText(0, QString());
  return TRUE;
}

LRESULT ListProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  ListWidget* list = ListOf(window);
  if (!list) return ControlDefault(window, message, wp, lp);
  switch (message) {
    case LVM_INSERTCOLUMN:
      return InsertColumn(list, wp, reinterpret_cast<const LVCOLUMN*>(lp));
    case LVM_DELETECOLUMN:
      return DeleteColumn(list, wp);
    case LVM_GETCOLUMNWIDTH:
      return static_cast<int>(wp) < list->columns ? list->columnWidth(static_cast<int>(wp)) : 0;
    case LVM_SETCOLUMNWIDTH:
      if (static_cast<int>(wp) >= list->columns) return FALSE;
      // The width is the signed low word, so it must not exceed 32767: 40000 would arrive as
      // -25536.
      list->setColumnWidth(static_cast<int>(wp), static_cast<int>(static_cast<SHORT>(LOWORD(lp))));
      return TRUE;
    case LVM_GETCOLUMN: {
      auto* column = reinterpret_cast<LVCOLUMN*>(lp);
      if (!column || static_cast<int>(wp) >= list->columns) return FALSE;
      // cchTextMax is a size in bytes, as the text is written in UTF-8.
      if (column->mask & LVCF_TEXT) CopyTextToBuffer(list->headerItem()->text(static_cast<int>(wp)), column->pszText, column->cchTextMax);
      if (column->mask & LVCF_WIDTH) column->cx = list->columnWidth(static_cast<int>(wp));
      return TRUE;
    }
    case LVM_SETCOLUMN: {
      auto* column = reinterpret_cast<const LVCOLUMN*>(lp);
      if (!column || static_cast<int>(wp) >= list->columns) return FALSE;
      if (column->mask & LVCF_TEXT) list->headerItem()->setText(static_cast<int>(wp), ToQString(column->pszText));
      if (column->mask & LVCF_WIDTH) list->setColumnWidth(static_cast<int>(wp), column->cx);
      return TRUE;
    }
    case LVM_INSERTITEM: {
      auto* in = reinterpret_cast<const LVITEM*>(lp);
      // A row is created through its first column; texts for the others follow with LVM_SETITEM.
      if (!in || in->iSubItem != 0) return -1;
      int count = list->topLevelItemCount();
      int at = in->iItem < 0 || in->iItem > count ? count : in->iItem;
      auto* item = new QTreeWidgetItem;
      item->setData(0, kImageRole, -1);
      // Nothing has been told yet, so a row inserted already selected is reported by TellChanges
      // below.
      item->setData(0, kStateRole, 0u);
      // InsertColumn aligns only the rows that exist at the time, so a new row takes its
      // alignments from the header.
      for (int c = 0; c < list->columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(list->headerItem()->textAlignment(c)));
      {
        // Without the block, Qt's selection signals would run TellChanges in the middle of Store.
        // The scope ends before the explicit call, so signals work again while the parent's
        // handler runs.
        QSignalBlocker block(list);
        // Inserted before Store, because selecting and focusing need an item that belongs to the
        // tree.
        list->insertTopLevelItem(at, item);
        Store(list, item, *in);
      }
      list->TellChanges();
      return at;
    }
    case LVM_SETITEM: {
      auto* in = reinterpret_cast<const LVITEM*>(lp);
      QTreeWidgetItem* item = in ? list->At(static_cast<WPARAM>(in->iItem)) : nullptr;
      if (!item) return FALSE;
      {
        QSignalBlocker block(list);
        Store(list, item, *in);
      }
      list->TellChanges();
      return TRUE;
    }
    case LVM_GETITEM: {
      auto* out = reinterpret_cast<LVITEM*>(lp);
      QTreeWidgetItem* item = out ? list->At(static_cast<WPARAM>(out->iItem)) : nullptr;
      if (!item) return FALSE;
      if (out->mask & LVIF_TEXT) CopyTextToBuffer(item->text(out->iSubItem), out->pszText, out->cchTextMax);
      if (out->mask & LVIF_IMAGE) out->iImage = item->data(0, kImageRole).toInt();
      if (out->mask & LVIF_PARAM) out->lParam = static_cast<LPARAM>(item->data(0, kValueRole).toULongLong());
      // Only the bits asked for in stateMask are returned.
      if (out->mask & LVIF_STATE) out->state = list->StateOf(item) & out->stateMask;
      return TRUE;
    }
    case LVM_GETITEMTEXT: {
      auto* out = reinterpret_cast<LVITEM*>(lp);
      // The row comes from wp; the record's iItem and mask are not read, only iSubItem and the
      // buffer.
      QTreeWidgetItem* item = list->At(wp);
      if (!out || !item) return 0;
      CopyTextToBuffer(item->text(out->iSubItem), out->pszText, out->cchTextMax);
      // Measures the buffer, not the item, so a text cut to fit reports the bytes actually
      // written.
      return out->pszText ? static_cast<LRESULT>(std::strlen(out->pszText)) : 0;
    }
    case LVM_SETITEMSTATE: {
      auto* in = reinterpret_cast<const LVITEM*>(lp);
      if (!in) return FALSE;
      // Callers need fill in only state and stateMask, so the mask is set on a copy and their
      // record stays as it was.
      LVITEM state = *in;
      state.mask = LVIF_STATE;
      {
        QSignalBlocker block(list);
        // Index -1 applies the state to every row. If it includes focus, the last row ends up with
        // it.
        if (static_cast<int>(wp) == -1) {
          for (int i = 0; i < list->topLevelItemCount(); ++i) Store(list, list->topLevelItem(i), state);
        } else if (QTreeWidgetItem* item = list->At(wp)) {
          Store(list, item, state);
        } else {
          return FALSE;
        }
      }
      list->TellChanges();
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      QTreeWidgetItem* item = list->At(wp);
      return item ? static_cast<LRESULT>(list->StateOf(item) & static_cast<UINT>(lp)) : 0;
    }
    case LVM_GETNEXTITEM: {
      UINT flags = LOWORD(lp);
      // Starts after wp, or at row 0 when wp is negative. With rows 1 and 3 selected, wp 1 and
      // LVIS_SELECTED, row 2 fails the test and 3 is returned.
      for (int i = static_cast<int>(wp) < 0 ? 0 : static_cast<int>(wp) + 1; i < list->topLevelItemCount(); ++i) {
        UINT state = list->StateOf(list->topLevelItem(i));
        // Only the selected and focused bits count; with neither in flags, the next row matches
        // whatever its state.
        if ((state & flags) == (flags & (LVIS_SELECTED | LVIS_FOCUSED))) return i;
      }
      return -1;
    }
    case LVM_GETITEMCOUNT:
      return list->topLevelItemCount();
    case LVM_DELETEITEM: {
      QTreeWidgetItem* item = list->At(wp);
      if (!item) return FALSE;
      {
        QSignalBlocker block(list);
        // Deleting the item also takes it out of the tree. Blocked signals keep Qt's selection
        // changes from starting TellChanges during the removal.
        delete item;
      }
      return TRUE;
    }
    case LVM_DELETEALLITEMS: {
      QSignalBlocker block(list);
      list->clear();
      return TRUE;
    }
    case LVM_ENSUREVISIBLE:
      if (QTreeWidgetItem* item = list->At(wp)) list->scrollToItem(item);
      return TRUE;
    case LVM_SETIMAGELIST: {
      // Only the small-image list is kept; other kinds are ignored and answered with 0.
      if (wp != static_cast<WPARAM>(LVSIL_SMALL)) return 0;
      HIMAGELIST before = list->images;
      list->images = reinterpret_cast<HIMAGELIST>(lp);
      int cx = 16, cy = 16;
      if (ImageList_GetIconSize(list->images, &cx, &cy)) list->setIconSize(QSize(cx, cy));
      // Redraws the rows from their stored indexes, so rows added before the list was set get
      // their pictures now.
      for (int i = 0; i < list->topLevelItemCount(); ++i) list->ShowImage(list->topLevelItem(i));
      // The previous list goes back to the caller and is not destroyed.
      return reinterpret_cast<LRESULT>(before);
    }
    case LVM_GETIMAGELIST:
      return wp == static_cast<WPARAM>(LVSIL_SMALL) ? reinterpret_cast<LRESULT>(list->images) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD before = list->extendedStyle;
      // A zero mask means all bits. Otherwise only masked bits change: 5 with mask 4 and value 0
      // becomes 1.
      DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFF;
      list->extendedStyle = (before & ~mask) | (static_cast<DWORD>(lp) & mask);
      // Full-row selection is the one extended style with an effect on the widget; the others are
      // just remembered.
      list->setAllColumnsShowFocus(list->extendedStyle & LVS_EX_FULLROWSELECT);
      return before;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return list->extendedStyle;
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

QWidget* MakeList(WindowRecord& record, QWidget* parent) {
  HWND window = record.handle;
  auto* list = new ListWidget(window, parent);
  // Drops the space for expand arrows, since rows have no children.
  list->setRootIsDecorated(false);
  // Lets Qt measure one row instead of all of them, which holds as long as rows share one height.
  list->setUniformRowHeights(true);
  // Callers address rows by position, and sorting by Qt would move them.
  list->setSortingEnabled(false);
  // Qt's placeholder column; the caller's own count stays 0 until InsertColumn.
  list->setColumnCount(1);
  list->setHeaderHidden(record.style & LVS_NOCOLUMNHEADER);
  list->header()->setSectionsClickable(!(record.style & LVS_NOSORTHEADER));
  list->header()->setStretchLastSection(false);  // a column is as wide as it was made
  list->setSelectionMode((record.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
  SetControlFocusPolicy(list, record.style);
  // One click can raise both signals. The second pass reports just what has changed since the
  // first, thanks to the state kept in kStateRole.
  QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [list] { list->TellChanges(); });
  QObject::connect(list, &QTreeWidget::currentItemChanged, list, [list] { list->TellChanges(); });
  QObject::connect(list, &QTreeWidget::itemClicked, list,
                   [list](QTreeWidgetItem* item, int column) { list->TellClick(NM_CLICK, item, column); });
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, list,
                   [list](QTreeWidgetItem* item, int column) { list->TellClick(NM_DBLCLK, item, column); });
  return list;
}

}  // namespace

void RegisterListViewClass() {
  RegisterControlClass(WC_LISTVIEW, ListProc, MakeList, [] { return std::make_unique<CListCtrl>(); });
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_LISTVIEW, "", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width) {
  LVCOLUMN c;
  // A negative width leaves LVCF_WIDTH out, so the column's width is not set.
  c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0);
  c.fmt = format;
  c.cx = width;
  // The record's pointer is writable because it also serves for reading text back; inserting only
  // reads it.
  c.pszText = const_cast<char*>(heading);
  return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)));
}
BOOL CListCtrl::DeleteColumn(int column) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(column)));
}
int CListCtrl::GetColumnWidth(int column) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}
BOOL CListCtrl::SetColumnWidth(int column, int width) {
  // Packed into the low word, from which the handler restores the sign.
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                                         MAKELPARAM(static_cast<WORD>(width), 0)));
}
int CListCtrl::InsertItem(int index, const char* text, int image) {
  LVITEM item;
  // The image index is always sent; one outside the image list, such as -1, shows no icon.
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<char*>(text);
  item.iImage = image;
  return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}
BOOL CListCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(index)));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEALLITEMS)); }
int CListCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT)); }
BOOL CListCtrl::SetItemText(int index, int column, const char* text) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = index;
  // Column 0 is the row's own text, higher numbers its further columns.
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text);
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
}
CString CListCtrl::GetItemText(int index, int column) const {
  // Holds up to 4095 bytes of text plus the terminator; longer text is cut. For a row that does
  // not exist the buffer stays zeroed and the result is empty.
  std::string buffer(4096, '\0');
  LVITEM item;
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  ::SendMessage(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return CString(buffer.c_str());
}
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEM item;
  // With LVIF_PARAM alone, Store leaves the row's text, image and state untouched.
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = static_cast<LPARAM>(data);
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
}
DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  ::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  return static_cast<DWORD_PTR>(item.lParam);
}
// Only bits in mask change, so clearing the selection takes state 0 with mask LVIS_SELECTED. Index
// -1 reaches all rows.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
}
int CListCtrl::GetNextItem(int after, UINT flags) const {
  // Pass -1 to begin at the first row, then each result to go on; -1 comes back when no further
  // row matches.
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(after), MAKELPARAM(static_cast<WORD>(flags), 0)));
}
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOK));
}
HIMAGELIST CListCtrl::SetImageList(HIMAGELIST list, int which) {
  return reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list)));
}
DWORD CListCtrl::SetExtendedStyle(DWORD styles) {
  // The zero wp makes the handler replace the whole set of styles, not merge into it; the previous
  // set is returned.
  return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(styles)));
}
