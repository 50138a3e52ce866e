#pragma once
// Private to the platform layer's sources: the items of a Qt combo box as the list the combo
// messages work on, and those messages.
#include <QAbstractItemView>
#include <QComboBox>

#include "platform/controls/control_styles.h"
#include "platform/controls/internal/item_list.h"

class ComboItems : public ItemList {
 public:
  explicit ComboItems(QComboBox* box) : box_(box) {}
  int Count() const override { return box_->count(); }
  QString Text(int i) const override { return box_->itemText(i); }
  void Insert(int i, const QString& t) override { box_->insertItem(i, t); }
  void Remove(int i) override { box_->removeItem(i); }
  void Clear() override { box_->clear(); }
  qulonglong Data(int i) const override { return box_->itemData(i).toULongLong(); }
  void SetData(int i, qulonglong d) override { box_->setItemData(i, d); }
  int Current() const override { return box_->currentIndex(); }
  void SetCurrent(int i) override { box_->setCurrentIndex(i); }

 private:
  QComboBox* box_;
};

inline const ItemListMessages kComboMessages{
    CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING,    CB_RESETCONTENT, CB_GETCOUNT,
    CB_GETCURSEL,    CB_SETCURSEL,    CB_GETLBTEXT,       CB_GETLBTEXTLEN, CB_FINDSTRING,
    CB_FINDSTRINGEXACT, CB_SELECTSTRING, CB_GETITEMDATA, CB_SETITEMDATA};

// The drop-down messages both combo boxes answer: the list's width (never narrower than the
// box), showing and hiding it. False when the message is none of them.
inline bool HandleDropDownMessage(QComboBox* box, int& droppedWidth, UINT message, WPARAM wp, LRESULT& result) {
  switch (message) {
    case CB_SETDROPPEDWIDTH:
      droppedWidth = static_cast<int>(wp);
      result = droppedWidth;
      return true;
    case CB_GETDROPPEDWIDTH:
      result = droppedWidth > box->width() ? droppedWidth : box->width();
      return true;
    case CB_SHOWDROPDOWN:
      if (wp)
        box->showPopup();
      else
        box->hidePopup();
      result = TRUE;
      return true;
    case CB_GETDROPPEDSTATE:
      result = box->view()->isVisible();
      return true;
    default:
      return false;
  }
}
