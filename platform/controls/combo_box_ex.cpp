/*
 * Builds a combo box whose items carry images, an indent and a caller's value on a non-editable
 * QComboBox. The extras live in Qt item roles: Store writes them, GetItem reads them,
 * IndentDelegate indents the list by them and ShowImage turns an image number into the icon Qt
 * paints. ComboExProc handles list and CBEM_ messages with the widget's signals blocked, so those
 * paths refresh icons and window text themselves. Notifications go to the box's own window
 * procedure first and from there to the parent.
 */
#include "platform/controls/combo_box_ex.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <cstring>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/combo_items.h"
#include "platform/controls/internal/control_support.h"
#include "platform/controls/internal/image_list_images.h"

namespace {

// The extra roles start one above Qt::UserRole, because Qt::UserRole itself holds the item's
// lParam.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kOverlayRole = Qt::UserRole + 3;
constexpr int kIndentRole = Qt::UserRole + 4;
constexpr int kIndentStep = 10;

// Draws the items of the list indented.
class IndentDelegate : public QStyledItemDelegate {
 public:
  // Only the open list is drawn through the delegate; QComboBox paints the closed box itself, so
  // the selected item shows there without its indent.
  IndentDelegate(bool right, QObject* parent) : QStyledItemDelegate(parent), right_(right) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // An item without the role reads as 0 and is not indented; an indent of 2 moves it by 20
    // pixels.
    int indent = index.data(kIndentRole).toInt() * kIndentStep;
    // The indent is taken from the side where the text starts. With an indent of 20, a row 100
    // wide is drawn from 20 to 100, or from 0 to 80 when right-aligned.
    if (right_)
      option->rect.adjust(0, 0, -indent, 0);
    else
      option->rect.adjust(indent, 0, 0, 0);
    if (right_) option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  }

 private:
  bool right_;
};

class ComboExWidget : public QComboBox {
 public:
  ComboExWidget(HWND window, QWidget* parent) : QComboBox(parent), window_(window) {}
  int droppedWidth = 0;
  // Borrowed from the caller: the box neither makes nor destroys it, so the list must stay alive
  // while it is set here.
  HIMAGELIST images = nullptr;

  // The box itself is told first (through its window procedure), as by its inner combo box.
  void TellSelf(WORD code) {
    DeliveryScope scope;
    // Packs the control's id in the low word and the code in the high word. The box's own handle
    // as the last argument is what ComboExProc recognises its own notifications by.
    SendMessage(window_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window_)), code),
                reinterpret_cast<LPARAM>(window_));
  }
  void showPopup() override {
    TellSelf(CBN_DROPDOWN);
    // Looked at after CBN_DROPDOWN has been handled, so a width set during that notification
    // already applies.
    if (droppedWidth > width()) view()->setMinimumWidth(droppedWidth);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    TellSelf(CBN_CLOSEUP);
  }
  // The list shows an item's image, the closed box the selected item's selected image.
  void ShowImage(int row) {
    // The icon depends on whether the row is selected, so a change of selection makes the icons of
    // both the old and the new row out of date.
    int image = itemData(row, row == currentIndex() ? kSelectedImageRole : kImageRole).toInt();
    QPixmap shown = ImageListPixmap(images, image);
    // An empty QVariant takes away an earlier icon when the item has no picture to show.
    setItemData(row, shown.isNull() ? QVariant() : QVariant(QIcon(shown)), Qt::DecorationRole);
  }
  void ShowImages() {
    int cx = 16, cy = 16;
    // The starting values only give the call something to fill in; when it fails, the box keeps
    // the icon size it had.
    if (ImageList_GetIconSize(images, &cx, &cy)) setIconSize(QSize(cx, cy));
    for (int i = 0; i < count(); ++i) ShowImage(i);
  }

 private:
  HWND window_;
};

ComboExWidget* BoxOf(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? dynamic_cast<ComboExWidget*>(record->widget.data()) : nullptr;
}

// Writes the fields named in the mask and leaves the rest, so an item can get a new text and keep
// its image and indent.
void Store(ComboExWidget* box, int row, const COMBOBOXEXITEM& item) {
  if (item.mask & CBEIF_TEXT) box->setItemText(row, ToQString(item.pszText));
  if (item.mask & CBEIF_IMAGE) box->setItemData(row, item.iImage, kImageRole);
  if (item.mask & CBEIF_SELECTEDIMAGE) box->setItemData(row, item.iSelectedImage, kSelectedImageRole);
  if (item.mask & CBEIF_OVERLAY) box->setItemData(row, item.iOverlay, kOverlayRole);
  if (item.mask & CBEIF_INDENT) box->setItemData(row, item.iIndent, kIndentRole);
  // Kept as an unsigned 64-bit number and cast back in GetItem, so pointers and negative values
  // survive: -1 is stored as 18446744073709551615 and read as -1.
  if (item.mask & CBEIF_LPARAM) box->setItemData(row, static_cast<qulonglong>(item.lParam), Qt::UserRole);
  // Has to come last, as it reads the image numbers stored above.
  box->ShowImage(row);
}

LRESULT InsertItem(ComboExWidget* box, const COMBOBOXEXITEM* item) {
  if (!item) return -1;
  // A negative position or one past the end appends: with three items, -1 and 7 both give row 3.
  int row = item->iItem < 0 || item->iItem > box->count() ? box->count() : static_cast<int>(item->iItem);
  box->insertItem(row, QString());
  // The extras get their starting values before Store, which writes only masked fields. An absent
  // role would read as 0, the first image of a list, where -1 stands for no image.
  box->setItemData(row, -1, kImageRole);
  box->setItemData(row, -1, kSelectedImageRole);
  box->setItemData(row, -1, kOverlayRole);
  box->setItemData(row, 0, kIndentRole);
  Store(box, row, *item);
  return row;
}

LRESULT GetItem(ComboExWidget* box, COMBOBOXEXITEM* item) {
  if (!item) return FALSE;
  // A negative position means the selected item. With nothing selected the row stays -1 and the
  // range check answers FALSE.
  int row = item->iItem < 0 ? box->currentIndex() : static_cast<int>(item->iItem);
  if (row < 0 || row >= box->count()) return FALSE;
  if (item->mask & CBEIF_TEXT) CopyTextToBuffer(box->itemText(row), item->pszText, item->cchTextMax);
  if (item->mask & CBEIF_IMAGE) item->iImage = box->itemData(row, kImageRole).toInt();
  if (item->mask & CBEIF_SELECTEDIMAGE) item->iSelectedImage = box->itemData(row, kSelectedImageRole).toInt();
  if (item->mask & CBEIF_OVERLAY) item->iOverlay = box->itemData(row, kOverlayRole).toInt();
  if (item->mask & CBEIF_INDENT) item->iIndent = box->itemData(row, kIndentRole).toInt();
  if (item->mask & CBEIF_LPARAM) item->lParam = static_cast<LPARAM>(box->itemData(row, Qt::UserRole).toULongLong());
  return TRUE;
}

QWidget* MakeComboEx(WindowRecord& record, QWidget* parent) {
  HWND window = record.handle;
  auto* box = new ComboExWidget(window, parent);
  box->setEditable(false);
  // QComboBox does not take ownership of a delegate, so the box is made its parent and destroys
  // it.
  box->setItemDelegate(new IndentDelegate((record.exStyle & WS_EX_RIGHT) != 0, box));
  SetControlFocusPolicy(box, record.style);
  // Holds the closed box at the height its font and icons call for, whatever height the creation
  // rectangle asks for.
  box->setFixedHeight(box->sizeHint().height());
  // Raised by the user's choice only. The text is kept before the box is told, so handlers of
  // CBN_SELCHANGE read the new one.
  QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [window, box](int) {
    KeepWindowText(window, box->currentText());
    box->TellSelf(CBN_SELCHANGE);
  });
  // Follows selection changes that come without a message; all rows are redone, which puts the old
  // row back to its normal image.
  QObject::connect(box, qOverload<int>(&QComboBox::currentIndexChanged), box, [box](int) { box->ShowImages(); });
  return box;
}

LRESULT ComboExProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  ComboExWidget* box = BoxOf(window);
  if (!box) return ControlDefault(window, message, wp, lp);
  {
    // Covers list and CBEM_ messages only; the block ends before the drop-down messages, so
    // signals raised while the list opens or closes get through.
    QSignalBlocker block(box);
    ComboItems items(box);
    LRESULT result = 0;
    // The false turns sorting off: a CBS_SORT style has no effect on this box.
    if (HandleItemListMessage(items, kComboMessages, false, message, wp, lp, result)) {
      box->ShowImages();
      KeepWindowText(window, box->currentText());
      return result;
    }
    switch (message) {
      case CBEM_INSERTITEM:
        result = InsertItem(box, reinterpret_cast<const COMBOBOXEXITEM*>(lp));
        KeepWindowText(window, box->currentText());
        return result;
      case CBEM_SETITEM: {
        auto* item = reinterpret_cast<const COMBOBOXEXITEM*>(lp);
        // Picks the selected row for a negative position and -1 for a null item, so that one range
        // check refuses both a null item and a missing selection before item is used.
        int row = item && item->iItem < 0 ? box->currentIndex() : item ? static_cast<int>(item->iItem) : -1;
        if (row < 0 || row >= box->count()) return FALSE;
        Store(box, row, *item);
        return TRUE;
      }
      case CBEM_GETITEM:
        return GetItem(box, reinterpret_cast<COMBOBOXEXITEM*>(lp));
      case CBEM_SETIMAGELIST: {
        // The former list goes back to the caller, who may still have to destroy it.
        HIMAGELIST before = box->images;
        box->images = reinterpret_cast<HIMAGELIST>(lp);
        box->ShowImages();
        return reinterpret_cast<LRESULT>(before);
      }
      case CBEM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(box->images);
      default:
        break;
    }
  }
  LRESULT dropped = 0;
  if (HandleDropDownMessage(box, box->droppedWidth, message, wp, dropped)) return dropped;
  switch (message) {
    case WM_COMMAND:
      // The box's own notifications go on to its parent.
      if (reinterpret_cast<HWND>(lp) == window) {
        // Both arguments go on unchanged, so the parent sees the box's own id, code and handle,
        // and the parent's answer becomes the box's.
        if (HWND parent = GetParent(window)) return SendMessage(parent, WM_COMMAND, wp, lp);
        return 0;
      }
      return ControlDefault(window, message, wp, lp);
    case WM_SETFONT: {
      LRESULT r = ControlDefault(window, message, wp, lp);
      // The size hint depends on the font, so the height is worked out again once the default
      // handling has run.
      box->setFixedHeight(box->sizeHint().height());
      return r;
    }
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

}  // namespace

void RegisterComboBoxExClass() {
  RegisterControlClass(WC_COMBOBOXEX, ComboExProc, MakeComboEx, [] { return std::make_unique<CComboBoxEx>(); });
}

BOOL CComboBoxEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_COMBOBOXEX, "", style, rect, parent, id);
}

// Answers the row the item was given, or -1 for a null item.
int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* item) {
  return static_cast<int>(::SendMessage(m_hWnd, CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
}
int CComboBoxEx::DeleteItem(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, CBEM_DELETEITEM, static_cast<WPARAM>(index)));
}
BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* item) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEM* item) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
// Answers the list used before, null the first time; the new list stays the caller's to destroy.
HIMAGELIST CComboBoxEx::SetImageList(HIMAGELIST list) {
  return reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}
HIMAGELIST CComboBoxEx::GetImageList() const {
  return reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, CBEM_GETIMAGELIST));
}
