// Line breaking of a run: the run keeps what fits up to a break opportunity and the rest goes in
// front of the next run, or into a new run the parent places on the next line. What fits is read
// from the run's measures, and the measures of the rest go with it: a break measures nothing.
#include <algorithm>
#include <vector>

#include "layout/flow/box_values.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"

namespace {

// A rest longer than this is cut into short runs at once. Handed on whole, what is left of a
// long text would be copied again for every line it is broken into, and a paragraph would take
// time in the square of its length. The short runs are about half a line wide each: a line then
// takes whole runs and breaks the last, whose rest (less than a run) goes in front of the next;
// runs side by side break as one.
constexpr int kCutRest = 2048;

}  // namespace

void Text::CutIntoShortRuns(LONG width) {
  {
    LazyDC dc(*this);
    if (NeedsMeasure() && dc.Get()) Measure(*dc.Get());
  }
  // After the first piece end at least `width` past the previous cut, never at the text's end.
  std::vector<int> cuts;
  std::int64_t previous = 0;
  const std::int64_t step = std::int64_t{std::max<LONG>(width, 1)} * kAdvanceUnits;
  for (size_t i = 0; i + 1 < advances.PieceCount(); ++i) {
    if (advances.SumTo(i) - previous < step) continue;
    previous = advances.SumTo(i);
    cuts.push_back(advances.PieceEnd(i));
  }
  // From the end, so that every byte is copied once: each cut takes the tail off this run.
  for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
    const LONG oldLength = text.GetLength();
    Text* run = SplitOffRest(*cut);
    if (!run) break;  // what is not cut stays one longer run
    parent->InsertChild(run, GetID(), TRUE);
    CarrySelection(run, oldLength);
    if (GetCurrentElement() == this && caretOffset >= *cut) {
      run->caretOffset = caretOffset - *cut;
      run->MakeCurrent();
      caretOffset = 0;
    }
  }
  // Placed where it stands by the piece that takes it, the run is as wide as what it kept.
  box = MeasuredBox();
}

Element* Text::WrapToWidth(LONG& freeWidth, int mode) {
  if (mode == 0 && freeWidth < averageCharWidth) return this;
  if (text.IsEmpty()) return nullptr;
  {
    LazyDC dc(*this);
    if (NeedsMeasure()) {
      if (!dc.Get()) return this;
      Measure(*dc.Get());
    }
  }
  int keptEnd = -1;
  LONG keptWidth = 0;
  if (mode == 1) {
    // Forced: the first break opportunity, unless it is the last character.
    if (advances.PieceCount() > 1) {
      keptEnd = advances.PieceEnd(0);
      keptWidth = AdvanceToPixels(advances.SumTo(0));
    }
  } else {
    keptEnd = advances.LastFittingBreak(freeWidth, &keptWidth);
  }
  if (keptEnd < 0) return this;
  const int oldLength = text.GetLength();
  if (keptEnd == oldLength) {
    box.right = keptWidth;
    return nullptr;
  }

  Element* next = nextSibling;
  if (next && next->tagCode == tag_code::kText) {
    PrependRestToNextRun(keptEnd);
    box = MeasuredBox();
    return nullptr;
  }
  Text* run = SplitOffRest(keptEnd);
  if (!run) return this;
  box = MeasuredBox();
  CarrySelection(run, oldLength);
  if (GetCurrentElement() == this && caretOffset >= keptEnd && caretOffset > 0) {
    run->caretOffset = caretOffset - keptEnd;
    run->MakeCurrent();
    caretOffset = 0;
  }
  if (run->text.GetLength() > kCutRest && parent) {
    // Linked here with the runs cut from it: the rest stands in front of the next line, as a
    // rest handed to a following run does.
    parent->InsertChild(run, GetID(), TRUE);
    LONG lineWidth = freeWidth;
    if (Element* block = GetParentBlock()) lineWidth = std::max(lineWidth, flow::Width(block->contentArea));
    run->CutIntoShortRuns(lineWidth / 2);
    return nullptr;
  }
  return run;
}
