#pragma once
#include <cstddef>
#include <vector>

#include "platform/gdi/geometry.h"

// Where a rebar's bands go. Bands lie in rows across the rebar's width; a band with the break
// flag starts a new row. A band is its header (10 pixels with a gripper, else 2), its child and
// a 2-pixel right edge, and it is never narrower than that with its child's minimum width. In a
// row each band keeps the width it asked for, bands from the last shrink to their minimum when
// the row is too narrow, and the last band of the row takes whatever width is left. A row is as
// high as its highest child plus 2 pixels above and below.
struct RebarBandPlace {
  // In.
  bool breakBefore = false;
  bool gripper = false;
  int minChildWidth = 0;
  int childHeight = 0;
  int width = 0;  // the band's asked width, header included
  // Out.
  RECT rect{};
  RECT child{};
};

constexpr int kRebarGripperHeader = 10;
constexpr int kRebarPlainHeader = 2;
constexpr int kRebarBandEdge = 2;
constexpr int kRebarRowMargin = 2;

int RebarBandMinWidth(const RebarBandPlace& band);
// Lays the bands out; answers the rebar's height (the bottom of the last row; 0 without bands).
int LayoutRebarBands(std::vector<RebarBandPlace>& bands, int width);
// The band i of the row takes the least room, or as much as the others in its row leave.
void MinimizeRebarBand(std::vector<RebarBandPlace>& bands, std::size_t index);
void MaximizeRebarBand(std::vector<RebarBandPlace>& bands, std::size_t index, int width);
