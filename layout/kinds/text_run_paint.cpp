// The run's characters in its font and colour, the selected ones white on black, and the frame
// of a run inside an anchor.
#include <algorithm>
#include <string_view>

#include "foundation/text_helpers.h"
#include "layout/kinds/text_run.h"
#include "layout/paint/paint_kinds.h"
#include "layout/style/style_queries.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

namespace {

// Draws the run at the given point as one string, or in up to three pieces when part of it is
// selected: before, selected, after. The colour is worked out first, then the device context is
// changed, drawn with and put back. Painting also stores the clamped selection and its pixel edges
// in the run, and HitTestSelection later reads those edges. The box of an anchor run is painted by
// the base class under a temporary frame style.
constexpr COLORREF kLinkBlue = 0xFF0000;
constexpr COLORREF kSelectedInk = 0xFFFFFF;
constexpr COLORREF kSelectedGround = 0;
constexpr int kAnchorFrameStyle = PS_DASHDOTDOT;

COLORREF RunColor(const Element& run) {
  if (run.linkKind == Element::kLinkHref) {
    // Each ancestor up to the link that sets a colour replaces the blue: the outermost wins.
    COLORREF colour = kLinkBlue;
    for (const Element* a = run.parent; a; a = a->parent) {
      if (a->Style().colorSet) colour = paint::Resolved(*a, a->Style().color, colour);
      // The test comes after the colour is read, so the link's own colour still counts.
      if (a->tagCode == tag_code::kA) break;
    }
    return colour;
  }
  if (run.Style().colorSet || run.Style().colorInherited) return paint::Resolved(run, run.Style().color, 0);
  return 0;
}

}  // namespace

int Text::SelPaint(CDC* dc, LONG x, LONG y) {
  if (!dc || text.IsEmpty()) return 1;
  // Reordering works on this copy, so the run's own text keeps its order.
  CString shown(text.GetBuffer());
  if (Style().bidiOverride) ReorderBidiText(shown, Style().rtl);
  std::string_view all = shown.str();
  SelectFonts(dc, FALSE);
  COLORREF ink = RunColor(*this);
  COLORREF previousInk = dc->SetTextColor(ink);
  // Overridden text has already been reordered above, so right-to-left reading is not requested
  // for it as well.
  bool rtl = Style().rtl && !Style().bidiOverride;
  UINT previousAlign = dc->GetTextAlign();
  if (rtl) dc->SetTextAlign(previousAlign | TA_RTLREADING);
  const LONG length = static_cast<LONG>(all.size());
  bool drawn = false;
  if (selected) {
    selectionStart = text_run::FloorToChar(text, std::clamp<LONG>(selectionStart, 0, length));
    // The start is clamped first because it is the lower bound here. In a 5-byte text, 9 to 12
    // becomes 5 to 5, and the run is drawn unselected below.
    selectionEnd = std::clamp<LONG>(selectionEnd, selectionStart, length);
    if (selectionEnd > selectionStart) {
      size_t first = static_cast<size_t>(selectionStart);
      size_t end = static_cast<size_t>(text_run::CharEnd(text, selectionEnd - 1));
      end = std::min(end, all.size());
      std::string_view before = all.substr(0, first), chosen = all.substr(first, end - first),
                       after = all.substr(end);
      // The run's own measures, unless the characters are drawn reordered.
      auto width = [&](std::string_view part, size_t from) -> LONG {
        if (part.empty()) return 0;
        if (Style().bidiOverride) return dc->GetTextExtent(part).cx;
        return WidthBetween(static_cast<LONG>(from), static_cast<LONG>(from + part.size()));
      };
      const LONG beforeWidth = width(before, 0);
      const LONG chosenWidth = width(chosen, first);
      if (!before.empty()) dc->TextOut(x, y, before);
      // The selected ground shows only in opaque mode, where TextOut fills behind the characters.
      int mode = dc->SetBkMode(OPAQUE);
      COLORREF ground = dc->SetBkColor(kSelectedGround);
      dc->SetTextColor(kSelectedInk);
      dc->TextOut(x + beforeWidth, y, chosen);
      // Kept relative to the run's left edge, without x. Widths of 30 and 20 store 30 and 50,
      // while the pieces are drawn at x, x + 30 and x + 50.
      selectionStartPoint = POINT{beforeWidth, 0};
      selectionEndPoint = POINT{beforeWidth + chosenWidth, 0};
      dc->SetBkMode(mode);
      dc->SetBkColor(ground);
      dc->SetTextColor(ink);
      if (!after.empty()) dc->TextOut(x + beforeWidth + chosenWidth, y, after);
      drawn = true;
    }
  }
  if (!drawn) dc->TextOut(x, y, all);
  dc->SetTextAlign(previousAlign);
  dc->SetTextColor(previousInk);
  RestoreFonts(dc);
  return 1;
}

int Text::PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect) {
  if (linkKind != kLinkAnchor) return Element::PaintBox(dc, x, y, rect);
  WithStyleChangedFor(
      [](StyleBlock& s) {
        // Read before borderSet is raised below: a run with a border keeps its widths, any other
        // gets 1 on each side.
        const bool hadBorder = s.borderSet;
        for (BorderSide& side : s.borders) {
          side.style = kAnchorFrameStyle;
          side.color = static_cast<int>(kLinkBlue);
          if (!hadBorder) side.width = 1;
          side.styleOrWidthSet = 1;
          side.colorSet = 1;
        }
        s.borderSet = 1;
      },
      [&] { Element::PaintBox(dc, x, y, rect); });
  return 1;
}
