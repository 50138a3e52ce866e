#pragma once
#include <cstddef>
#include <vector>

#include "layout/tree/element.h"

// The root's float list, kept in document order, and what the lines of each block being built
// have already passed on it: placing a child walks only the floats that can still stand in its
// way, not every float placed above it.
namespace flow {

// Joins or leaves the root's float list as the element's float style says.
void KeepOnFloatList(Element& e);

// A comes before b in document order (an ancestor before its descendants). Costs the depth and
// the number of siblings between the two.
bool Precedes(const Element* a, const Element* b);

// A whole layout of the root lays the float list down again: the floats join in the order the
// layout reaches them, which is document order, so a block's floats follow everything before it.
class FloatListRebuild {
 public:
  explicit FloatListRebuild(Element& e);  // nothing unless e is the root and no rebuild runs
  ~FloatListRebuild();
  FloatListRebuild(const FloatListRebuild&) = delete;
  FloatListRebuild& operator=(const FloatListRebuild&) = delete;

 private:
  Element* root_ = nullptr;
};

// The lines of one block while they are built, as the float walk sees them. A band starts from
// what the band of the enclosing block passed (a float or a table cell, whose children see only
// the floats inside it, starts afresh). Invariant, while the band is open and in step with the
// list: every float before `next_` on the list lies before the block in document order or in
// one of its finished lines (or, in a float's or a cell's band, outside it); those not in
// `pending_` reach no lower than `passedBottom_` in the block's box (the bottom of their margin
// rectangle, or one below its top when that is lower) and have not moved in it since;
// `pending_` holds the others, in list order.
class FloatBand {
 public:
  FloatBand(Element& block, BOOL positionOnly);
  ~FloatBand();
  FloatBand(const FloatBand&) = delete;
  FloatBand& operator=(const FloatBand&) = delete;

  // A line of the block ended; the next starts at nextTop in the block's box.
  void LineDone(LONG nextTop);
  // The lines place this child now: those before it are placed.
  void Placing(const Element* child) { current_ = child; }
  // The lines are built: alignment and paddings may move the children from now on.
  void Close() { open_ = false; }

 private:
  friend struct BandAccess;
  friend bool FloatsNear(Element&, Element&, LONG, LONG, std::vector<Element*>&);
  friend void FloatsInside(Element&, std::vector<Element*>&);
  friend void ForgetPassedFloats(Element&);
  bool InStep() const;
  // The block's child was placed by these lines.
  bool Placed(const Element& child) const;
  // A float outside the block comes before it (the last one found after it is kept).
  bool BeforeBlock(Element& f);

  Element* block_ = nullptr;
  Element* root_ = nullptr;
  // Only the floats inside this float or cell can reach the block's children (null: any).
  Element* scope_ = nullptr;
  bool active_ = false;
  bool open_ = false;
  bool positionOnly_ = false;
  bool startKnown_ = false;  // start_ is where the block's own floats begin on the list
  size_t start_ = 0;
  size_t next_ = 0;
  Element* lastPassed_ = nullptr;  // the list's entry at next_ - 1 when it was passed
  Element* firstAfter_ = nullptr;  // a float known to follow the block
  std::vector<Element*> pending_;
  LONG passedBottom_ = 0;
  bool passedAny_ = false;
  DWORD floor_ = 0;  // children the lines placed carry a line mark above it
  const Element* current_ = nullptr;
};

// The floats that may stand in the way of the child at document height y (its box `height`
// high), in list order. Returns true when all of them come before the child in document order
// or lie inside it (the innermost band that answers for the child knew); false when `out` is
// the whole list, whose order the caller must still check.
bool FloatsNear(Element& root, Element& child, LONG y, LONG height, std::vector<Element*>& out);

// The floats inside e, in list order.
void FloatsInside(Element& e, std::vector<Element*>& out);

// A float moved down after the lines passed it: no band may rely on what it passed.
void ForgetPassedFloats(Element& root);

}  // namespace flow
