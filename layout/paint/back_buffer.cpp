/*
 * Serves requests for document rows from cached bitmaps, painting only what is missing or stale.
 * Show does the work: for each band the rows cross it looks the band up or makes it, moves its
 * window if needed, and calls the painter when it is dirty. CopyTo runs Show first and then blits
 * from the bands. Each Show takes a new clock value and stamps the bands it touches, which is how
 * Make tells the bands in use from those it may drop.
 */
#include "layout/paint/back_buffer.h"

#include <algorithm>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

BackBuffer::BackBuffer() = default;
BackBuffer::~BackBuffer() = default;

// Negative sizes become 0 before the comparison, so they do not count as a change from an empty
// buffer.
bool BackBuffer::SetSize(LONG width, LONG height) {
  width = std::max<LONG>(width, 0);
  height = std::max<LONG>(height, 0);
  if (width == width_ && height == height_) return false;
  width_ = width;
  height_ = height;
  bands_.clear();
  anyPainted_ = false;
  ++generation_;
  return true;
}

// At 4 bytes a pixel, a band 8192 wide takes 8 MiB, so 8 are kept; one 1000 wide would allow 65,
// which is cut to 12. A zero width skips the division.
size_t BackBuffer::BandsKept() const {
  const size_t bandBytes = static_cast<size_t>(BandWidth()) * kBandHeight * 4;
  return std::clamp<size_t>(bandBytes ? kBytesKept / bandBytes : kBandsKept, 1, kBandsKept);
}

void BackBuffer::InvalidateAll() {
  for (Band& band : bands_) band.dirty = true;
  anyPainted_ = false;
}

// Both ends are half-open: rows [0, 256) mark band 0 and leave band 1 as it was.
void BackBuffer::Invalidate(LONG top, LONG bottom) {
  for (Band& band : bands_) {
    LONG bandTop = band.index * kBandHeight;
    if (bandTop < bottom && bandTop + kBandHeight > top) band.dirty = true;
  }
}

BackBuffer::Band* BackBuffer::Find(LONG index) {
  for (Band& band : bands_) {
    if (band.index == index) return &band;
  }
  return nullptr;
}

// The pointer returned points into bands_, so it holds only until the next call that adds or drops
// bands. A band stamped with the current request ends the dropping, even above the limit. At
// height 600, band 2 starts at row 512 and gets 88 rows.
BackBuffer::Band* BackBuffer::Make(CDC* dc, LONG index, std::uint64_t request, size_t wanted) {
  // The bands shown least recently go first; those of this request stay.
  size_t keep = std::max(BandsKept(), wanted);
  while (bands_.size() >= keep) {
    auto oldest = std::min_element(bands_.begin(), bands_.end(), [](const Band& a, const Band& b) {
      return a.lastUse < b.lastUse;
    });
    if (oldest == bands_.end() || oldest->lastUse >= request) break;
    bands_.erase(oldest);
  }
  LONG top = index * kBandHeight;
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->CreateCompatibleBitmap(dc, BandWidth(), std::min(kBandHeight, height_ - top)))
    return nullptr;
  Band band;
  band.index = index;
  band.bitmap = std::move(bitmap);
  bands_.push_back(std::move(band));
  return &bands_.back();
}

LONG BackBuffer::WindowFor(LONG left, LONG right) const {
  // Centred on the columns asked for, so that scrolling near them keeps the band.
  const LONG spare = std::max<LONG>(0, BandWidth() - (right - left));
  // In a document 20000 wide, columns 10000 to 11000 leave 7192 spare, so the window starts at
  // 6404. When the band is as wide as the document, the result is 0.
  return std::clamp<LONG>(left - spare / 2, 0, width_ - BandWidth());
}

bool BackBuffer::Show(CDC* dc, LONG left, LONG right, LONG top, LONG bottom, const Painter& paint) {
  if (!dc || width_ <= 0 || height_ <= 0) return false;
  left = std::clamp<LONG>(left, 0, width_);
  right = std::clamp<LONG>(right, left, width_);
  top = std::max<LONG>(top, 0);
  bottom = std::min(bottom, height_);
  if (top >= bottom) return true;
  LONG first = top / kBandHeight;
  LONG last = (bottom - 1) / kBandHeight;
  std::uint64_t request = ++useClock_;
  // Raises Make's limit for a tall request, so that its own bands fit together: rows [200, 600)
  // need bands 0 to 2.
  size_t wanted = static_cast<size_t>(last - first + 1);
  bool all = true;
  for (LONG index = first; index <= last; ++index) {
    Band* band = Find(index);
    if (!band) {
      band = Make(dc, index, request, wanted);
      if (band) band->left = WindowFor(left, right);
    }
    if (!band) {
      all = false;
      continue;
    }
    band->lastUse = request;
    // Columns beyond the window (as far as it can hold them) move it, and it is painted anew.
    const LONG shown = std::min(right, left + BandWidth());
    // Without the cap in shown, a request wider than the window would never fit and would repaint
    // the band each time.
    if (left < band->left || shown > band->left + BandWidth()) {
      band->left = WindowFor(left, right);
      band->dirty = true;
    }
    if (!band->dirty) continue;
    dc->SelectObject(band->bitmap.get());
    paint(dc, band->left, index * kBandHeight);
    band->dirty = false;
    anyPainted_ = true;
  }
  return all;
}

BOOL BackBuffer::CopyTo(CDC* dc, CDC* target, int x, int y, int width, int height, LONG docX,
                        LONG docY, const Painter& paint) {
  if (!dc || !target || width <= 0 || height <= 0) return FALSE;
  LONG top = std::max<LONG>(docY, 0);
  LONG bottom = std::min<LONG>(docY + height, height_);
  if (top >= bottom) return TRUE;
  Show(dc, docX, docX + width, top, bottom, paint);
  for (LONG index = top / kBandHeight; index * kBandHeight < bottom; ++index) {
    Band* band = Find(index);
    // A band that Show could not make is passed over, and its part of the target is not drawn.
    if (!band || band->dirty) continue;
    // The columns asked for that the band's window holds.
    const LONG left = std::max<LONG>(docX, band->left);
    const LONG right = std::min<LONG>(docX + width, band->left + BandWidth());
    if (left >= right) continue;
    dc->SelectObject(band->bitmap.get());
    LONG bandTop = index * kBandHeight;
    LONG from = std::max(top, bandTop);
    LONG to = std::min(bottom, bandTop + kBandHeight);
    // With docY 200 and height 100, band 0 gives its rows 200 to 255 at y, and band 1 its rows 0
    // to 43 at y + 56.
    target->BitBlt(x + static_cast<int>(left - docX), y + static_cast<int>(from - docY),
                   static_cast<int>(right - left), static_cast<int>(to - from), dc,
                   static_cast<int>(left - band->left), static_cast<int>(from - bandTop), SRCCOPY);
  }
  return TRUE;
}

// The loop holds references into bands_, so fn must not add or drop bands.
void BackBuffer::ForEachPainted(CDC* dc, const std::function<void(LONG left, LONG top)>& fn) {
  if (!dc) return;
  for (Band& band : bands_) {
    if (band.dirty) continue;
    dc->SelectObject(band.bitmap.get());
    fn(band.left, band.index * kBandHeight);
  }
}

size_t BackBuffer::BytesHeld() const {
  size_t bytes = 0;
  for (const Band& band : bands_) {
    bytes += static_cast<size_t>(band.bitmap->Width()) * static_cast<size_t>(band.bitmap->Height()) * 4;
  }
  return bytes;
}

bool BackBuffer::IsPainted(LONG row) const {
  for (const Band& band : bands_) {
    if (band.index == row / kBandHeight) return !band.dirty;
  }
  return false;
}

bool BackBuffer::HoldsPainted(LONG top, LONG bottom) const {
  for (const Band& band : bands_) {
    LONG bandTop = band.index * kBandHeight;
    if (!band.dirty && bandTop < bottom && bandTop + kBandHeight > top) return true;
  }
  return false;
}
