// A run measures its text on one line, once for each change of the text or of its font; the
// parent's lines break it.
#include <algorithm>

#include "layout/flow/word_breaks.h"
#include "layout/kinds/text_run.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/text_encoding.h"

namespace {

constexpr unsigned char kMeasureBit = 1;    // of the text's mark and of the changed byte
constexpr unsigned char kMinWidthMark = 2;  // of the text's mark
constexpr BYTE kMinWidthChanged = 4;        // of the changed byte
constexpr LONG kLinkWeight = 100;

}  // namespace

int Text::CalcFontMetrics(CDC* dc) {
  Element::CalcFontMetrics(dc);
  if (linkKind != kLinkHref || Style().fontSet || Style().fontInherited) return 1;
  // A link without a font of its own: the default font, underlined.
  FontRequest link;
  link.weight = kLinkWeight;
  link.underline = TRUE;
  link.valid = TRUE;
  bool same = link.height == fontRequest.height && link.weight == fontRequest.weight &&
              !fontRequest.italic && fontRequest.underline && !fontRequest.strikeOut &&
              fontRequest.faceName.empty() && fontRequest.valid;
  if (!same) {
    fontRequest = link;
    changed = 0xFF;
  }
  return 1;
}

int Text::CalcLayout(CDC* dc, BOOL, BOOL) {
  if (!text.IsEmpty()) ResolveBoxMetrics(dc, FALSE, FALSE);
  if ((!(text.GetChangedMark() & kMeasureBit) && !(changed & kMeasureBit)) || !dc) {
    box = editRect;
    return 1;
  }
  text.ClearChangedBits(kMeasureBit);
  changed &= static_cast<BYTE>(~kMeasureBit);
  ascent = 0;
  box = RECT{};
  {
    SelectFonts(dc, FALSE);
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    if (!text.IsEmpty()) {
      const bool rightToLeft = Style().rtl && !Style().bidiOverride;
      UINT align = rightToLeft ? dc->SetTextAlign(dc->GetTextAlign() | TA_RTLREADING) : 0;
      SIZE extent = dc->GetTextExtent(
          std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetLength())));
      if (rightToLeft) dc->SetTextAlign(align);
      box.right = extent.cx;
    }
    box.bottom = metrics.tmHeight;
    lastLineAscent = metrics.tmHeight - metrics.tmDescent;
    averageCharWidth = metrics.tmAveCharWidth;
    RestoreFonts(dc);
  }
  editRect = box;
  return 1;
}

void Text::GetMinSize(SIZE& size) {
  if (!(text.GetChangedMark() & kMinWidthMark) && !(changed & kMinWidthChanged)) {
    size.cx = std::max(size.cx, cachedMinSize.cx);
    return;
  }
  text.ClearChangedBits(kMinWidthMark);
  changed &= static_cast<BYTE>(~kMinWidthChanged);
  CDC* dc = CreateMemoryDC();
  if (!dc) return;
  // The widest piece between two break opportunities, its break character included.
  std::string_view chars(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
  LONG widest = 0;
  size_t start = 0;
  for (size_t i = 0; i < chars.size();) {
    size_t length = 1;
    char32_t c = CodePointAt(chars, i, &length);
    i += length;
    if (IsBreakableAfter(c) || i >= chars.size()) {
      widest = std::max(widest, dc->GetTextExtent(chars.substr(start, i - start)).cx);
      start = i;
    }
  }
  ReleaseMemoryDC();
  size.cx = std::max(size.cx, widest);
  cachedMinSize = size;
}
