#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class Element;

namespace flow {

// A block of many children laid out as lines keeps this index of them, so that an edit costs
// what it changed, not the length of the block: the state the line builder had at the start of
// each line (a restack after a change starts at the change's line), what each line added to the
// block's size, how far each child paints (painting a band looks only at the children that
// reach it), and how far the lines after a change moved: the index adds that shift to their
// places instead of moving the children one by one.
//
// The children are held in list order in chunks of a few dozen. A chunk's shift is added to the
// y of every child it holds, to the y values its entries keep and to its lines' tops and heights:
// a child's place in its parent is its position moved down by that shift (PlaceOf). Only the
// parent's own layout writes the children's positions, and it settles a chunk (its shift moved
// into the positions) before it touches a child of it.
//
// Invariants, outside the parent's layout: the chunks' entries name the parent's children in list
// order, each once, and `chunkOf_` maps each to its chunk; an entry's y, height and extent are the
// child's (once the parent's extent has been renewed after its layout); a chunk's summary, unless
// stale, sums its entries; the line record of an entry that starts a line and may resume is what
// the line builder had when it started that line, moved by the chunk's shift; a dirty entry's
// line changed since (a child came or went there) and must be laid out again before it is used.
class LineIndex {
 public:
  // Chunks hold up to twice this many entries.
  static constexpr size_t kChunk = 64;

  // What the line builder had when it started a line, and what the line added to the block.
  struct Line {
    LONG top = 0;           // the line's top
    LONG heightBefore = 0;  // the block's height when the line started
    LONG heightAfter = 0;   // and once it was placed
    LONG width = 0;         // the line's width with the indent: the block's widest takes it
    LONG run = 0;           // the running x at its end: the available width is raised to it
  };

  // Where a restack starts: a line start with the builder's state there.
  struct Resume {
    Element* start = nullptr;
    Line line;               // with the chunk's shift
    LONG widestBefore = 0;   // the widest line before it
    LONG runBefore = 0;      // the furthest running x before it
    const Element* lastChange = nullptr;  // no settling before this child is laid out
  };

  // The lines from a line start on, as they stand: what they add to the block's size.
  struct Rest {
    LONG widest = 0;
    LONG run = 0;
    LONG heightAfter = 0;  // the last line's, with its shift
  };

  explicit LineIndex(Element& parent) : parent_(parent) {}
  ~LineIndex();
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;

  Element& Parent() const { return parent_; }
  size_t Count() const { return count_; }
  bool Shifted() const { return shiftedChunks_ > 0; }
  // How far the child's place lies below its position (0 for a child the index does not hold).
  LONG ShiftOf(const Element& child) const;

  // --- the line builder's side ---
  // A full layout of the parent: every shift settled and the index emptied; the lines are then
  // recorded as they are laid out and CommitBuild makes them the index.
  void BeginBuild();
  // Whether the index is being recorded (the list operations of the parent leave it alone then).
  bool Recording() const { return recording_; }
  // Where a restack after a change of the children first..last starts: the latest line start
  // at or before the change and every dirty entry, whose record holds. False: none does.
  bool FindResume(const Element* first, const Element* last, Resume& out);
  void BeginRestack(const Resume& resume);
  // The child's chunk settled, before the builder reads or writes the child's place.
  void Touch(Element* child);
  // One line laid out: its children in order (floats included) and its record; a line that
  // cannot be laid out again from its record alone is not resumable.
  void RecordLine(const std::vector<Element*>& children, const Line& line, bool resumable);
  // The lines from `from` (a line start) to the end, as they stand.
  Rest RestFrom(const Element* from);
  // The end of a full layout: the lines recorded become the index. False (and the index is
  // empty) when they do not name the parent's children.
  bool CommitBuild();
  // The end of a restack: the lines recorded replace those from the resume point up to `until`
  // (null: to the end), and every child from `until` on moved down by dy. False (the index is
  // emptied, every shift settled) when the recorded lines do not fit the list.
  bool CommitRestack(Element* until, LONG dy);
  // Every shift moved into the positions; the index emptied.
  void Clear();

  // --- the list operations of the parent ---
  void ChildLinked(Element* child);
  // The child leaves with its place as its position.
  void ChildUnlinked(Element* child);

  // --- painting ---
  // A run of children in list order, first to last; its ends are checked by their IDs before use.
  struct Range {
    Element* first = nullptr;
    DWORD firstId = 0;
    Element* last = nullptr;
    DWORD lastId = 0;
    // Both ends still children of the parent.
    bool Holds(const Element& parent) const;
  };
  // The runs of children laid out since the last call: their extents are renewed and their
  // entries read again (Refresh) by the renewal of the parent's extent.
  std::vector<Range> TakeLaidOut() { return std::exchange(laidOut_, {}); }
  // The children from first to last read again (positions, heights, extents).
  void Refresh(Element* first, Element* last);
  // The extent of the children (relative to the parent's origin); false when some child has
  // none (it reaches every row).
  bool Extent(LONG& top, LONG& bottom);
  // The topmost child's y and the lowest bottom of a child's box; false without children.
  bool BoxRows(LONG& top, LONG& bottom);
  // The first and last child that may paint into rows [top, bottom) of the parent; nulls for
  // none.
  std::pair<Element*, Element*> ChildrenReaching(LONG top, LONG bottom);
  // A child's extent grew (its own layout): its entry and its chunk's summary follow.
  void ChildExtentGrew(const Element& child);

  // --- walks over the children ---
  // Whether a comes before b in the list; false when the index holds either not.
  bool Order(const Element& a, const Element& b, bool& aFirst) const;
  // The first child from `from` on (or back from it) whose rows [top, bottom) (its extent at its
  // place, in the parent's coordinates) `keep` takes; a child without an extent is taken.
  // Chunks whose rows it does not take are passed over whole. Null when none is left.
  template <typename Keep>
  Element* Seek(const Element* from, bool forward, Keep keep);

  // --- the repaint ---
  // The children placed again since the last call, and the top row (the parent's coordinates)
  // from which everything moved; LONG_MAX when nothing moved.
  std::vector<Range> TakeRepaint(LONG& movedFrom);
  bool HasRepaint() const { return !placed_.empty() || movedFrom_ != kNothingMoved; }
  static constexpr LONG kNothingMoved = 0x7FFFFFFF;

 private:
  struct Entry {
    Element* child = nullptr;
    DWORD id = 0;
    bool startsLine = false;
    bool resumable = false;
    bool dirty = false;
    Line line;
    LONG y = 0;
    LONG height = 0;
    LONG paintTop = 0;     // the child's extent, relative to its origin; equal: none
    LONG paintBottom = 0;
  };
  struct Summary {
    LONG widest = 0, run = 0;
    LONG paintTop = 0, paintBottom = 0;
    bool paints = false;       // some entry has an extent
    bool reachesAll = false;   // some entry has none
    LONG topY = 0, lowestBottom = 0;
  };
  struct Chunk {
    std::vector<Entry> entries;
    LONG shift = 0;
    size_t order = 0;  // its index in chunks_
    int dirty = 0;     // dirty entries
    bool stale = true;
    Summary summary;
  };
  struct Place {
    Chunk* chunk = nullptr;
    size_t index = 0;
  };

  Place Locate(const Element* child) const;
  // Before a place: a comes first in list order.
  static bool Before(const Place& a, const Place& b);
  const Summary& SummaryOf(Chunk& chunk);
  void Settle(Chunk& chunk);
  void SetShift(Chunk& chunk, LONG shift);
  void Renumber(size_t from);
  // Splits the chunk before the entry; the new chunk (holding the entry) follows it.
  Chunk* SplitBefore(Chunk& chunk, size_t index);
  void SplitLarge(Chunk& chunk);
  void RemoveEmpty();
  void MarkDirty(Chunk& chunk, size_t index);
  void Reset();

  Element& parent_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::unordered_map<const Element*, Chunk*> chunkOf_;
  size_t count_ = 0;
  int shiftedChunks_ = 0;
  int dirtyEntries_ = 0;
  bool recording_ = false;
  std::vector<Entry> recorded_;
  Element* resumeStart_ = nullptr;
  std::vector<Range> laidOut_;
  std::vector<Range> placed_;
  LONG movedFrom_ = kNothingMoved;
};

template <typename Keep>
Element* LineIndex::Seek(const Element* from, bool forward, Keep keep) {
  Place p = Locate(from);
  if (!p.chunk) return nullptr;
  for (size_t order = p.chunk->order; order < chunks_.size();) {
    Chunk& chunk = *chunks_[order];
    const Summary& m = SummaryOf(chunk);
    const bool whole = order != p.chunk->order;
    if (!whole || m.reachesAll || keep(m.paintTop + chunk.shift, m.paintBottom + chunk.shift)) {
      const size_t n = chunk.entries.size();
      size_t i = whole ? (forward ? 0 : n - 1) : p.index;
      for (; i < n; i = forward ? i + 1 : i - 1) {
        const Entry& e = chunk.entries[i];
        if (e.paintBottom <= e.paintTop ||
            keep(e.y + chunk.shift + e.paintTop, e.y + chunk.shift + e.paintBottom))
          return e.child;
      }
    }
    if (!forward && order == 0) break;
    order = forward ? order + 1 : order - 1;
  }
  return nullptr;
}

// The index of the element's children, or null when it keeps none.
LineIndex* LineIndexOf(const Element& parent);
// How far the child's place lies below its position: the shift its parent's index keeps for it.
LONG ShiftOf(const Element& child);
// The child's position in its parent, its shift included.
POINT PlaceOf(const Element& child);

}  // namespace flow
