#pragma once
#include <memory>
#include <string>

#include "layout/tree/element_drawing.h"
#include "tests/layout/flow/layout_fixture.h"

// A laid-out document painted through its back buffer, under fixed metrics, into a canvas the
// test reads pixels from.
class PaintTest : public LayoutTest {
 protected:
  static constexpr COLORREF kUnpainted = 0x123456;
  static constexpr COLORREF kRed = 0x0000FF;
  static constexpr COLORREF kBlue = 0xFF0000;
  static constexpr COLORREF kGreen = 0x00FF00;
  static constexpr COLORREF kBlack = 0x000000;
  static constexpr COLORREF kWhiteColour = 0xFFFFFF;

  // The rows [top, top + height) of the document copied out of the back buffer.
  std::unique_ptr<Canvas> Shot(LONG height = 300, LONG top = 0, LONG width = kWidth) {
    auto canvas = std::make_unique<Canvas>(width, height, kUnpainted);
    body->CopyBackBuffer(&canvas->dc, 0, 0, width, height, 0, top);
    return canvas;
  }
  // The element's box in document coordinates.
  static RECT DocBox(Element* e) {
    RECT r = e->box;
    e->ToAbsoluteRect(r);
    return r;
  }
  BackBuffer& Buffer() { return *body->drawing->backBuffer; }
};
