// Splitting and joining runs: the selection and the caret go with the characters they stand on.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tag_codes.h"

namespace {

constexpr unsigned char kMeasureBit = 1;  // of the text's mark and of the changed byte

// The tag guards the casts to Text* below, and null counts as no run.
bool IsTextRun(const Element* e) { return e && e->tagCode == tag_code::kText; }

}  // namespace

BOOL Text::PrependToNextRun(const char* chars) {
  if (!chars || !*chars) return TRUE;
  return PrependMeasured(chars, std::nullopt);
}

// When the characters come from this run, they must be cut off first: length is then the cut, and
// selection or caret offsets beyond it belong to the moved characters. Without a text run next, it
// returns FALSE before changing anything.
BOOL Text::PrependMeasured(std::string_view chars, std::optional<TextAdvances> measures) {
  if (chars.empty()) return TRUE;
  if (!IsTextRun(nextSibling)) return FALSE;
  auto* next = static_cast<Text*>(nextSibling);
  const LONG inserted = static_cast<LONG>(chars.size());
  const LONG length = text.GetLength();
  // The measures join the next run's when both stand for their text in one font.
  if (measures && (next->NeedsMeasure() || next->fontRequest != fontRequest)) measures.reset();
  next->text.Insert(0, std::string(chars).c_str());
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
    // With 8 characters cut to 5 and [3, 8) selected, first is 0 and end is 3. A next run selected
    // at [2, 4) was shifted to [5, 7) above and becomes [0, 7); this run keeps [3, 5).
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
  if (measures) {
    LazyDC dc(*next);
    const std::string_view joined(next->text.GetBuffer(), static_cast<size_t>(next->text.GetLength()));
    // The moved characters come first, so the next run's measures are appended to theirs. A
    // context is needed only when the last moved piece is open and may go on in the next run's
    // text.
    if (measures->Append(next->advances, measures->LastPieceOpen() ? dc.Get() : nullptr, joined)) {
      next->advances = std::move(*measures);
      next->SetMeasured(next->measuredHeight);
    }
  }
  next->LayoutWithDocumentDC();
  Element* current = GetCurrentElement();
  // A caret exactly at the cut stays at the end of this run; with length 5, a caret at 7 goes to
  // offset 2 of the next run.
  if (current == this && caretOffset > length) {
    next->caretOffset = caretOffset - length;
    next->MakeCurrent();
    caretOffset = 0;
  } else if (current == next) {
    next->caretOffset += inserted;
  }
  return TRUE;
}

// The rest and its measures are taken while the text is still whole, because both are read from
// it; SetMeasured follows the edits, so that it stands for the shortened text.
void Text::PrependRestToNextRun(int from) {
  const LONG oldLength = text.GetLength();
  const std::string rest(text.GetBuffer() + from, static_cast<size_t>(oldLength - from));
  std::optional<TextAdvances> measures = CutMeasures(from);
  text.Truncate(from);
  text.FreeExtra();
  if (measures) SetMeasured(measuredHeight);
  PrependMeasured(rest, std::move(measures));
}

// Leaves the measures up to the cut in this run and returns those after it. An unmeasured run
// gives nullopt, and the callers then skip SetMeasured.
std::optional<TextAdvances> Text::CutMeasures(int at) {
  if (NeedsMeasure()) return std::nullopt;
  LazyDC dc(*this);
  return advances.SplitAt(static_cast<size_t>(at), advances.IsPieceEnd(static_cast<size_t>(at)) ? nullptr : dc.Get(),
                          std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetLength())));
}

// The new run gets its parent pointer but is not linked among the children, and selection and
// caret are not moved: that is left to the caller. When no run can be made, this one is unchanged.
Text* Text::SplitOffRest(int at) {
  const LONG length = text.GetLength();
  Text* run = MakeSibling(text.GetBuffer() + at, length - at);
  if (!run) return nullptr;
  run->parent = parent;
  run->InheritStyle(this, 3);
  run->CopyStyleFrom(*this);
  run->fontRequest = fontRequest;
  run->averageCharWidth = averageCharWidth;
  run->lastLineAscent = lastLineAscent;
  run->PrepareFonts();
  const LONG height = measuredHeight;
  std::optional<TextAdvances> measures = CutMeasures(at);
  text.Truncate(at);
  // The head of a broken paragraph stays as it is until the next edit: it keeps no room for the
  // text that went.
  text.FreeExtra();
  if (!measures) return run;
  SetMeasured(height);
  // Measures hold for one font only, so the new run takes them just when its request, after
  // PrepareFonts, still equals this run's.
  if (run->fontRequest == fontRequest) {
    run->advances = std::move(*measures);
    run->SetMeasured(height);
    run->box = run->MeasuredBox();
  }
  return run;
}

// Called after SplitOffRest, with the length from before the cut. When 10 characters with [4, 9)
// selected are cut to 6, the new run gets [0, 3) and this one keeps [4, 6).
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

// Returns the run that holds the range widened to whole characters: this run when the range begins
// at 0, otherwise a new sibling after it. An empty range gives null.
Element* Text::SplitRange(LONG first, LONG end) {
  const LONG length = text.GetLength();
  if (length == 0) return nullptr;
  first = text_run::FloorToChar(text, std::max<LONG>(first, 0));
  end = std::min<LONG>(end, length);
  if (end <= first) return nullptr;
  // Going by the last byte rounds the end up: with a two-byte character at 4, an end of 5 becomes
  // 6.
  const LONG rangeEnd = text_run::CharEnd(text, end - 1);
  if (first == 0 && rangeEnd >= length) return this;
  if (!parent) return nullptr;

  const bool current = GetCurrentElement() == this;
  const LONG caret = caretOffset;
  // Copies out of this run's text, so the pieces are made before Truncate cuts it.
  auto piece = [&](LONG from, LONG to, Element* after) -> Text* {
    Text* run = MakeSibling(text.GetBuffer() + from, static_cast<int>(to - from));
    if (!run) return nullptr;
    run->CopyStyleFrom(*this);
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
  // With first 2, rangeEnd 4 and length 6, a caret at 2 stays in this run, 3 becomes offset 1 of
  // the range and 5 becomes offset 1 of the tail.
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
  // Two measured runs of one font joined: their measures join too, only a word they share
  // measured again (the pieces of a split line come together before every layout, which breaks
  // them again).
  const bool measured = !NeedsMeasure() && !run->NeedsMeasure() && run->fontRequest == fontRequest;
  text.Append(run->text);
  if (measured) {
    LazyDC dc(*this);
    const std::string_view joined(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
    if (advances.Append(run->advances, advances.LastPieceOpen() ? dc.Get() : nullptr, joined))
      SetMeasured(std::max(measuredHeight, run->measuredHeight));
  }
  // A run holds one range, so two selections become one with the gap filled: 4 characters with [1,
  // 3) joined by a run with [2, 5) give [1, 9).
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

// Cuts at the caret, first brought into [0, length] and back to a character's start. The new run
// is linked here, as SplitOffRest does not do it.
Element* Text::BreakElement(DWORD, BOOL) {
  if (!parent) return nullptr;
  const LONG at = text_run::FloorToChar(
      text, std::min<LONG>(std::max<LONG>(caretOffset, 0), text.GetLength()));
  Text* run = SplitOffRest(at);
  if (!run) return nullptr;
  run->caretOffset = 0;
  parent->InsertChild(run, GetID(), TRUE);
  if (GetCurrentElement() == this) run->MakeCurrent();
  StyleChanged(1);
  return run;
}
