// The index of a block's many children: chunks of entries in list order, each chunk with the
// shift its children's places carry and a summary of its entries.
#include "layout/flow/line_index.h"

#include <algorithm>
#include <limits>

#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/element_id.h"

namespace flow {
namespace {

constexpr LONG kMaxLong = std::numeric_limits<LONG>::max();
constexpr LONG kMinLong = std::numeric_limits<LONG>::min();
// Rows for what reaches every row.
constexpr LONG kAllRows = kMaxLong / 4;
// More runs than this waiting for the repaint are taken as the whole list.
constexpr size_t kMostRuns = 64;

// Compares the pointer with the id's current holder without reading through it, so an element
// already deleted can be asked about.
bool Alive(const Element* e, DWORD id) { return e && element_id::HolderOf(id) == e; }

LONG HeightOf(const Element& e) { return e.box.bottom - e.box.top; }

}  // namespace

// The ids are tested before the parents are read: the pointers may outlive their elements.
bool LineIndex::Range::Holds(const Element& parent) const {
  return Alive(first, firstId) && Alive(last, lastId) && first->parent == &parent &&
         last->parent == &parent;
}

// Clear writes the pending shifts into the children, which go on without an index.
LineIndex::~LineIndex() { Clear(); }

// What must be added to the child's position.y to get its real place; 0 for a child the index does
// not know.
LONG LineIndex::ShiftOf(const Element& child) const {
  if (shiftedChunks_ == 0) return 0;
  auto it = chunkOf_.find(&child);
  return it == chunkOf_.end() ? 0 : it->second->shift;
}

// The map gives the chunk and a scan of its entries the index, so the cost follows the chunk's
// size, not the list's. An unknown child gives a place with a null chunk.
LineIndex::Place LineIndex::Locate(const Element* child) const {
  auto it = chunkOf_.find(child);
  if (it == chunkOf_.end()) return {};
  Chunk* chunk = it->second;
  for (size_t i = 0; i < chunk->entries.size(); ++i) {
    if (chunk->entries[i].child == child) return {chunk, i};
  }
  return {};
}

// Relies on each chunk's order matching its position in chunks_, which Renumber restores after an
// insertion or removal.
bool LineIndex::Before(const Place& a, const Place& b) {
  return a.chunk->order != b.chunk->order ? a.chunk->order < b.chunk->order : a.index < b.index;
}

// Worked out again only when stale. Rows are given without the chunk's shift, which callers add. A
// chunk without entries keeps the extreme start values, so its rows must not be used in sums.
const LineIndex::Summary& LineIndex::SummaryOf(Chunk& chunk) {
  if (!chunk.stale) return chunk.summary;
  Summary s;
  s.paintTop = s.topY = kMaxLong;
  s.paintBottom = s.lowestBottom = kMinLong;
  for (const Entry& e : chunk.entries) {
    if (e.startsLine) {
      s.widest = std::max(s.widest, e.line.width);
      s.run = std::max(s.run, e.line.run);
    }
    // An entry without an extent still counts with its place, as the parent's extent takes it.
    s.paintTop = std::min(s.paintTop, e.y + e.paintTop);
    s.paintBottom = std::max(s.paintBottom, e.y + e.paintBottom);
    // One such entry makes the whole chunk answer for any row, so a row query cannot skip it.
    if (e.paintBottom <= e.paintTop) s.reachesAll = true;
    s.topY = std::min(s.topY, e.y);
    s.lowestBottom = std::max(s.lowestBottom, e.y + e.height);
  }
  chunk.summary = s;
  chunk.stale = false;
  return chunk.summary;
}

// The one place a shift is set, because shiftedChunks_ counts the chunks whose shift is not 0:
// going from 0 to 12 adds one, 12 to 20 changes nothing, 20 to 0 takes one off.
void LineIndex::SetShift(Chunk& chunk, LONG shift) {
  if ((chunk.shift != 0) != (shift != 0)) shiftedChunks_ += shift != 0 ? 1 : -1;
  chunk.shift = shift;
}

// Moves the shift from the chunk into its children and records without changing any real place: a
// child at 100 in a chunk shifted by 20 becomes 120 in a chunk shifted by 0.
void LineIndex::Settle(Chunk& chunk) {
  const LONG s = chunk.shift;
  if (s == 0) return;
  for (Entry& e : chunk.entries) {
    if (Alive(e.child, e.id)) e.child->position.y += s;
    e.y += s;
    if (e.startsLine) {
      e.line.top += s;
      e.line.heightBefore += s;
      e.line.heightAfter += s;
    }
  }
  // A summary that still holds moves along instead of being worked out again; widths and runs do
  // not depend on the place.
  if (!chunk.stale) {
    Summary& m = chunk.summary;
    m.paintTop += s;
    m.paintBottom += s;
    m.topY += s;
    m.lowestBottom += s;
  }
  SetShift(chunk, 0);
}

void LineIndex::Renumber(size_t from) {
  for (size_t i = from; i < chunks_.size(); ++i) chunks_[i]->order = i;
}

// Moves the entries from index on into a new chunk right behind this one. The new chunk takes the
// same shift, so no child moves, and its share of the dirty count; dirtyEntries_ stays as it is.
// Chunks are held by pointer, so references to the old one remain valid.
LineIndex::Chunk* LineIndex::SplitBefore(Chunk& chunk, size_t index) {
  auto made = std::make_unique<Chunk>();
  Chunk* tail = made.get();
  tail->entries.assign(std::make_move_iterator(chunk.entries.begin() + static_cast<long>(index)),
                       std::make_move_iterator(chunk.entries.end()));
  chunk.entries.resize(index);
  SetShift(*tail, chunk.shift);
  for (const Entry& e : tail->entries) {
    chunkOf_[e.child] = tail;
    if (e.dirty) {
      --chunk.dirty;
      ++tail->dirty;
    }
  }
  chunk.stale = tail->stale = true;
  chunks_.insert(chunks_.begin() + static_cast<long>(chunk.order) + 1, std::move(made));
  Renumber(chunk.order + 1);
  return tail;
}

// Cuts off pieces of kChunk entries until at most twice that many remain. The last piece is then
// always larger than kChunk, so single insertions do not split it again at once.
void LineIndex::SplitLarge(Chunk& chunk) {
  Chunk* c = &chunk;
  while (c->entries.size() > 2 * kChunk) c = SplitBefore(*c, kChunk);
}

void LineIndex::RemoveEmpty() {
  auto empty = [&](const std::unique_ptr<Chunk>& c) {
    if (!c->entries.empty()) return false;
    // Takes the chunk out of shiftedChunks_ before it goes; otherwise the count would never return
    // to 0 and the quick exits of ShiftOf and Touch would be lost.
    SetShift(*c, 0);
    return true;
  };
  chunks_.erase(std::remove_if(chunks_.begin(), chunks_.end(), empty), chunks_.end());
  Renumber(0);
}

void LineIndex::MarkDirty(Chunk& chunk, size_t index) {
  Entry& e = chunk.entries[index];
  // An entry marked twice is counted once, as both counters drop by one when it leaves.
  if (e.dirty) return;
  e.dirty = true;
  ++chunk.dirty;
  ++dirtyEntries_;
}

// Drops the chunks without writing their shifts back, so they must be settled first, as Clear
// does.
void LineIndex::Reset() {
  chunks_.clear();
  chunkOf_.clear();
  count_ = 0;
  shiftedChunks_ = 0;
  dirtyEntries_ = 0;
}

void LineIndex::Clear() {
  for (auto& chunk : chunks_) Settle(*chunk);
  Reset();
  recording_ = false;
  recorded_.clear();
  placed_.clear();
  laidOut_.clear();
  movedFrom_ = kNothingMoved;
}

// While recording_ is set, linking and unlinking children leaves the index alone; the commit
// checks the result against the parent's list instead.
void LineIndex::BeginBuild() {
  Clear();
  recording_ = true;
}

// Finds the line where a partial layout can begin and the last child it must cover. False means
// there is no such line, or a child is not indexed. Without `last`, the change is `first` alone.
bool LineIndex::FindResume(const Element* first, const Element* last, Resume& out) {
  if (recording_ || count_ == 0 || !first) return false;
  Place from = Locate(first);
  Place to = last ? Locate(last) : from;
  if (!from.chunk || !to.chunk) return false;
  if (Before(to, from)) std::swap(from, to);
  // Widens the range over edits still waiting: with children 40 to 42 changed and child 35 dirty,
  // it becomes 35 to 42, and a search from 35 may go back to a line starting at 30.
  if (dirtyEntries_ > 0) {
    for (auto& chunk : chunks_) {
      if (chunk->dirty == 0) continue;
      for (size_t i = 0; i < chunk->entries.size(); ++i) {
        if (!chunk->entries[i].dirty) continue;
        Place p{chunk.get(), i};
        if (Before(p, from)) from = p;
        if (Before(to, p)) to = p;
      }
    }
  }
  // Back to the latest line start whose record holds.
  Place p = from;
  for (;;) {
    const Entry& e = p.chunk->entries[p.index];
    if (e.startsLine && e.resumable && !e.dirty) break;
    if (p.index > 0) {
      --p.index;
      continue;
    }
    size_t order = p.chunk->order;
    // At the front of a chunk the search goes on at the end of the nearest earlier chunk that has
    // entries; with none left, no line can be resumed.
    do {
      if (order == 0) return false;
      --order;
    } while (chunks_[order]->entries.empty());
    p = Place{chunks_[order].get(), chunks_[order]->entries.size() - 1};
  }
  const Entry& start = p.chunk->entries[p.index];
  const LONG s = p.chunk->shift;
  // The stored line is relative to the chunk, so its rows get the shift here and the caller
  // receives real places.
  out.start = start.child;
  out.line = start.line;
  out.line.top += s;
  out.line.heightBefore += s;
  out.line.heightAfter += s;
  // Maxima over the lines before the resume point, from summaries for whole chunks and entry by
  // entry within its own chunk; those lines are not laid out again.
  out.widestBefore = out.runBefore = 0;
  for (size_t i = 0; i < p.chunk->order; ++i) {
    const Summary& m = SummaryOf(*chunks_[i]);
    out.widestBefore = std::max(out.widestBefore, m.widest);
    out.runBefore = std::max(out.runBefore, m.run);
  }
  for (size_t i = 0; i < p.index; ++i) {
    const Entry& e = p.chunk->entries[i];
    if (!e.startsLine) continue;
    out.widestBefore = std::max(out.widestBefore, e.line.width);
    out.runBefore = std::max(out.runBefore, e.line.run);
  }
  out.lastChange = to.chunk->entries[to.index].child;
  return true;
}

// Unlike BeginBuild, this keeps the old chunks: CommitRestack replaces a stretch of them and
// checks that the first recorded child is this start.
void LineIndex::BeginRestack(const Resume& resume) {
  recording_ = true;
  recorded_.clear();
  resumeStart_ = resume.start;
}

// To be called before a child gets a new position.y; a shift left on its chunk would be added to
// the new value. The whole chunk is settled, since its entries share one shift.
void LineIndex::Touch(Element* child) {
  if (shiftedChunks_ == 0) return;
  auto it = chunkOf_.find(child);
  if (it != chunkOf_.end()) Settle(*it->second);
}

void LineIndex::RecordLine(const std::vector<Element*>& children, const Line& line,
                           bool resumable) {
  // Only the first child of a line carries the line's record. Places and heights are read at the
  // commit, so moves made after this call still count.
  for (size_t i = 0; i < children.size(); ++i) {
    Entry e;
    e.child = children[i];
    e.id = children[i]->GetID();
    if (i == 0) {
      e.startsLine = true;
      e.resumable = resumable;
      e.line = line;
    }
    recorded_.push_back(e);
  }
}

// What the lines that start at `from` or later contribute. If `from` stands inside a line, that
// line is left out, because its record is with its first child.
LineIndex::Rest LineIndex::RestFrom(const Element* from) {
  Rest rest;
  Place p = Locate(from);
  if (!p.chunk) return rest;
  for (size_t i = p.index; i < p.chunk->entries.size(); ++i) {
    const Entry& e = p.chunk->entries[i];
    if (!e.startsLine) continue;
    rest.widest = std::max(rest.widest, e.line.width);
    rest.run = std::max(rest.run, e.line.run);
  }
  for (size_t i = p.chunk->order + 1; i < chunks_.size(); ++i) {
    const Summary& m = SummaryOf(*chunks_[i]);
    rest.widest = std::max(rest.widest, m.widest);
    rest.run = std::max(rest.run, m.run);
  }
  // The height after the last line comes from the last entry that starts one, with the shift
  // added, since summaries do not hold it.
  for (size_t i = chunks_.size(); i-- > 0;) {
    const Chunk& c = *chunks_[i];
    for (size_t j = c.entries.size(); j-- > 0;) {
      if (c.entries[j].startsLine) {
        rest.heightAfter = c.entries[j].line.heightAfter + c.shift;
        return rest;
      }
    }
  }
  return rest;
}

bool LineIndex::CommitBuild() {
  recording_ = false;
  Reset();
  std::vector<Entry> entries = std::exchange(recorded_, {});
  // The records must cover the parent's children from first to last with the same count, or the
  // index stays empty and false is returned.
  if (entries.empty() || entries.size() != static_cast<size_t>(parent_.childCount) ||
      entries.front().child != parent_.firstChild || entries.back().child != parent_.lastChild)
    return false;
  chunkOf_.reserve(entries.size());
  for (size_t at = 0; at < entries.size(); at += kChunk) {
    auto chunk = std::make_unique<Chunk>();
    chunk->order = chunks_.size();
    const size_t end = std::min(entries.size(), at + kChunk);
    chunk->entries.assign(entries.begin() + static_cast<long>(at),
                          entries.begin() + static_cast<long>(end));
    for (Entry& e : chunk->entries) {
      e.y = e.child->position.y;
      e.height = HeightOf(*e.child);
      chunkOf_[e.child] = chunk.get();
    }
    chunks_.push_back(std::move(chunk));
  }
  count_ = entries.size();
  Range all{parent_.firstChild, parent_.firstChild->GetID(), parent_.lastChild,
            parent_.lastChild->GetID()};
  laidOut_ = {all};
  // Laid out whole, it is painted again whole: its rows, not each child, are compared.
  placed_.clear();
  // Counts as moved from far above any content; a quarter of the LONG range leaves room to add
  // shifts without overflow.
  movedFrom_ = -kAllRows;
  return true;
}

// Replaces the entries from the resume point up to `until` with the recorded ones and moves
// `until` and what follows by dy. A null `until` means the new lines run to the end of the list.
bool LineIndex::CommitRestack(Element* until, LONG dy) {
  recording_ = false;
  std::vector<Entry> entries = std::exchange(recorded_, {});
  Place from = Locate(resumeStart_);
  Place to = until ? Locate(until) : Place{};
  // The recorded run must begin at the resume point and end right before `until`, or the old and
  // new entries would not join into one list.
  const bool fits = !entries.empty() && from.chunk && (!until || to.chunk) &&
                    entries.front().child == resumeStart_ &&
                    entries.back().child->nextSibling == until;
  if (!fits) {
    // The lines after `until` still move: one by one, as the index is given up.
    Clear();
    for (Element* c = until; c && dy != 0; c = c->nextSibling) c->position.y += dy;
    return false;
  }
  // The old entries from the resume point up to `until` go; the new ones take their place in
  // the first chunk, which the builder settled when it touched the resume point.
  auto drop = [&](Chunk& chunk, size_t begin, size_t end) {
    // Only the counts and the map are updated here; an emptied chunk stays in chunks_ until
    // RemoveEmpty, so the order numbers used below hold.
    for (size_t i = begin; i < end; ++i) {
      const Entry& e = chunk.entries[i];
      auto it = chunkOf_.find(e.child);
      if (it != chunkOf_.end() && it->second == &chunk) chunkOf_.erase(it);
      if (e.dirty) {
        --chunk.dirty;
        --dirtyEntries_;
      }
      --count_;
    }
    chunk.entries.erase(chunk.entries.begin() + static_cast<long>(begin),
                        chunk.entries.begin() + static_cast<long>(end));
    chunk.stale = true;
  };
  Chunk& head = *from.chunk;
  std::vector<Entry> after;
  // Both ends in one chunk: with 10 entries, the start at 3 and `until` at 7, entries 7 to 9 are
  // set aside, 3 to 6 dropped, and the new ones go between 0 to 2 and those set aside. The entries
  // set aside stay counted.
  if (to.chunk == &head) {
    after.assign(std::make_move_iterator(head.entries.begin() + static_cast<long>(to.index)),
                 std::make_move_iterator(head.entries.end()));
    head.entries.resize(to.index);
    drop(head, from.index, head.entries.size());
  } else {
    drop(head, from.index, head.entries.size());
    const size_t last = to.chunk ? to.chunk->order : chunks_.size();
    for (size_t i = head.order + 1; i < last; ++i) drop(*chunks_[i], 0, chunks_[i]->entries.size());
    if (to.chunk) drop(*to.chunk, 0, to.index);
  }
  for (Entry& e : entries) {
    e.y = e.child->position.y;
    e.height = HeightOf(*e.child);
    // A child the builder did not settle (a piece it made) carries no shift.
    chunkOf_[e.child] = &head;
    ++count_;
  }
  const Range laid{entries.front().child, entries.front().id, entries.back().child,
                   entries.back().id};
  head.entries.insert(head.entries.end(), std::make_move_iterator(entries.begin()),
                      std::make_move_iterator(entries.end()));
  head.entries.insert(head.entries.end(), std::make_move_iterator(after.begin()),
                      std::make_move_iterator(after.end()));
  head.stale = true;
  SplitLarge(head);
  RemoveEmpty();
  laidOut_.push_back(laid);
  placed_.push_back(laid);
  // The list of runs gives way to one mark that covers all rows, so it cannot grow without limit
  // between repaints.
  if (placed_.size() > kMostRuns) {
    placed_.clear();
    movedFrom_ = -kAllRows;
  }
  if (until && dy != 0) {
    // Located again, as the splitting and removing above may have put `until` in another chunk. It
    // must head its chunk, or the shift would also move the entries before it.
    Place t = Locate(until);
    Chunk* moved = t.index > 0 ? SplitBefore(*t.chunk, t.index) : t.chunk;
    // What moved covered rows from its old top and covers them from its new one.
    LONG top = kMaxLong;
    for (size_t i = moved->order; i < chunks_.size(); ++i) {
      const Summary& m = SummaryOf(*chunks_[i]);
      top = std::min(top, m.reachesAll ? -kAllRows : m.paintTop + chunks_[i]->shift);
    }
    // With the old top at 300, dy of -40 gives 260 and dy of 40 gives 300: the higher of the two
    // places.
    if (top != kMaxLong) movedFrom_ = std::min(movedFrom_, std::min(top, top + dy));
    // Costs one step per chunk, not per child, and adds up over updates: a shift of 20 and a dy of
    // 15 give 35.
    for (size_t i = moved->order; i < chunks_.size(); ++i)
      SetShift(*chunks_[i], chunks_[i]->shift + dy);
  }
  // Catches children linked or unlinked during the recording that the new entries do not account
  // for; Clear then leaves the children at their real places.
  if (count_ != static_cast<size_t>(parent_.childCount)) {
    Clear();
    return false;
  }
  return true;
}

// Puts the new child beside a neighbour the index knows, the previous one first. With neither
// known, its place in the list cannot be told and the index is given up.
void LineIndex::ChildLinked(Element* child) {
  if (recording_ || count_ == 0) return;
  Place at;
  size_t index = 0;
  if (child->prevSibling && (at = Locate(child->prevSibling)).chunk) {
    index = at.index + 1;
  } else if (child->nextSibling && (at = Locate(child->nextSibling)).chunk) {
    index = at.index;
  } else {
    Clear();
    return;
  }
  Entry e;
  e.child = child;
  e.id = child->GetID();
  at.chunk->entries.insert(at.chunk->entries.begin() + static_cast<long>(index), e);
  chunkOf_[child] = at.chunk;
  ++count_;
  at.chunk->stale = true;
  // Marked before the split, while the index still fits the chunk; the split carries the mark
  // along.
  MarkDirty(*at.chunk, index);
  SplitLarge(*at.chunk);
}

void LineIndex::ChildUnlinked(Element* child) {
  if (recording_ || count_ == 0) return;
  Place p = Locate(child);
  if (!p.chunk) {
    Clear();
    return;
  }
  Chunk& chunk = *p.chunk;
  // Once outside the index the child gets no shift any more, so its position takes it over.
  child->position.y += chunk.shift;
  if (chunk.entries[p.index].dirty) {
    --chunk.dirty;
    --dirtyEntries_;
  }
  chunk.entries.erase(chunk.entries.begin() + static_cast<long>(p.index));
  chunkOf_.erase(child);
  --count_;
  chunk.stale = true;
  // The line it stood on changed: laid out again from before it.
  if (p.index < chunk.entries.size()) {
    // After the erase this slot holds the child that followed the removed one.
    MarkDirty(chunk, p.index);
  } else if (chunk.order + 1 < chunks_.size() && !chunks_[chunk.order + 1]->entries.empty()) {
    MarkDirty(*chunks_[chunk.order + 1], 0);
  } else if (p.index > 0) {
    MarkDirty(chunk, p.index - 1);
  }
  // Last, because it may destroy the chunk that the steps above refer to.
  if (chunk.entries.empty()) RemoveEmpty();
  if (count_ == 0) Clear();
}

// Copies the places and painted extents of first..last from the elements. The places are taken
// without the shift, as the chunk still carries it. If `last` does not come after `first`, the
// walk runs to the end of the list.
void LineIndex::Refresh(Element* first, Element* last) {
  Place p = Locate(first);
  if (!p.chunk) return;
  for (size_t order = p.chunk->order; order < chunks_.size(); ++order) {
    Chunk& chunk = *chunks_[order];
    chunk.stale = true;
    for (size_t i = order == p.chunk->order ? p.index : 0; i < chunk.entries.size(); ++i) {
      Entry& e = chunk.entries[i];
      e.y = e.child->position.y;
      e.height = HeightOf(*e.child);
      e.paintTop = e.child->paintTop;
      e.paintBottom = e.child->paintBottom;
      if (e.child == last) return;
    }
  }
}

// The rows the children paint, joined over the chunks with each one's shift. Without entries it
// returns false and leaves both values untouched.
bool LineIndex::Extent(LONG& top, LONG& bottom) {
  bool any = false;
  for (auto& chunk : chunks_) {
    const Summary& m = SummaryOf(*chunk);
    if (chunk->entries.empty()) continue;
    top = any ? std::min(top, m.paintTop + chunk->shift) : m.paintTop + chunk->shift;
    bottom = any ? std::max(bottom, m.paintBottom + chunk->shift) : m.paintBottom + chunk->shift;
    any = true;
  }
  return any;
}

bool LineIndex::BoxRows(LONG& top, LONG& bottom) {
  bool any = false;
  for (auto& chunk : chunks_) {
    // Tested before the sums: the start values in an empty chunk's summary would overflow with a
    // shift.
    if (chunk->entries.empty()) continue;
    const Summary& m = SummaryOf(*chunk);
    top = any ? std::min(top, m.topY + chunk->shift) : m.topY + chunk->shift;
    bottom = any ? std::max(bottom, m.lowestBottom + chunk->shift) : m.lowestBottom + chunk->shift;
    any = true;
  }
  return any;
}

// The first and last child whose painted rows overlap top..bottom; children between them may lie
// outside. Touching is not overlapping: a child at 100 with shift 20 and extent 0 to 30 paints 120
// to 150 and does not reach a query from 150 on.
std::pair<Element*, Element*> LineIndex::ChildrenReaching(LONG top, LONG bottom) {
  auto reaches = [&](const Entry& e, LONG shift) {
    return e.paintBottom <= e.paintTop ||
           (e.y + shift + e.paintTop < bottom && e.y + shift + e.paintBottom > top);
  };
  // Lets whole chunks be skipped by their summary. A chunk that passes may still have a gap at
  // these rows, so its entries are tested one by one.
  auto chunkMayReach = [&](Chunk& chunk) {
    const Summary& m = SummaryOf(chunk);
    return !chunk.entries.empty() &&
           (m.reachesAll || (m.paintTop + chunk.shift < bottom && m.paintBottom + chunk.shift > top));
  };
  Element* first = nullptr;
  size_t firstChunk = 0;
  for (; firstChunk < chunks_.size() && !first; ++firstChunk) {
    Chunk& chunk = *chunks_[firstChunk];
    if (!chunkMayReach(chunk)) continue;
    for (const Entry& e : chunk.entries) {
      if (reaches(e, chunk.shift)) {
        first = e.child;
        break;
      }
    }
  }
  if (!first) return {nullptr, nullptr};
  // Searched from the end, so the scan meets `first` itself at the latest.
  for (size_t i = chunks_.size(); i-- > 0;) {
    Chunk& chunk = *chunks_[i];
    if (!chunkMayReach(chunk)) continue;
    for (size_t j = chunk.entries.size(); j-- > 0;) {
      if (reaches(chunk.entries[j], chunk.shift)) return {first, chunk.entries[j].child};
    }
  }
  return {first, first};
}

// Updates the extent alone, not the place or height; the chunk's summary follows when it is next
// asked for.
void LineIndex::ChildExtentGrew(const Element& child) {
  Place p = Locate(&child);
  if (!p.chunk) return;
  Entry& e = p.chunk->entries[p.index];
  e.paintTop = child.paintTop;
  e.paintBottom = child.paintBottom;
  p.chunk->stale = true;
}

bool LineIndex::Order(const Element& a, const Element& b, bool& aFirst) const {
  // During a recording the chunks may still show the old list. On false, aFirst is not set and the
  // order must be found another way.
  if (recording_) return false;
  const Place pa = Locate(&a), pb = Locate(&b);
  if (!pa.chunk || !pb.chunk) return false;
  aFirst = Before(pa, pb);
  return true;
}

// Hands the collected changes over and empties them, so a second call reports nothing until
// children are placed or moved again.
std::vector<LineIndex::Range> LineIndex::TakeRepaint(LONG& movedFrom) {
  movedFrom = std::exchange(movedFrom_, kNothingMoved);
  return std::exchange(placed_, {});
}

// An index without entries counts as none, so a caller has only null to test for.
LineIndex* LineIndexOf(const Element& parent) {
  LineIndex* index = parent.drawing ? parent.drawing->lines.get() : nullptr;
  return index && index->Count() > 0 ? index : nullptr;
}

LONG ShiftOf(const Element& child) {
  const Element* parent = child.parent;
  if (!parent || !parent->drawing || !parent->drawing->lines) return 0;
  return parent->drawing->lines->ShiftOf(child);
}

// The child's real place in its parent. position.y alone lags behind while the chunk carries a
// shift; x is never shifted.
POINT PlaceOf(const Element& child) {
  return POINT{child.position.x, child.position.y + ShiftOf(child)};
}

}  // namespace flow
