// Blocks (and kinds that are neither inline nor block) lay their children out as line boxes,
// one after the other: each line is measured, then its children are placed, fitted and split,
// with the gaps between blocks, the floats and the line's base line.
#include <algorithm>
#include <vector>

#include "layout/flow/adjacent_block.h"
#include "layout/flow/bidi.h"
#include "layout/flow/box_values.h"
#include "layout/flow/float_list.h"
#include "layout/flow/floats.h"
#include "layout/flow/layout_guard.h"
#include "layout/flow/layout_steps.h"
#include "layout/flow/line_index.h"
#include "layout/paint/paint_extents.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/dc.h"

namespace flow {
namespace {

// Room above the first block child when it shows a tag marker, and below the last one.
constexpr LONG kMarkerRoom = 20;
// A floated child on an empty line stands this far from the line's edges.
constexpr LONG kFloatInset = 2;
constexpr LONG kRightFloatInset = 4;
constexpr LONG kOverlappedFloatX = 6;
// Below this bottom margin a block under a labelled block makes room for its end marker.
constexpr LONG kMarkerMargin = 12;

bool IsOwnLine(const Element* c) { return c->ownLine || IsCustomBlock(c); }

bool HasTopMarginSet(const Element* c) { return c->Style().margins[kSideTop].set != 0; }

// The element's first content: nothing but empty text runs before it.
bool IsFirstContent(const Element* c) {
  for (const Element* s = c->prevSibling; s; s = s->prevSibling) {
    if (!s->IsEmptyTextRun()) return false;
  }
  return true;
}

bool IsGapKind(const Element* c) {
  using namespace tag_code;
  switch (c->tagCode) {
    case kText: case kDiv: case kBlockquote: case kP: case kAddress: case kUl: case kOl:
    case kTable:
      return true;
    default:
      return c->isInline || c->isHeading;
  }
}

bool InsideFloatingDiv(const Element& e) {
  for (const Element* a = e.parent; a; a = a->parent) {
    if (a->tagCode == tag_code::kDiv && a->IsFloat()) return true;
  }
  return false;
}

// The nearest ancestor that is not a div without an alignment of its own is centred.
bool CentredByAncestor(const Element& e) {
  const Element* a = e.parent;
  while (a && a->tagCode == tag_code::kDiv && !HasHorizontalAlignment(a)) a = a->parent;
  return a && (a->Style().alignment & kAlignHorizontal) == kAlignCenter;
}

class LineBuilder {
 public:
  LineBuilder(Element& e, CDC* dc, BOOL positionOnly, const Frame& frame)
      : e_(e), dc_(dc), positionOnly_(positionOnly), f_(frame), stamp_(NextLayoutStamp()),
        band_(e, positionOnly) {
    if (&e == e.root) rootMargins_ = e.margins;
    available_ = Width(e.contentArea);
  }

  void Run() {
    StartPosition();
    // A p without an alignment of its own is centred, while it is laid out, inside a centred
    // ancestor.
    const std::uint32_t savedAlignment = e_.Style().alignment;
    const int savedImplied = e_.Style().textAlignInherited;
    bool implied = false;
    if (e_.tagCode == tag_code::kP && !HasHorizontalAlignment(&e_) && CentredByAncestor(e_)) {
      e_.ChangeStyle([](StyleBlock& s) {
        s.alignment = (s.alignment & ~kAlignHorizontal) | kAlignCenter;
        s.textAlignInherited = 1;
      });
      implied = true;
    }
    height_ = lineTop_;
    indent_ = e_.textIndent;
    Element* first = e_.firstChild;
    StartIndex(first);
    placedFrom_ = first;
    const LONG savedLastLineAscent = e_.lastLineAscent;
    bool passedChange = false;
    for (Element* start = first; start;) {
      const bool settles = restack_ && passedChange && start->isBlock && !start->IsFloat();
      Touch(start);
      const LONG rawOldY = start->position.y - PaddingOffset().y;
      Element* next = LayOutLine(start);
      if (settles && next && next != start) {
        // From here on the lines only move: the index moves them.
        settledAt_ = next;
        settledBy_ = start->position.y - rawOldY;
        TakeRest();
        e_.lastLineAscent = savedLastLineAscent;  // the last line is one that moved
        break;
      }
      for (Element* c = start; restack_ && c && c != next && !passedChange; c = c->nextSibling)
        passedChange = c == lastChange_;
      indent_ = 0;
      start = next;
    }
    band_.Close();
    Finish();
    CommitIndex();
    if (implied) {
      e_.ChangeStyle([&](StyleBlock& s) {
        s.alignment = savedAlignment;
        s.textAlignInherited = savedImplied;
      });
    }
  }

 private:
  struct Measured {
    LONG height = 0;
    LONG ascent = 0;
    Element* ownLine = nullptr;  // an own-line child counted as the line's only content
  };

  // What Finish adds to every child's position: the paddings (a cell places its content
  // itself).
  POINT PaddingOffset() const {
    return e_.isCell ? POINT{} : POINT{f_.paddings.left, f_.paddings.top};
  }

  // Whether the lines after a settled one only move with it: nothing floats in the document,
  // nothing aligns or reorders the lines as a whole.
  bool LinesOnlyMove() const {
    const Element* r = e_.root ? e_.root : &e_;
    return r->Extra().floatList.empty() && !HasAlignment(&e_) && !e_.Style().rtl && !e_.isTablePart;
  }

  // A restack after a change that came up from some children starts at the change's line when
  // the index holds the state there; any other layout lays every line out and records the index
  // of a block of many children afresh.
  void StartIndex(Element*& first) {
    index_ = e_.drawing ? e_.drawing->lines.get() : nullptr;
    const Element* from = positionOnly_ ? RestackAfter::First() : nullptr;
    const Element* to = positionOnly_ ? RestackAfter::Last() : nullptr;
    LineIndex::Resume resume;
    if (index_ && from && to && from->parent == &e_ && to->parent == &e_ && LinesOnlyMove() &&
        index_->FindResume(from, to, resume)) {
      restack_ = true;
      index_->BeginRestack(resume);
      first = resume.start;
      lastChange_ = resume.lastChange;
      Touch(first);
      lineTop_ = resume.line.top;
      height_ = resume.line.heightBefore;
      widest_ = resume.widestBefore;
      if (available_ > 0 && resume.runBefore > available_) available_ = resume.runBefore;
      if (first != e_.firstChild) indent_ = 0;
      return;
    }
    if (e_.childCount < paint::kIndexedChildren) {
      if (index_) e_.drawing->lines.reset();
      index_ = nullptr;
      return;
    }
    if (!index_) {
      if (!e_.drawing) e_.drawing = std::make_unique<ElementDrawing>();
      e_.drawing->lines = std::make_unique<LineIndex>(e_);
      index_ = e_.drawing->lines.get();
    }
    index_->BeginBuild();
  }

  // The child's chunk settled before the builder reads or writes its place.
  void Touch(Element* c) {
    if (restack_) index_->Touch(c);
  }

  // The lines that only move: what they add to the block's size, moved.
  void TakeRest() {
    const LineIndex::Rest rest = index_->RestFrom(settledAt_);
    widest_ = std::max(widest_, rest.widest);
    if (available_ > 0 && rest.run > available_) available_ = rest.run;
    height_ = std::max(height_, rest.heightAfter + settledBy_);
  }

  void CommitIndex() {
    if (!index_) return;
    if (restack_) {
      index_->CommitRestack(settledAt_, settledBy_);
    } else if (!index_->CommitBuild()) {
      e_.drawing->lines.reset();
    }
  }

  // The children this layout placed: all of them, or those of the lines a restack laid out.
  template <typename Fn>
  void ForEachPlaced(Fn fn) {
    for (Element* c = placedFrom_; c && c != settledAt_; c = c->nextSibling) fn(c);
  }

  void StartPosition() {
    lineTop_ = std::max<LONG>(0, f_.offsets.top);
    Element* first = e_.firstChild;
    if (e_.isBlock && first && first->isBlock && !first->Extra().markerLabel.IsEmpty())
      lineTop_ += kMarkerRoom;
    if (e_.isList && e_.parent) {
      using namespace tag_code;
      LONG p = e_.parent->tagCode;
      if (p != kLi && p != kDd && p != kDt && !e_.parent->isList) {
        Element* prev = e_.prevSibling;
        if (prev && prev->tagCode == kBr) prev = prev->prevSibling;
        if (prev && ((!prev->isBlock && prev->tagCode != kBr) || prev->tagCode == kDiv))
          lineTop_ += e_.margins.bottom;
      }
    }
  }

  void LayOutOnce(Element* c) {
    if (positionOnly_ || c->measuredStamp == stamp_) return;
    c->measuredStamp = stamp_;
    // A piece split off the line before is laid out already: it is placed where it starts.
    if (c == splitPiece_) PlacePiece(*c, dc_);
    else c->CalcLayoutPass(dc_);
  }

  // The pieces a split made, from the innermost out (each the first child of the one before),
  // placed again now that none counts as a piece being made.
  void PlaceSplitPieces(Element* piece) {
    std::vector<Element*> chain;
    for (Element* p = piece; p && p->isInline && p->firstChild; p = p->firstChild)
      chain.push_back(p);
    for (auto p = chain.rbegin(); p != chain.rend(); ++p) PlacePiece(**p, dc_);
    splitPiece_ = piece;
  }

  bool TopMarginCounts(Element* c) {
    if (c->isInline || !(HasTopMarginSet(c) || !IsFirstContent(c))) return false;
    Element* m = adjacent_.Of(c);
    return m && m->isBlock;
  }

  // Where a child waits while it is measured: its own layout may ask where the floats are.
  void PlaceProvisionally(Element* c, LONG runX, LONG lineHeight) {
    LONG x;
    if (FloatsRight(c)) {
      x = std::max<LONG>(0, available_ - c->margins.right - Width(c->box) - rootMargins_.right -
                                f_.borders.right - kRightFloatInset);
    } else {
      x = indent_ + rootMargins_.left + c->margins.left + kFloatInset;
    }
    c->position.x = x + f_.offsets.left;
    c->position.y = lineTop_ + (runX > 0 ? lineHeight : 0) + rootMargins_.top +
                    (TopMarginCounts(c) ? c->margins.top : 0);
  }

  // a. The line's height and base line from the children that start on it. The walk stops at
  // the first child that overflows: what follows is measured when its own line is.
  Measured MeasureLine(Element* start) {
    Measured m;
    LONG runX = 0;
    bool counted = false;
    for (Element* c = start; c; c = c->nextSibling) {
      Touch(c);
      if (!positionOnly_ && c->measuredStamp != stamp_) PlaceProvisionally(c, runX, m.height);
      LayOutOnce(c);
      if (c->IsFloat()) continue;
      bool overflow = available_ > 0 && runX >= available_;
      if (c->tagCode == tag_code::kImg && runX > 0 && available_ > 0 &&
          runX + Width(c->box) > available_)
        overflow = true;
      if (IsOwnLine(c)) {
        if (!counted && !overflow) {
          Count(c, m, runX);
          m.ownLine = c;
        }
        break;
      }
      if (overflow) break;
      Count(c, m, runX);
      counted = true;
      if (c->endsLine) break;
    }
    return m;
  }

  static void Count(Element* c, Measured& m, LONG& runX) {
    LONG height = Height(c->box);
    if (!c->isInline && !c->isBlock) height += c->margins.top + c->margins.bottom;
    m.height = std::max(m.height, height);
    m.ascent = std::max(m.ascent, c->lastLineAscent);
    runX = Sum(runX, Width(c->box));
  }

  // d. The margins between the line's first child and the block before it.
  void MarginsOfFirstChild(Element* c) {
    marginFlag_ = false;
    gap_ = 0;
    if (!c) return;
    Element* m = adjacent_.Of(c);
    if (!c->isInline && (HasTopMarginSet(c) || !IsFirstContent(c))) {
      marginFlag_ = m && (m->isBlock || !c->isList);
    } else {
      marginFlag_ = c->isBlock && (e_.tagCode == tag_code::kDiv || IsCustomBlock(&e_)) && m &&
                    !m->isBlock;
    }
    // Two blocks are separated by the larger of their margins.
    bool gapApplies = IsGapKind(c) && (c->isBlock || (c->prevSibling && c->prevSibling->isBlock));
    if (m && gapApplies && m->margins.bottom > c->margins.top)
      gap_ = m->margins.bottom - c->margins.top;
    Element* prev = c->prevSibling;
    if (e_.isBlock && c->isBlock && c->margins.bottom < kMarkerMargin && prev && prev->isBlock &&
        !prev->Extra().markerLabel.IsEmpty()) {
      LONG endMarker = Height(prev->Extra().markerRects[1]);
      if (endMarker > c->margins.bottom) gap_ += endMarker - c->margins.bottom;
    }
  }

  // e. A float keeps to its edge of the line, out of the way of the floats placed before it.
  void PlaceFloat(Element* c, LONG runX, LONG lineHeight) {
    LONG x;
    if (FloatsRight(c)) {
      x = std::max<LONG>(0, available_ - c->margins.right - Width(c->box) - rootMargins_.right -
                                f_.borders.right - f_.borders.left);
    } else {
      x = c->margins.left + indent_ + rootMargins_.left + f_.offsets.left + leftShift_.x +
          kFloatInset;
    }
    LONG y = lineTop_ + gap_ + (runX > 0 ? lineHeight : 0) + rootMargins_.top +
             (marginFlag_ ? c->margins.top : 0) + f_.offsets.top;
    c->position = POINT{x, y};
    POINT left, right;
    std::vector<Element*> passedRight;
    e_.CalcValidPosition(c, x, y, left, right, &passedRight, FALSE);
    // Only a right float is pushed aside by the right floats before it; a left one keeps to
    // the left edge.
    if (right.x > 0 && FloatsRight(c)) {
      if (c->position.x < right.x) {
        LONG oldX = c->position.x;
        c->position.x = kOverlappedFloatX;
        for (Element* r : passedRight) r->position.x += right.x - oldX + kOverlappedFloatX;
      } else {
        c->position.x -= right.x;
        c->rightFloatOffset = right.x;
      }
    }
    if (left.x > 0) c->position.x += left.x;
    c->lineMark = lineMark_;
  }

  // g. A child that does not fit is split; what did not fit starts the next line. Returns
  // whether the child stays on this line; `rest` receives what starts the next one.
  bool Fit(Element* c, LONG state, bool leftCounted, LONG runX, const POINT& left,
           const POINT& right, Element*& rest) {
    if (available_ <= 0 || c == forced_) return true;
    // A cell's content area has its paddings taken off already: its lines lose only the
    // borders its content stands inside.
    const LONG frame = e_.isCell ? (e_.Style().borderSet ? f_.borders.left + f_.borders.right : 0)
                                 : f_.borders.left + f_.borders.right + f_.paddings.left +
                                       f_.paddings.right;
    LONG free = available_ + (IsCellOrCaption(&e_) && !e_.isCell ? f_.borders.left + f_.borders.right : 0) -
                frame - right.x;
    LONG need = runX + Width(c->box) + (c->isInline ? c->margins.right : 0) +
                (leftCounted ? c->margins.left : 0) + rootMargins_.left + indent_ + left.x;
    if (need <= free) return true;
    const bool holdsSomething = placed_ > 0;
    const bool shifted = left.x != 0 || right.x != 0;
    if (!c->breakable) {
      if (!holdsSomething) return true;
      rest = c;
      return false;
    }
    LONG offer = available_ - runX - rootMargins_.right - indent_ - frame - left.x - right.x -
                 (leftCounted ? c->margins.left : 0);
    if (c->isInline && Width(c->box) <= offer) offer = Width(c->box) - 2;
    if (c->isInline && StartsHere(state)) {
      RECT b = Borders(*c), p = Paddings(*c);
      offer -= p.left + b.left;
    }
    if (offer < 1 && shifted) {
      rest = c;
      return false;
    }
    Element* piece = c->WrapToWidth(offer, 0);
    if (piece == c) {
      if (holdsSomething || shifted) {
        rest = c;
        return false;
      }
      piece = c->WrapToWidth(offer, 1);
    }
    if (piece == c) return true;  // cannot be split: it stands alone on its line
    if (!piece) {
      // The rest went in front of the next run, which starts the next line.
      rest = c->nextSibling;
      endsHere_ = true;
      return true;
    }
    e_.InsertChild(piece, c->GetID(), TRUE);
    // The child and the inline elements split inside it are pieces now.
    if (c->isInline) {
      c->wrapState = WrapStateOf(*c);
      for (Element* d = NextInSubtree(c, c); d; d = NextInSubtree(d, c)) {
        if (d->isInline && d->GetWrapGroup()) d->wrapState = WrapStateOf(*d);
      }
    }
    piece->CalcTagMarkers(dc_);
    if (piece->isInline) PlaceSplitPieces(piece);
    if (c->CanHoldCaret() && c->caretOffset > c->text.GetLength()) {
      piece->caretOffset = c->caretOffset - c->text.GetLength();
      c->caretOffset = 0;
      if (c->GetCurrentElement() == c) piece->MakeCurrent();
    }
    rest = piece;
    endsHere_ = true;
    return true;
  }

  // One line from start; returns the child that starts the next line.
  Element* LayOutLine(Element* start) {
    LineIndex::Line record;
    record.top = lineTop_;
    record.heightBefore = height_;
    const bool resumable = forced_ != start;
    Measured m = MeasureLine(start);
    LONG lineHeight = m.height;
    const LONG lineAscent = m.ascent;
    height_ = std::max(height_, lineTop_ + lineHeight);

    Element* first = start;
    while (first && first->IsFloat()) first = first->nextSibling;
    MarginsOfFirstChild(first);

    lineMark_ = 0;
    leftShift_ = POINT{};
    placed_ = 0;
    endsHere_ = false;
    LONG runX = 0, placedAscent = 0;
    LONG rightBeside = 0;  // the widest push of a right float beside the line's children
    std::vector<Element*> line;
    Element* next = nullptr;
    POINT refusedAt;  // where a child that found no room beside the floats was tried
    bool refused = false;
    Element* c = start;
    for (; c; c = c->nextSibling) {
      Touch(c);
      // Floats never end a line, whatever their kind.
      if (IsOwnLine(c) && c != m.ownLine && !c->IsFloat()) {
        next = c;
        break;
      }
      band_.Placing(c);
      LayOutOnce(c);
      if (!lineMark_) lineMark_ = NextLineMark();
      if (c->IsFloat()) {
        PlaceFloat(c, runX, lineHeight);
        line.push_back(c);
        continue;
      }
      // f. The child's place on the line, and the floats in its way.
      if (runX == 0) AdjChildFloat(e_, &leading_);
      const LONG state = WrapStateOf(*c);
      if (c->isInline) c->wrapState = state;
      const bool leftCounted = c->isBlock || (c->isInline && StartsHere(state));
      LONG y = lineTop_ + rootMargins_.top + lineAscent - c->lastLineAscent +
               (marginFlag_ ? c->margins.top : 0);
      LONG x = rootMargins_.left + indent_ + runX + (leftCounted ? c->margins.left : 0);
      POINT left, right;
      e_.CalcValidPosition(c, x + f_.offsets.left, y + gap_, left, right, nullptr, FALSE);
      if (c->isBlock && (left.x || left.y || right.x || right.y)) {
        // A block is not moved aside by a float: its own lines flow around it. One that clears
        // the float moves below it (the only vertical shift there is), or it would cover it.
        const LONG down = left.y;
        left = right = POINT{};
        left.y = down;
        if (c->centred & kAlignCenter) {
          x = rootMargins_.left +
              (available_ - Width(c->box) - c->margins.left - c->margins.right - indent_ -
               f_.borders.right - f_.borders.left) / 2 + indent_;
        }
        c->position = POINT{x + f_.offsets.left, y + gap_ + down};
        c->CalcLayout(dc_, TRUE, FALSE);
      }
      leftShift_ = left;
      // g. Fitting.
      Element* rest = nullptr;
      if (!Fit(c, state, leftCounted, runX, left, right, rest)) {
        refused = placed_ == 0;
        refusedAt = POINT{x + f_.offsets.left, y + gap_};
        next = rest;
        break;
      }
      // h. Placement.
      if ((c->centred & kAlignCenter) && c->isBlock) {
        x = rootMargins_.left +
            (available_ - Width(c->box) - rootMargins_.left - rootMargins_.right -
             (leftCounted ? c->margins.left + c->margins.right : 0) - indent_ -
             f_.borders.left - f_.borders.right) / 2 + indent_ + left.x;
      } else {
        x = (leftCounted ? c->margins.left : 0) + rootMargins_.left + indent_ + left.x + runX;
      }
      lineTop_ = Sum(lineTop_, left.y);
      y = rootMargins_.top + lineTop_ + lineAscent - c->lastLineAscent +
          (marginFlag_ ? c->margins.top : 0) + gap_;
      c->position = POINT{x + f_.offsets.left, y};
      c->lineMark = lineMark_;
      line.push_back(c);
      ++placed_;
      rightBeside = std::max(rightBeside, right.x);
      runX = Sum(runX, Width(c->box), left.x, c->margins.left, c->margins.right);
      if (available_ > 0 && runX > available_) available_ = runX;
      height_ = std::max(height_, y + Height(c->box));
      // The line covers the child, its top margin included, so that the next line starts below
      // it.
      lineHeight = std::max(lineHeight, lineAscent + Height(c->box) - c->lastLineAscent +
                                            (marginFlag_ ? c->margins.top : 0));
      placedAscent = std::max(placedAscent, c->lastLineAscent);
      if (endsHere_) {
        next = rest;
        break;
      }
      if (c == m.ownLine || c->endsLine) {
        next = c->nextSibling;
        break;
      }
    }
    // i. A line whose children sit lower than their tallest base line needs moves up.
    if (placedAscent > 0 && placedAscent < lineAscent) {
      LONG up = lineAscent - placedAscent;
      for (Element* placed : line) placed->position.y -= up;
      height_ -= up;
      lineHeight -= up;
    }
    // Measured without a width (a cell's natural width), a line needs room for the right floats
    // beside it as it does for the left ones it starts after.
    widest_ = std::max(widest_, Sum(runX, indent_, available_ <= 0 ? rightBeside : 0));
    e_.lastLineAscent = lineAscent >= 1 ? lineAscent
                                        : e_.margins.bottom + e_.margins.top + height_;
    const LONG top = lineTop_;
    lineTop_ = Sum(lineTop_, gap_, lineHeight);
    if (refused) {
      // Nothing fitted beside the floats: the line moves down to where the first of them ends,
      // until it fits; with no float left in its way the child is placed whatever its width.
      const LONG end = FloatsEndBelow(e_, next, refusedAt.x, refusedAt.y);
      const LONG below = Sum(top, end, -refusedAt.y);
      if (end > refusedAt.y && below > top) lineTop_ = below;
      else forced_ = next;
    } else if (next == start && line.empty()) {
      forced_ = start;
    }
    band_.LineDone(lineTop_);
    if (index_ && !line.empty()) {
      record.heightAfter = height_;
      record.width = runX + indent_;
      record.run = runX;
      // A forced line follows a line that placed nothing: it cannot be laid out from its
      // record alone.
      index_->RecordLine(line, record, resumable);
    }
    return next;
  }

  void Finish() {
    e_.box = RECT{0, 0, widest_, height_};
    e_.contentHeight = height_;
    if (IsCellOrCaption(&e_) || &e_ == e_.root || e_.IsFloat()) e_.GrowToContainFloats();
    e_.box.right += f_.offsets.right + f_.offsets.left;
    e_.box.bottom += f_.offsets.bottom;
    if (!e_.isCell) {
      if (HasAlignment(&e_)) e_.AlignContent(e_.Style().alignment);
      const RECT& p = f_.paddings;
      e_.box.right += p.left + p.right;
      e_.box.bottom += p.top + p.bottom;
      if (p.left > 0 || p.top > 0) {
        ForEachPlaced([&](Element* c) {
          c->position.x += p.left;
          c->position.y += p.top;
        });
      }
    }
    if (e_.tagCode == tag_code::kBr && dc_) {
      Element* prev = e_.prevSibling;
      if (prev && (prev->isBlock || prev->tagCode == tag_code::kBr))
        e_.box.bottom = dc_->GetTextExtent("Yg").cy;
    }
    if (e_.tagCode == tag_code::kP && Width(e_.box) > 0 && available_ > 10) {
      LONG stretched = available_ - rootMargins_.left - rootMargins_.right - f_.offsets.left -
                       f_.offsets.right;
      if (Width(e_.box) < stretched && !InsideFloatingDiv(e_)) e_.box.right = stretched;
    }
    // A restack reorders only the children it placed and that were laid out again (the others
    // keep the order they were given).
    if (restack_) ReorderBidiRunsOf(e_, RestackAfter::First(), RestackAfter::Last());
    else e_.ReorderBidiRuns();
    Element* last = e_.lastChild;
    if (e_.isBlock && last && last->isBlock && !last->Extra().markerLabel.IsEmpty())
      e_.box.bottom += kMarkerRoom;
  }

  Element& e_;
  CDC* dc_;
  const BOOL positionOnly_;
  const Frame& f_;
  const DWORD stamp_;
  RECT rootMargins_;  // the root's own margins; zero for any other element
  LONG available_ = 0;
  LONG lineTop_ = 0;
  LONG height_ = 0;
  LONG widest_ = 0;
  LONG indent_ = 0;
  // The line being built.
  DWORD lineMark_ = 0;
  bool marginFlag_ = false;
  LONG gap_ = 0;
  POINT leftShift_;
  int placed_ = 0;
  bool endsHere_ = false;
  Element* forced_ = nullptr;
  Element* splitPiece_ = nullptr;  // the piece of an inline child split off the last line
  // The index of a block of many children, and a restack that uses it: the lines from
  // placedFrom_ are laid out, up to settledAt_ (null: to the end), after which every line moved
  // by settledBy_; none may settle before lastChange_ is laid out.
  LineIndex* index_ = nullptr;
  bool restack_ = false;
  const Element* lastChange_ = nullptr;
  Element* placedFrom_ = nullptr;
  Element* settledAt_ = nullptr;
  LONG settledBy_ = 0;
  LeadingFloats leading_;
  AdjacentBlockBefore adjacent_;
  FloatBand band_;  // declared last: it answers for the lines the members above build
};

}  // namespace

void LayOutLines(Element& e, CDC* dc, BOOL positionOnly, const Frame& frame) {
  LineBuilder(e, dc, positionOnly, frame).Run();
}

}  // namespace flow
