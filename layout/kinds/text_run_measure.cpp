// A run measures its text on one line, once for each change of the text or of its font, piece by
// piece between break opportunities; the parent's lines break it, and the caret, the selection
// and the minimum width read the sums of the pieces.
#include <algorithm>

#include "layout/kinds/text_run.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

namespace {

constexpr unsigned char kMeasureBit = 1;    // of the text's mark and of the changed byte
constexpr unsigned char kMinWidthMark = 2;  // of the text's mark
constexpr BYTE kMinWidthChanged = 4;        // of the changed byte
constexpr LONG kLinkWeight = 100;

std::string_view View(const StrBuf& text) {
  return std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

int Text::CalcFontMetrics(CDC* dc) {
  Element::CalcFontMetrics(dc);
  if (linkKind != kLinkHref || Style().fontSet || Style().fontInherited) return 1;
  // A link without a font of its own: the default font, underlined.
  FontRequest link;
  link.weight = kLinkWeight;
  link.underline = TRUE;
  link.valid = TRUE;
  if (link != fontRequest) {
    fontRequest = link;
    changed = 0xFF;
  }
  return 1;
}

bool Text::NeedsMeasure() const {
  return (text.GetChangedMark() & kMeasureBit) || (changed & kMeasureBit) ||
         advances.Length() != static_cast<size_t>(text.GetLength());
}

void Text::Measure(CDC& dc) {
  TEXTMETRIC metrics;
  dc.GetTextMetrics(&metrics);
  const bool rightToLeft = Style().rtl && !Style().bidiOverride;
  const UINT align = rightToLeft ? dc.SetTextAlign(dc.GetTextAlign() | TA_RTLREADING) : 0;
  advances.Measure(dc, View(text));
  if (rightToLeft) dc.SetTextAlign(align);
  lastLineAscent = metrics.tmHeight - metrics.tmDescent;
  averageCharWidth = metrics.tmAveCharWidth;
  SetMeasured(metrics.tmHeight);
}

void Text::SetMeasured(LONG height) {
  measuredHeight = height;
  text.ClearChangedBits(kMeasureBit);
  changed &= static_cast<BYTE>(~kMeasureBit);
}

void Text::MeasureIfStale(CDC& dc) {
  if (NeedsMeasure()) Measure(dc);
}

int Text::CalcLayout(CDC* dc, BOOL, BOOL) {
  if (!text.IsEmpty()) ResolveBoxMetrics(dc, FALSE, FALSE);
  if (dc && NeedsMeasure()) {
    ascent = 0;
    SelectFonts(dc, FALSE);
    Measure(*dc);
    RestoreFonts(dc);
  }
  box = MeasuredBox();
  return 1;
}

LONG Text::WidthBetween(LONG from, LONG to) {
  const LONG length = text.GetLength();
  from = text_run::FloorToChar(text, std::clamp<LONG>(from, 0, length));
  to = text_run::FloorToChar(text, std::clamp<LONG>(to, 0, length));
  if (from >= to) return 0;
  LazyDC dc(*this);
  if (NeedsMeasure()) {
    if (!dc.Get()) return 0;
    Measure(*dc.Get());
  }
  const size_t first = advances.PieceAt(static_cast<size_t>(from));
  const size_t last = advances.PieceAt(static_cast<size_t>(to - 1));
  // Only an offset inside a piece has a part measured.
  const bool whole = (first == 0 ? from == 0 : from == advances.PieceEnd(first - 1)) &&
                     to == advances.PieceEnd(last);
  return AdvanceToPixels(advances.AdvanceBetween(whole ? nullptr : dc.Get(), View(text),
                                                 static_cast<size_t>(from),
                                                 static_cast<size_t>(to)));
}

LONG Text::BoundaryAtOrBeyond(LONG x, bool beyond) {
  auto reached = [&](LONG at) { return beyond ? at > x : at >= x; };
  if (reached(0)) return 0;
  if (text.IsEmpty()) return -1;
  LazyDC dc(*this);
  if (NeedsMeasure()) {
    if (!dc.Get()) return -1;
    Measure(*dc.Get());
  }
  // The piece whose end reaches x first, by its sums; then the character inside it.
  size_t low = 0, high = advances.PieceCount();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (reached(AdvanceToPixels(advances.SumTo(mid)))) high = mid;
    else low = mid + 1;
  }
  if (low == advances.PieceCount()) return -1;
  const size_t piece = low;
  const LONG start = piece == 0 ? 0 : advances.PieceEnd(piece - 1);
  const std::int64_t before = piece == 0 ? 0 : advances.SumTo(piece - 1);
  std::vector<LONG> ends;  // the characters' ends inside the piece; the piece's end last
  for (LONG i = start; i < advances.PieceEnd(piece); i = text_run::CharEnd(text, i))
    ends.push_back(text_run::CharEnd(text, i));
  size_t a = 0, b = ends.size() - 1;  // the piece's end reaches x
  while (a < b) {
    const size_t mid = (a + b) / 2;
    const std::string_view head = View(text).substr(static_cast<size_t>(start),
                                                    static_cast<size_t>(ends[mid] - start));
    const std::int64_t part = dc.Get() ? dc.Get()->GetTextAdvance(head) : 0;
    if (reached(AdvanceToPixels(before + part))) b = mid;
    else a = mid + 1;
  }
  return ends[a];
}

void Text::GetMinSize(SIZE& size) {
  if (!(text.GetChangedMark() & kMinWidthMark) && !(changed & kMinWidthChanged)) {
    size.cx = std::max(size.cx, cachedMinWidth);
    return;
  }
  LazyDC dc(*this);
  if (NeedsMeasure()) {
    if (!dc.Get()) return;
    Measure(*dc.Get());
  }
  text.ClearChangedBits(kMinWidthMark);
  changed &= static_cast<BYTE>(~kMinWidthChanged);
  // The widest piece between two break opportunities, its break character included.
  size.cx = std::max(size.cx, advances.WidestPiece());
  cachedMinWidth = size.cx;
}
