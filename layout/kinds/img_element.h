#pragma once
#include <memory>

#include "layout/kinds/small_kinds.h"

class CBrush;
class Picture;

// img: an object-like element written as an empty element. It takes its picture from the
// document's image cache, sizes itself from its width and height (pixels or percentages) or
// from the picture, and paints the picture fitted into its box, or a hatched frame with a
// text when the picture cannot be drawn or a percentage height has nothing to refer to.
class CImgElement : public Element {
 public:
  ~CImgElement() override;

  Picture* picture = nullptr;  // owned by the document's image cache
  BOOL loaded = FALSE;         // the picture was asked for
  BOOL illegalDimensions = FALSE;
  // The content rectangle's size at the last paint.
  LONG paintedWidth = 0;
  LONG paintedHeight = 0;
  // The font height the placeholder text fitted with at the last paint (0: none fitted), and
  // the text's height at it.
  LONG placeholderFontHeight = 30;
  LONG placeholderTextHeight = 0;
  BOOL placeholderDrawn = FALSE;

  // An image has no font.
  int CalcFontMetrics(CDC* dc) override;
  // The "src" (any case; "www." completed with "http://" in the attribute), resolved against
  // the document's base URL, from the image cache.
  void LoadResources() override;
  // The width and height from the style or the picture, 75 x 75 without either, 100 x 100
  // for a percentage height with nothing to refer to; then the borders (or 3 pixels for a link
  // frame) and the paddings. The image stands on the line's base line.
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  // The box width, 0 for a percentage width.
  void GetMinSize(SIZE& size) override;
  // The picture fitted into the content rectangle, or the placeholder (img_element_paint.cpp).
  int SelPaint(CDC* dc, LONG x, LONG y) override;
  // Inside a link a blue frame, 3 pixels wide without a border, dashed inside an anchor.
  int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) override;
  // Selects the image alone: 1 when it was not selected before.
  BOOL OnClick(LONG x, LONG y, POINT& point, LONG& height, BOOL& changed) override;
  // The caret beside the image, at the edge nearer the point, on its bottom.
  BOOL CaretFromPoint(LONG x, LONG y, POINT& point, LONG& height, LONG& index) override;
  BOOL HitTestSelection(LONG x, LONG y) override;

 private:
  // The placeholder's text in the content rectangle, the font height searched from 30 down.
  void DrawPlaceholderText(CDC* dc, const RECT& content, const CString& text, bool search);
  std::unique_ptr<CBrush> frameBrush_;

  QN_ELEMENT_KIND_CONSTRUCTOR(CImgElement)
};
