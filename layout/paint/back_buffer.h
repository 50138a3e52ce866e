#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/windows_types.h"

class CBitmap;
class CDC;

// The root's back buffer: the document's pixels, as wide as the root and as tall as the
// document, held as horizontal bands of kBandHeight rows. A band holds the columns of a window
// at most kMaxBandWidth wide, placed over the columns shown. A band is made and painted when it
// is first shown, painted again when shown after a change marked it dirty or when the view
// scrolls past its window, and dropped (least recently shown first) when more than the bands
// kept are held, so that memory follows the view, not the document's height or width.
//
// Invariants: every held band lies inside the size; a band's bitmap is kBandHeight rows (the
// last band fewer) of BandWidth() columns from its left column, which lies in [0, width -
// BandWidth()]; at most max(BandsKept(), the bands of the largest request in progress) bands
// are held.
class BackBuffer {
 public:
  static constexpr LONG kBandHeight = 256;
  static constexpr size_t kBandsKept = 12;
  // The widest window a band holds: wider than any view.
  static constexpr LONG kMaxBandWidth = 8192;
  // Fewer bands are kept when they would hold more than this (a very wide page).
  static constexpr size_t kBytesKept = size_t{64} << 20;
  // Paints the document from column `left` and row `top` into the context, whose selected
  // bitmap is the band.
  using Painter = std::function<void(CDC* dc, LONG left, LONG top)>;

  BackBuffer();
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // A new size drops every band; the same size keeps them. true when the size changed.
  bool SetSize(LONG width, LONG height);
  LONG Width() const { return width_; }
  LONG Height() const { return height_; }
  LONG BandWidth() const { return std::min(width_, kMaxBandWidth); }
  // How many times the size changed: the buffer was made again.
  int Generation() const { return generation_; }

  void InvalidateAll();
  // The held bands that rows [top, bottom) cross become dirty.
  void Invalidate(LONG top, LONG bottom);

  // Makes and paints (when dirty) every band rows [top, bottom) cross, each holding columns
  // [left, right) as far as its window is wide. false when a band could not be made (it is
  // skipped).
  bool Show(CDC* dc, LONG left, LONG right, LONG top, LONG bottom, const Painter& paint);
  bool Show(CDC* dc, LONG top, LONG bottom, const Painter& paint) {
    return Show(dc, 0, BandWidth(), top, bottom, paint);
  }
  // Copies rows [docY, docY + height) from column docX of the document to (x, y) of the target,
  // painting the bands first. Rows outside the document are not copied.
  BOOL CopyTo(CDC* dc, CDC* target, int x, int y, int width, int height, LONG docX, LONG docY,
              const Painter& paint);
  // Runs fn(band left, band top) for every held band that is painted, its bitmap selected into
  // dc: what an incremental repaint draws over.
  void ForEachPainted(CDC* dc, const std::function<void(LONG left, LONG top)>& fn);

  size_t BandsHeld() const { return bands_.size(); }
  // Whether a band may be held and painted (false from the last change of size or
  // InvalidateAll until a band is painted).
  bool HoldsPaintedBands() const { return anyPainted_; }
  // kBandsKept, or fewer for a width whose bands would hold more than kBytesKept; at least one.
  size_t BandsKept() const;
  size_t BytesHeld() const;
  // Whether the band holding the row is held and painted.
  bool IsPainted(LONG row) const;
  // Whether a held, painted band crosses rows [top, bottom).
  bool HoldsPainted(LONG top, LONG bottom) const;

 private:
  struct Band {
    LONG index = 0;
    LONG left = 0;  // the document column of the bitmap's first
    std::unique_ptr<CBitmap> bitmap;
    bool dirty = true;
    std::uint64_t lastUse = 0;
  };
  Band* Find(LONG index);
  Band* Make(CDC* dc, LONG index, std::uint64_t request, size_t wanted);
  // The window's left column for a band to show columns [left, right).
  LONG WindowFor(LONG left, LONG right) const;

  LONG width_ = 0;
  LONG height_ = 0;
  int generation_ = 0;
  std::uint64_t useClock_ = 0;
  bool anyPainted_ = false;
  std::vector<Band> bands_;
};
