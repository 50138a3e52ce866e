#pragma once
// Private to the platform layer's sources: the list of strings that combo boxes and list boxes
// share, and the messages both answer on it.
#include <QString>
#include <QtGlobal>

#include "platform/user/messages.h"

class ItemList {
 public:
  virtual ~ItemList() = default;
  virtual int Count() const = 0;
  virtual QString Text(int index) const = 0;
  virtual void Insert(int index, const QString& text) = 0;
  virtual void Remove(int index) = 0;
  virtual void Clear() = 0;
  virtual qulonglong Data(int index) const = 0;
  virtual void SetData(int index, qulonglong data) = 0;
  virtual int Current() const = 0;
  virtual void SetCurrent(int index) = 0;  // -1: none
};

// The message numbers of one kind of list.
struct ItemListMessages {
  UINT add, insert, remove, reset, count, getCurrent, setCurrent, getText, getTextLength, find,
      findExact, select, getData, setData;
};

// Answers a list message; false when the message is none of them. Strings are UTF-8; a sorted
// list places an added string by case-insensitive order; the finds compare without case, from
// the item after wp (-1: from the start), and wrap around.
bool HandleItemListMessage(ItemList& list, const ItemListMessages& messages, bool sorted,
                           UINT message, WPARAM wp, LPARAM lp, LRESULT& result);
