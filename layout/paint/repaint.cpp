// The repaint after an edit. Each element painted into a band records where it was painted; the
// elements laid out or changed since then are noted on the root's list. The repaint compares
// each noted element and its children with their records: an element that moved, changed its
// box or was marked has the rows it covered and the rows it covers now painted again, clipped
// and whole (backgrounds, images and frames of its ancestors, its neighbours and the floats
// over it), in every band already painted. The cost follows what was laid out and what moved,
// not the document.
#include "layout/paint/repaint.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/internal_error.h"
#include "layout/flow/line_index.h"
#include "layout/paint/paint_extents.h"
#include "layout/paint/paint_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/element_registry.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

namespace {

// Rows for an element whose extent is unknown: all of them.
constexpr LONG kAllRows = std::numeric_limits<LONG>::max() / 4;
// What moved may have painted a frame's row above its extent's first.
constexpr LONG kMovedSlack = 2;

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

Element* RootOf(Element& e) { return e.root ? e.root : &e; }

// The root's drawing state while its back buffer holds painted bands to keep correct.
ElementDrawing* KeptBuffer(Element& root) {
  ElementDrawing* d = root.drawing.get();
  return d && d->backBuffer && d->backBuffer->HoldsPaintedBands() ? d : nullptr;
}

bool HasRecord(const Element& e, const ElementDrawing& d) {
  return e.paintGeneration == d.paintGeneration;
}

// The rows the subtree covers at the document origin.
std::pair<LONG, LONG> SubtreeRows(const Element& e, POINT origin) {
  if (!paint::HasExtent(e)) return {-kAllRows, kAllRows};
  return {origin.y + e.paintTop, origin.y + e.paintBottom};
}

// The origin painting gives a child of an element placed at `origin`.
POINT ChildOrigin(const Element& child, POINT origin) {
  if (child.IsFloat() && !child.GetFlowContainer()) return paint::DocumentOrigin(child);
  return POINT{origin.x + child.position.x, origin.y + flow::PlaceOf(child).y};
}

// Whether the element still hangs from the root by its lists.
bool Attached(const Element& e, const Element& root) {
  for (const Element* a = &e; a != &root; a = a->parent) {
    if (!a->IsLinked()) return false;
  }
  return true;
}

class ChangeFinder {
 public:
  ChangeFinder(Element& root, ElementDrawing& d) : root_(root), d_(d) {}

  // Finds the rows to paint again; false when the whole document must be painted again.
  bool Run() {
    // The root's border runs round its children: when the root was laid out and a child moved
    // or changed its height, the border moved with it.
    if (root_.needsRepaint && paint::HasBorder(root_) && ChildMoved()) return false;
    std::vector<ElementDrawing::Pending> pending;
    pending.swap(d_.changed);
    for (const auto& [e, id] : pending) {
      if (!root_.IsLiveElement(e) || e->GetID() != id) continue;
      e->needsRepaint = FALSE;
      if (e == &root_ || Attached(*e, root_)) Examine(*e);
    }
    return true;
  }

 private:
  void Damage(std::pair<LONG, LONG> rows) {
    if (rows.first < rows.second && d_.backBuffer->HoldsPainted(rows.first, rows.second))
      d_.damage.push_back(rows);
  }

  // The element's own painting, then each child not waiting on the list itself.
  void Examine(Element& x) {
    const POINT origin = paint::DocumentOrigin(x);
    if (x.repaintMark) {
      Whole(x, origin);
      return;
    }
    if (!HasRecord(x, d_) || !EqualRect(&x.box, &x.paintedBox) ||
        !SamePoint(origin, x.documentOrigin)) {
      LONG top, bottom;
      if (HasRecord(x, d_)) {
        paint::OwnRows(x, x.paintedBox, top, bottom);
        Damage({x.documentOrigin.y + top, x.documentOrigin.y + bottom});
      }
      paint::OwnRows(x, x.box, top, bottom);
      Damage({origin.y + top, origin.y + bottom});
    }
    paint::RecordPainted(x, origin);
    if (flow::LineIndex* index = flow::LineIndexOf(x)) {
      // Of many children, those the layouts since placed, and the rows of all that moved.
      LONG movedFrom;
      for (const flow::LineIndex::Range& run : index->TakeRepaint(movedFrom)) {
        if (!run.Holds(x)) {
          ExamineChildren(x.firstChild, nullptr, origin);
          break;
        }
        ExamineChildren(run.first, run.last->nextSibling, origin);
      }
      if (movedFrom != flow::LineIndex::kNothingMoved)
        Damage({origin.y + movedFrom - kMovedSlack, kAllRows});
      return;
    }
    ExamineChildren(x.firstChild, nullptr, origin);
  }

  // The children from first up to end compared with their records.
  void ExamineChildren(Element* first, Element* end, POINT origin) {
    for (Element* c = first; c && c != end; c = c->nextSibling) {
      if (c->needsRepaint) continue;
      const POINT at = ChildOrigin(*c, origin);
      if (HasRecord(*c, d_) && !c->repaintMark && EqualRect(&c->box, &c->paintedBox) &&
          SamePoint(at, c->documentOrigin))
        continue;
      Whole(*c, at);
    }
  }

  bool ChildMoved() const {
    // Of many children, whether any was placed again.
    if (flow::LineIndex* index = flow::LineIndexOf(root_)) return index->HasRepaint();
    const POINT origin = paint::DocumentOrigin(root_);
    for (const Element* c = root_.firstChild; c; c = c->nextSibling) {
      if (!HasRecord(*c, d_) || Height(c->box) != Height(c->paintedBox) ||
          ChildOrigin(*c, origin).y != c->documentOrigin.y)
        return true;
    }
    return false;
  }

  static LONG Height(const RECT& r) { return r.bottom - r.top; }

  // The element's rows before and now.
  void Whole(Element& e, POINT origin) {
    if (HasRecord(e, d_)) Damage({e.paintedTop, e.paintedBottom});
    Damage(SubtreeRows(e, origin));
    e.repaintMark = FALSE;
    paint::RecordPainted(e, origin);
  }

  Element& root_;
  ElementDrawing& d_;
};

// Sorted, and overlapping or touching ranges joined.
void Coalesce(std::vector<std::pair<LONG, LONG>>& rows) {
  std::sort(rows.begin(), rows.end());
  size_t out = 0;
  for (const auto& r : rows) {
    if (out > 0 && r.first <= rows[out - 1].second) {
      rows[out - 1].second = std::max(rows[out - 1].second, r.second);
    } else {
      rows[out++] = r;
    }
  }
  rows.resize(out);
}

}  // namespace

namespace paint {

void NoteChanged(Element& e) {
  if (e.needsRepaint) return;
  Element* r = RootOf(e);
  ElementDrawing* d = KeptBuffer(*r);
  if (!d) return;
  e.needsRepaint = TRUE;
  d->changed.push_back({&e, e.GetID()});
}

void AfterLayout(Element& e) {
  RenewPaintExtents(e);
  NoteChanged(e);
}

void NoteRemoved(Element& e) {
  // Never painted; or outliving its document, it reaches no root.
  Element* r = e.root;
  if (e.paintGeneration == 0 || !r || r == &e || !e.registry || !e.registry->Contains(r)) return;
  ElementDrawing* d = KeptBuffer(*r);
  if (d && HasRecord(e, *d)) d->damage.push_back({e.paintedTop, e.paintedBottom});
}

POINT DocumentOrigin(const Element& e) {
  POINT sum{0, 0}, belowFloat{0, 0};
  const Element* outermostFloat = nullptr;
  for (const Element* a = &e; a; a = a->parent) {
    if (a->IsFloat()) {
      outermostFloat = a;
      belowFloat = sum;
    }
    sum.x += a->position.x;
    sum.y += flow::PlaceOf(*a).y;
  }
  if (!outermostFloat) return sum;
  POINT p{0, 0};
  const_cast<Element*>(outermostFloat)->ToDocumentPoint(p);
  return POINT{p.x + belowFloat.x, p.y + belowFloat.y};
}

void RecordPainted(Element& e, POINT origin) {
  Element* r = RootOf(e);
  if (!r->drawing) return;
  auto [top, bottom] = SubtreeRows(e, origin);
  e.paintedBox = e.box;
  e.documentOrigin = origin;
  e.paintedTop = top;
  e.paintedBottom = bottom;
  e.paintGeneration = r->drawing->paintGeneration;
}

void RepaintWhole(Element& root) {
  if (root.drawing && root.drawing->backBuffer) root.drawing->backBuffer->InvalidateAll();
  StartGeneration(root);
}

void StartGeneration(Element& root) {
  if (!root.drawing) return;
  ElementDrawing& d = *root.drawing;
  ++d.paintGeneration;
  for (const auto& [e, id] : d.changed) {
    if (root.IsLiveElement(e) && e->GetID() == id) e->needsRepaint = FALSE;
  }
  d.changed.clear();
  d.damage.clear();
}

void PaintBandRows(Element& root, CDC* dc, LONG left, LONG top, LONG from, LONG to) {
  ElementDrawing& d = *root.drawing;
  RECT rows{0, from - top, d.backBuffer->BandWidth(), to - top};
  int saved = dc->SaveDC();
  if (dc->IntersectClipRect(&rows) != NULLREGION) {
    // Beside the root's box the page shows its background.
    dc->FillSolidRect(&rows, root.Extra().rootBackgroundColor);
    bool painting = d.paintingBand;
    d.paintingBand = true;
    root.Paint(dc, -left, -top, FALSE);
    d.paintingBand = painting;
  }
  dc->RestoreDC(saved);
}

}  // namespace paint

void Element::GetAreaInfo() {
  Guarded(
      "Element::GetAreaInfo",
      [&] {
        LayoutTagMarkers(nullptr, this);
        repaintMark = TRUE;
        paint::NoteChanged(*this);
      },
      ReportException);
}

void Element::MarkChanged() {
  ElementDrawing* d = KeptBuffer(*this);
  if (!d || this != RootOf(*this)) return;
  if (!ChangeFinder(*this, *d).Run()) {
    paint::RepaintWhole(*this);
    return;
  }
  Coalesce(d->damage);
}

void Element::PaintChanged(CDC* dc, LONG left, LONG top) {
  if (!dc || !drawing || !drawing->backBuffer) return;
  const LONG bottom = top + BackBuffer::kBandHeight;
  for (const auto& [from, to] : drawing->damage) {
    if (to <= top || from >= bottom) continue;
    paint::PaintBandRows(*this, dc, left, top, std::max(from, top), std::min(to, bottom));
  }
}

void Element::RepaintChanged() {
  Element* r = RootOf(*this);
  ElementDrawing* d = KeptBuffer(*r);
  if (!d || !d->memoryDC) return;
  Guarded(
      "Element::RepaintChanged",
      [&] {
        r->MarkChanged();
        if (d->damage.empty()) return;
        CDC* memory = d->memoryDC.get();
        d->backBuffer->ForEachPainted(memory,
                                      [&](LONG left, LONG top) { r->PaintChanged(memory, left, top); });
        d->damage.clear();
      },
      ReportException);
}
