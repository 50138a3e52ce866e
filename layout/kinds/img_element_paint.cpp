// The image's painting: its picture fitted into the content rectangle, or a hatched grey frame
// with a text that says why there is none, the text's font height searched from 30 down until
// it fits; and the blue frame of an image inside a link.
#include <algorithm>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "foundation/localization.h"
#include "foundation/picture.h"
#include "foundation/services/control_services.h"
#include "layout/flow/box_values.h"
#include "layout/kinds/img_element.h"
#include "layout/paint/draw_helpers.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/region.h"

namespace {

constexpr COLORREF kFrameGrey = 0xA1A1A1;
constexpr COLORREF kLinkBlue = 0xFF0000;
constexpr COLORREF kTextColour = 0;
constexpr LONG kFrameWidth = 3;
constexpr LONG kLinkFrameWidth = 3;
constexpr LONG kFirstFontHeight = 30;
constexpr LONG kLastFontHeight = 7;
constexpr int kPlaceholderWeight = 100;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;

struct FittedText {
  LONG fontHeight = 0;  // 0: no height fits
  LONG textHeight = 0;
};

bool MakeFont(CFont& font, LONG height) {
  return font.CreateFont(height, 0, 0, 0, kPlaceholderWeight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                         0, "Arial");
}

// The height of the text word-wrapped into the rectangle's width at the font height.
LONG MeasureText(CDC* dc, const RECT& room, const CString& text, LONG fontHeight) {
  CFont font;
  if (!MakeFont(font, fontHeight)) return 0;
  CFont* previous = dc->SelectObject(&font);
  RECT calc = room;
  dc->DrawText(text.str(), &calc, kTextFormat | DT_CALCRECT);
  dc->SelectObject(previous);
  return calc.bottom - calc.top;
}

// The first font height from 30 down whose text is lower than the room: after 30, the height
// that would have fitted in proportion less one, then one less each time down to 7 (or to 1
// below 8).
FittedText FitText(CDC* dc, const RECT& room, const CString& text) {
  const LONG roomHeight = room.bottom - room.top;
  if (roomHeight <= 0 || room.right <= room.left || text.IsEmpty()) return {};
  LONG height = MeasureText(dc, room, text, kFirstFontHeight);
  if (height < roomHeight) return {kFirstFontHeight, height};
  // The text is at least as high as the room, which is not empty: never a division by zero.
  const LONG scaled = kFirstFontHeight * roomHeight / height - 1;
  if (scaled <= 1) return {};
  const LONG last = scaled < kLastFontHeight + 1 ? 1 : kLastFontHeight;
  for (LONG h = scaled; h >= last; --h) {
    height = MeasureText(dc, room, text, h);
    if (height < roomHeight) return {h, height};
  }
  return {};
}

void DrawFitted(CDC* dc, const RECT& room, const CString& text, const FittedText& fit) {
  if (fit.fontHeight <= 0) return;
  CFont font;
  if (!MakeFont(font, fit.fontHeight)) return;
  CFont* previous = dc->SelectObject(&font);
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF ink = dc->SetTextColor(kTextColour);
  const LONG top = room.top + (room.bottom - room.top - fit.textHeight) / 2;
  RECT place{room.left, top, room.right, top + fit.textHeight};
  dc->DrawText(text.str(), &place, kTextFormat);
  dc->SetTextColor(ink);
  dc->SetBkMode(mode);
  dc->SelectObject(previous);
}

CString Localised(const Element& e, const char* key, const char* english) {
  const ControlServices* control = e.owner ? e.owner->GetControl() : nullptr;
  const Localization* table = control ? control->GetLocalization() : nullptr;
  return table ? table->GetString(key, english) : CString(english);
}

}  // namespace

void CImgElement::DrawPlaceholderText(CDC* dc, const RECT& content, const CString& text,
                                      bool search) {
  RECT room = content;
  InflateRect(&room, -kFrameWidth, -kFrameWidth);
  if (search) {
    const FittedText fit = FitText(dc, room, text);
    placeholderFontHeight = fit.fontHeight;
    placeholderTextHeight = fit.textHeight;
  }
  if (room.bottom - room.top < placeholderTextHeight) return;
  DrawFitted(dc, room, text, FittedText{placeholderFontHeight, placeholderTextHeight});
}

int CImgElement::SelPaint(CDC* dc, LONG x, LONG y) {
  if (!dc) return 1;
  Guarded("CImgElement::SelPaint", [&] {
    const RECT b = flow::Borders(*this), p = flow::Paddings(*this);
    RECT c{box.left + b.left + p.left, box.top + b.top + p.top,
           box.right - b.right - p.right, box.bottom - b.bottom - p.bottom};
    OffsetRect(&c, x, y);
    const LONG width = c.right - c.left, height = c.bottom - c.top;
    auto frame = [&] {
      if (!frameBrush_) {
        frameBrush_ = std::make_unique<CBrush>();
        frameBrush_->CreateHatchBrush(HS_BDIAGONAL, kFrameGrey);
      }
      CRgn region;
      if (region.CreateRectRgnIndirect(&c)) dc->FrameRgn(&region, frameBrush_.get(), kFrameWidth, kFrameWidth);
    };
    if (illegalDimensions) {
      frame();
      DrawPlaceholderText(dc, c,
                          Localised(*this, "text/illegal-dimensions",
                                    "Illegal image dimensions, double-click to resize."),
                          true);
      placeholderDrawn = FALSE;
    } else if (picture && picture->Draw(&c, nullptr, dc, 0, 0)) {
      placeholderDrawn = FALSE;
    } else {
      frame();
      const bool search = width != paintedWidth || height != paintedHeight || !placeholderDrawn;
      DrawPlaceholderText(dc, c, Localised(*this, "text/no-image", "image cannot be displayed"),
                          search);
      placeholderDrawn = TRUE;
    }
    if (selected && !Extra().resizingState) InvertRectangle(dc, c);
    paintedWidth = width;
    paintedHeight = height;
  }, ReportException);
  return 1;
}

int CImgElement::PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) {
  if (linkKind != kLinkHref && linkKind != kLinkAnchor) return Element::PaintBox(dc, x, y, rect);
  // The frame is this paint's only: the style is put back whole afterwards.
  const bool anchor = linkKind == kLinkAnchor;
  int answer = 1;
  WithStyleChangedFor(
      [anchor](StyleBlock& s) {
        const bool hadBorder = s.borderSet;
        for (BorderSide& side : s.borders) {
          if (!hadBorder) side.width = kLinkFrameWidth;
          if (anchor) side.style = kBorderDashed;
          side.color = static_cast<int>(kLinkBlue);
          side.styleOrWidthSet = 1;
          side.colorSet = 1;
        }
        s.borderSet = 1;
      },
      [&] { answer = Element::PaintBox(dc, x, y, rect); });
  return answer;
}
