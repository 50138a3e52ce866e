// Splitting and joining runs: the selection and the caret go with the characters they stand on.
#include <algorithm>
#include <cstring>

#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tag_codes.h"

namespace {

constexpr unsigned char kMeasureBit = 1;  // of the text's mark and of the changed byte

bool IsTextRun(const Element* e) { return e && e->tagCode == tag_code::kText; }

}  // namespace

BOOL Text::PrependToNextRun(const char* chars) {
  if (!chars || !*chars) return TRUE;
  if (!IsTextRun(nextSibling)) return FALSE;
  auto* next = static_cast<Text*>(nextSibling);
  const LONG inserted = static_cast<LONG>(std::strlen(chars));
  const LONG length = text.GetLength();
  next->text.Insert(0, chars);
  next->repaintMark = TRUE;
  if (next->selected) {
    next->selectionStart += inserted;
    next->selectionEnd += inserted;
  }
  if (selected && selectionEnd > length) {
    // The selected characters that went along stay selected there; the range is kept whole and
    // in order.
    LONG first = std::max<LONG>(0, selectionStart - length);
    LONG end = selectionEnd - length;
    if (next->selected) {
      next->selectionStart = std::min(first, next->selectionStart);
      next->selectionEnd = std::max(end, next->selectionEnd);
    } else if (end > first) {
      next->selected = TRUE;
      next->selectionStart = first;
      next->selectionEnd = end;
    }
    if (selectionStart >= length) selected = FALSE;
    else selectionEnd = length;
  }
  next->LayoutWithDocumentDC();
  Element* current = GetCurrentElement();
  if (current == this && caretOffset > length) {
    next->caretOffset = caretOffset - length;
    next->MakeCurrent();
    caretOffset = 0;
  } else if (current == next) {
    next->caretOffset += inserted;
  }
  return TRUE;
}

void Text::CarrySelection(Text* newRun, LONG oldLength) {
  if (!selected || !newRun) return;
  const LONG length = text.GetLength();
  const LONG end = selectionEnd;
  if (end <= length || end > oldLength) return;
  newRun->selected = TRUE;
  newRun->selectionStart = std::max<LONG>(0, selectionStart - length);
  newRun->selectionEnd = end - length;
  if (selectionStart < length) selectionEnd = length;
  else selected = FALSE;
}

Element* Text::SplitRange(LONG first, LONG end) {
  const LONG length = text.GetLength();
  if (length == 0) return nullptr;
  first = text_run::FloorToChar(text, std::max<LONG>(first, 0));
  end = std::min<LONG>(end, length);
  if (end <= first) return nullptr;
  const LONG rangeEnd = text_run::CharEnd(text, end - 1);
  if (first == 0 && rangeEnd >= length) return this;
  if (!parent) return nullptr;

  const bool current = GetCurrentElement() == this;
  const LONG caret = caretOffset;
  auto piece = [&](LONG from, LONG to, Element* after) -> Text* {
    Text* run = MakeSibling(text.GetBuffer() + from, static_cast<int>(to - from));
    if (!run) return nullptr;
    run->style = style;
    if (linkKind && run->text.GetLength() > 0) run->linkKind = linkKind;
    parent->InsertChild(run, after->GetID(), TRUE);
    return run;
  };
  Text* range = this;
  Text* tail = nullptr;
  if (first == 0) {
    tail = piece(rangeEnd, length, this);
    text.Truncate(rangeEnd);
  } else {
    range = piece(first, rangeEnd, this);
    if (!range) return nullptr;
    if (rangeEnd < length) tail = piece(rangeEnd, length, range);
    text.Truncate(first);
  }
  // The caret stays before the same character: an offset counts the characters before it in
  // its piece.
  Text* holder = this;
  LONG offset = caret;
  if (first == 0) {
    if (caret >= rangeEnd && tail) {
      holder = tail;
      offset = caret - rangeEnd;
    }
  } else if (caret > first && caret <= rangeEnd) {
    holder = range;
    offset = caret - first;
  } else if (caret > rangeEnd) {
    holder = tail ? tail : range;
    offset = tail ? caret - rangeEnd : rangeEnd - first;
  }
  if (holder != this) {
    caretOffset = 0;
    holder->caretOffset = offset;
    if (current) holder->MakeCurrent();
  }
  for (Text* run : {this, range, tail}) {
    if (!run) continue;
    run->selected = run == range;
    run->previouslySelected = FALSE;
  }
  range->selectionStart = 0;
  range->selectionEnd = range->text.GetLength();
  if (range != this) selectionStart = selectionEnd = 0;
  return range;
}

BOOL Text::MergeWith(Element* other) {
  if (!IsTextRun(other)) return FALSE;
  auto* run = static_cast<Text*>(other);
  const LONG oldLength = text.GetLength();
  // Two measured runs joined are as wide as both: the join needs no new measure (the pieces of a
  // split line come together before every layout, which breaks them again).
  const bool measured = !(text.GetChangedMark() & kMeasureBit) && !(changed & kMeasureBit) &&
                        !(run->text.GetChangedMark() & kMeasureBit) &&
                        !(run->changed & kMeasureBit) && run->style.pixelFontSize == style.pixelFontSize;
  text.Append(run->text);
  if (measured) {
    editRect.right += run->editRect.right - run->editRect.left;
    editRect.bottom = std::max(editRect.bottom, run->editRect.bottom);
    text.ClearChangedBits(kMeasureBit);
  }
  if (run->selected && run->selectionEnd > run->selectionStart) {
    if (!selected) {
      selected = TRUE;
      selectionStart = oldLength + run->selectionStart;
    }
    selectionEnd = oldLength + run->selectionEnd;
  }
  if (GetCurrentElement() == run) {
    MakeCurrent();
    caretOffset = oldLength + run->caretOffset;
  }
  return TRUE;
}

Element* Text::BreakElement(DWORD, BOOL) {
  if (!parent) return nullptr;
  const LONG at = text_run::FloorToChar(
      text, std::min<LONG>(std::max<LONG>(caretOffset, 0), text.GetLength()));
  Text* run = MakeSibling(text.GetBuffer() + at, text.GetLength() - at);
  if (!run) return nullptr;
  run->InheritStyle(this, 3);
  run->style = style;
  run->caretOffset = 0;
  parent->InsertChild(run, GetID(), TRUE);
  text.Truncate(at);
  if (GetCurrentElement() == this) run->MakeCurrent();
  StyleChanged(1);
  return run;
}
