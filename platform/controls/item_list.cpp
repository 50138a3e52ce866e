/*
 * Answers the add, find, select and data messages of combo boxes and list boxes against the
 * abstract ItemList, so one set of rules serves both. HandleItemListMessage compares the message
 * with the numbers in the caller's table and, for a match, puts the answer in result and returns
 * true, even when that answer is an error. Indexes are checked here before they reach the list,
 * whose methods take them as given.
 */
#include "platform/controls/internal/item_list.h"

#include <cstring>

#include "platform/controls/internal/control_support.h"

namespace {

constexpr LRESULT kError = -1;

bool Valid(const ItemList& list, WPARAM index) {
  return static_cast<std::intptr_t>(index) >= 0 && static_cast<int>(index) < list.Count();
}

// After the items that sort before or equal to the text (a sorted list stays sorted).
int SortedPlace(const ItemList& list, const QString& text) {
  // Adding "apple" to "Apple", "pear": middle 1 gives high 1, then middle 0 compares equal and
  // gives low 1, so it goes in at 1, after its equal.
  int low = 0, high = list.Count();
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (text.compare(list.Text(middle), Qt::CaseInsensitive) < 0)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

// The first item from after start (wrapping) that equals the text, or begins with it.
int Find(const ItemList& list, WPARAM start, const QString& text, bool exact) {
  int n = list.Count();
  int from = static_cast<std::intptr_t>(start) < 0 || static_cast<int>(start) >= n
                 ? 0
                 : static_cast<int>(start) + 1;
  // With three items and start 1, from is 2 and the order is 2, 0, 1: the start item itself comes
  // last. An empty list skips the loop, so the modulus is never taken by zero.
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    QString item = list.Text(i);
    bool match = exact ? item.compare(text, Qt::CaseInsensitive) == 0
                       : item.startsWith(text, Qt::CaseInsensitive);
    if (match) return i;
  }
  return -1;
}

}  // namespace

bool HandleItemListMessage(ItemList& list, const ItemListMessages& m, bool sorted, UINT message,
                           WPARAM wp, LPARAM lp, LRESULT& result) {
  // Converted only on demand, because lp is a string pointer in some messages and a number or a
  // buffer in others.
  auto text = [lp] { return ToQString(reinterpret_cast<const char*>(lp)); };
  if (message == m.add) {
    QString t = text();
    int at = sorted ? SortedPlace(list, t) : list.Count();
    list.Insert(at, t);
    result = at;
  } else if (message == m.insert) {
    // A negative index appends. The sorted flag is not consulted here: the caller picks the place.
    int at = static_cast<std::intptr_t>(wp) < 0 ? list.Count() : static_cast<int>(wp);
    if (at > list.Count()) {
      result = kError;
      return true;
    }
    list.Insert(at, text());
    result = at;
  } else if (message == m.remove) {
    if (!Valid(list, wp)) {
      result = kError;
      return true;
    }
    list.Remove(static_cast<int>(wp));
    result = list.Count();
  } else if (message == m.reset) {
    list.Clear();
    result = 0;
  } else if (message == m.count) {
    result = list.Count();
  } else if (message == m.getCurrent) {
    result = list.Current() < 0 ? kError : list.Current();
  } else if (message == m.setCurrent) {
    bool valid = Valid(list, wp);
    // An index outside the list, -1 included, clears the selection and still answers kError.
    list.SetCurrent(valid ? static_cast<int>(wp) : -1);
    result = valid ? static_cast<LRESULT>(wp) : kError;
  } else if (message == m.getTextLength) {
    // Counts UTF-8 bytes, not characters: "é" gives 2.
    result = Valid(list, wp) ? static_cast<LRESULT>(FromQString(list.Text(static_cast<int>(wp))).size())
                             : kError;
  } else if (message == m.getText) {
    // The caller's buffer holds GetTextLength + 1 bytes, as with the system's lists.
    if (!Valid(list, wp) || !lp) {
      result = kError;
      return true;
    }
    std::string item = FromQString(list.Text(static_cast<int>(wp)));
    std::memcpy(reinterpret_cast<char*>(lp), item.c_str(), item.size() + 1);
    result = static_cast<LRESULT>(item.size());
  } else if (message == m.find || message == m.findExact) {
    int found = Find(list, wp, text(), message == m.findExact);
    result = found < 0 ? kError : found;
  } else if (message == m.select) {
    int found = Find(list, wp, text(), false);
    if (found >= 0) list.SetCurrent(found);
    result = found < 0 ? kError : found;
  } else if (message == m.getData) {
    result = Valid(list, wp) ? static_cast<LRESULT>(list.Data(static_cast<int>(wp))) : kError;
  } else if (message == m.setData) {
    if (!Valid(list, wp)) {
      result = kError;
      return true;
    }
    list.SetData(static_cast<int>(wp), static_cast<qulonglong>(lp));
    result = 0;
  } else {
    return false;
  }
  return true;
}
