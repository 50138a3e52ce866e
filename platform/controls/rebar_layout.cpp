/*
 * Turns the asked widths into rectangles, row by row from the top. The layout writes only rect and
 * child and keeps the asked widths, so bands squeezed by a narrow rebar get their width back when
 * it grows. Minimizing and maximizing change only asked widths; nothing moves until the next
 * layout.
 */
#include "platform/controls/rebar_layout.h"

#include <algorithm>

namespace {

// The first band of the row that holds the band at index, and the end of that row.
std::pair<size_t, size_t> RowOf(const std::vector<RebarBandPlace>& bands, size_t index) {
  // The very first band opens a row even without its break flag. The index must lie inside the
  // vector.
  size_t first = index;
  while (first > 0 && !bands[first].breakBefore) --first;
  size_t end = index + 1;
  while (end < bands.size() && !bands[end].breakBefore) ++end;
  return {first, end};
}

}  // namespace

int RebarBandMinWidth(const RebarBandPlace& band) {
  return (band.gripper ? kRebarGripperHeader : kRebarPlainHeader) + std::max(0, band.minChildWidth) +
         kRebarBandEdge;
}

int LayoutRebarBands(std::vector<RebarBandPlace>& bands, int width) {
  int top = 0;
  for (size_t first = 0; first < bands.size();) {
    auto [begin, end] = RowOf(bands, first);
    int rowHeight = 0;
    std::vector<int> widths;
    int used = 0;
    for (size_t i = begin; i < end; ++i) {
      int w = std::max(bands[i].width, RebarBandMinWidth(bands[i]));
      widths.push_back(w);
      used += w;
      rowHeight = std::max(rowHeight, bands[i].childHeight);
    }
    // Too wide: the bands give way from the last; too narrow: the last band takes the rest.
    for (size_t k = widths.size(); k-- > 0 && used > width;) {
      // With width 150 and two bands asking 100, minimum 60 each, the last gives 40 and the first
      // the missing 10: 90 and 60. If even the minimums do not fit, the row runs past the width.
      int least = RebarBandMinWidth(bands[begin + k]);
      int give = std::min(widths[k] - least, used - width);
      widths[k] -= give;
      used -= give;
    }
    if (used < width) widths.back() += width - used;
    rowHeight += 2 * kRebarRowMargin;
    int x = 0;
    for (size_t i = begin; i < end; ++i) {
      RebarBandPlace& band = bands[i];
      int w = widths[i - begin];
      band.rect = RECT{x, top, x + w, top + rowHeight};
      int header = band.gripper ? kRebarGripperHeader : kRebarPlainHeader;
      band.child = RECT{x + header, top + kRebarRowMargin, x + w - kRebarBandEdge,
                        top + kRebarRowMargin + band.childHeight};
      x += w;
    }
    top += rowHeight;
    first = end;
  }
  return top;
}

void MinimizeRebarBand(std::vector<RebarBandPlace>& bands, size_t index) {
  // A band that ends its row still gets the leftover width at layout.
  if (index < bands.size()) bands[index].width = RebarBandMinWidth(bands[index]);
}

void MaximizeRebarBand(std::vector<RebarBandPlace>& bands, size_t index, int width) {
  if (index >= bands.size()) return;
  auto [begin, end] = RowOf(bands, index);
  int others = 0;
  for (size_t i = begin; i < end; ++i) {
    if (i == index) continue;
    bands[i].width = RebarBandMinWidth(bands[i]);
    others += bands[i].width;
  }
  // The band's own minimum wins when the others leave less.
  bands[index].width = std::max(RebarBandMinWidth(bands[index]), width - others);
}
