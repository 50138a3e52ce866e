// Line breaking of a run: the run keeps what fits up to a break opportunity and the rest goes in
// front of the next run, or into a new run the parent places on the next line.
#include <algorithm>
#include <string>
#include <vector>

#include "layout/flow/box_values.h"
#include "layout/flow/word_breaks.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/text_encoding.h"

namespace {

constexpr unsigned char kMeasureBit = 1;
// A rest longer than this is not measured when it is split off: it takes what the run was wide
// less what stayed on the line.
constexpr int kUnmeasuredRest = 500;
// The estimate's start grows by this many bytes while it falls short of the line.
constexpr int kEstimateStep = 10;
// A rest longer than this is cut into short runs at once. Handed on whole, what is left of a
// long text would be copied again for every line it is broken into, and a paragraph would take
// time in the square of its length. The short runs hold about half a line each: a line then
// takes whole runs and breaks the last, whose rest (less than a run) goes in front of the next;
// runs side by side break as one.
constexpr int kCutRest = 2048;
constexpr int kShortestRun = 16;

struct Kept {
  int end = -1;  // byte offset after the break character
  LONG width = 0;
  LONG height = 0;
};

std::string_view View(const StrBuf& text) {
  return std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
}

bool BreaksAfter(const StrBuf& text, int charStart) {
  size_t length = 1;
  return IsBreakableAfter(CodePointAt(View(text), static_cast<size_t>(charStart), &length));
}

SIZE Extent(CDC* dc, const StrBuf& text, int from, int to) {
  return dc->GetTextExtent(View(text).substr(static_cast<size_t>(from),
                                             static_cast<size_t>(to - from)));
}

// Mode 0: from the end (or from an estimate for a run far wider than the line) back to the last
// break opportunity whose part fits. The width of each earlier candidate is the last one's less
// the characters between them, so no prefix is measured twice.
Kept FitBackwards(CDC* dc, const StrBuf& text, LONG free, LONG boxWidth) {
  const int length = text.GetLength();
  int start = text_run::LastCharStart(text);
  if (free > 0 && boxWidth >= 2 * free) {
    long long estimate = static_cast<long long>(length) * free * 12 / (static_cast<long long>(boxWidth) * 10);
    int offset = text_run::FloorToChar(text, static_cast<int>(std::min<long long>(estimate, length)));
    while (Extent(dc, text, 0, offset).cx < free) {
      int grown = text_run::FloorToChar(text, offset + kEstimateStep);
      if (grown <= offset) grown = text_run::CharEnd(text, offset);
      if (grown >= length) {
        offset = text_run::LastCharStart(text);
        break;
      }
      offset = grown;
    }
    start = text_run::PreviousCharStart(text, offset);
  }
  Kept kept;
  int previousEnd = -1;
  LONG width = 0;
  for (int i = start;; i = text_run::PreviousCharStart(text, i)) {
    if (BreaksAfter(text, i)) {
      int end = text_run::CharEnd(text, i);
      SIZE size;
      if (previousEnd < 0) {
        size = Extent(dc, text, 0, end);
        width = size.cx;
      } else {
        size = Extent(dc, text, end, previousEnd);
        width -= size.cx;
      }
      previousEnd = end;
      if (width <= free) {
        kept.end = end;
        kept.width = width;
        kept.height = size.cy;
        return kept;
      }
    }
    if (i == 0) break;
  }
  return kept;
}

// Where a long text is cut: after the first break opportunity at least `bytes` past the
// previous cut, never at its very end.
std::vector<int> ShortRunCuts(const StrBuf& text, int bytes) {
  std::vector<int> cuts;
  const std::string_view chars = View(text);
  int previous = 0;
  for (size_t i = 0; i < chars.size();) {
    size_t length = 1;
    const char32_t c = CodePointAt(chars, i, &length);
    i += length;
    if (static_cast<int>(i) - previous >= bytes && i < chars.size() && IsBreakableAfter(c)) {
      previous = static_cast<int>(i);
      cuts.push_back(previous);
    }
  }
  return cuts;
}

}  // namespace

void Text::CutIntoShortRuns(int bytes) {
  const std::vector<int> cuts = ShortRunCuts(text, bytes);
  // From the end, so that every byte is copied once: each cut takes the tail off this run.
  for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
    const LONG oldLength = text.GetLength();
    Text* run = MakeSibling(text.GetBuffer() + *cut, oldLength - *cut);
    if (!run) break;  // what is not cut stays one longer run
    run->InheritStyle(this, 3);
    parent->InsertChild(run, GetID(), TRUE);
    text.Truncate(*cut);
    CarrySelection(run, oldLength);
    if (GetCurrentElement() == this && caretOffset >= *cut) {
      run->caretOffset = caretOffset - *cut;
      run->MakeCurrent();
      caretOffset = 0;
    }
    run->PrepareFonts();
  }
}

Element* Text::WrapToWidth(LONG& freeWidth, int mode) {
  if (mode == 0 && freeWidth < averageCharWidth) return this;
  if (text.IsEmpty()) return nullptr;
  const RECT oldBox = box;
  CDC* dc = CreateMemoryDC();
  if (!dc) return this;
  Kept kept;
  if (mode == 1) {
    int end = flow::FirstBreakEnd(text);
    if (end > 0 && end < text.GetLength()) {
      SIZE size = Extent(dc, text, 0, end);
      kept = Kept{end, size.cx, size.cy};
    }
  } else {
    kept = FitBackwards(dc, text, freeWidth, flow::Width(box));
  }
  if (kept.end < 0) {
    ReleaseMemoryDC();
    return this;
  }

  const int oldLength = text.GetLength();
  const std::string rest(text.GetBuffer() + kept.end, static_cast<size_t>(oldLength - kept.end));
  text.Truncate(kept.end);
  box.right = kept.width;
  box.bottom = kept.height;
  // The kept part was measured on the way: the box stands for it.
  editRect = box;
  text.ClearChangedBits(kMeasureBit);
  if (rest.empty()) {
    ReleaseMemoryDC();
    return nullptr;
  }

  Element* next = nextSibling;
  if (next && next->tagCode == tag_code::kText) {
    PrependToNextRun(rest.c_str());
    ReleaseMemoryDC();
    return nullptr;
  }
  Text* run = MakeSibling(rest.data(), static_cast<int>(rest.size()));
  if (!run) {
    text.Append(rest.c_str());
    ReleaseMemoryDC();
    return this;
  }
  run->InheritStyle(this, 3);
  run->parent = parent;
  CarrySelection(run, oldLength);
  if (GetCurrentElement() == this && caretOffset >= kept.end && caretOffset > 0) {
    run->caretOffset = caretOffset - kept.end;
    run->MakeCurrent();
    caretOffset = 0;
  }
  if (static_cast<int>(rest.size()) > kCutRest && parent) {
    // Linked here with the runs cut from it: the rest stands in front of the next line, as a
    // rest handed to a following run does.
    parent->InsertChild(run, GetID(), TRUE);
    LONG lineWidth = freeWidth;
    if (Element* block = GetParentBlock()) lineWidth = std::max(lineWidth, flow::Width(block->contentArea));
    run->CutIntoShortRuns(
        std::max<int>(kShortestRun, lineWidth / std::max<LONG>(1, averageCharWidth) / 2));
    run->PrepareFonts();
    ReleaseMemoryDC();
    return nullptr;
  }
  if (mode == 0 && static_cast<int>(rest.size()) > kUnmeasuredRest) {
    run->PrepareFonts();
    run->box = RECT{0, 0, flow::Width(oldBox) - kept.width, oldBox.bottom};
    run->editRect = run->box;
    run->averageCharWidth = averageCharWidth;
    run->ascent = ascent;
    run->lastLineAscent = lastLineAscent;
    run->text.ClearChangedBits(kMeasureBit);
    run->changed &= static_cast<BYTE>(~kMeasureBit);
  } else {
    run->Relayout(nullptr);
  }
  ReleaseMemoryDC();
  return run;
}
