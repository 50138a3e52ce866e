/*
 * Measures text by arithmetic alone: a width is the count of UTF-8 characters times one advance.
 * The request passes its weight, style flags and character set through to the metrics, while its
 * height has no effect. Counting works by stepping from one character end to the next.
 */
#include "platform/gdi/fixed_font_source.h"

FixedFontSource::FixedFontSource(int advance, int ascent, int descent)
    : advance_(advance), ascent_(ascent), descent_(descent) {}

TEXTMETRIC FixedFontSource::GetMetrics(const LOGFONT& font) {
  TEXTMETRIC tm;
  tm.tmHeight = ascent_ + descent_;
  tm.tmAscent = ascent_;
  tm.tmDescent = descent_;
  tm.tmAveCharWidth = advance_;
  tm.tmMaxCharWidth = advance_;
  tm.tmWeight = font.lfWeight ? font.lfWeight : 400;
  tm.tmItalic = font.lfItalic;
  tm.tmUnderlined = font.lfUnderline;
  tm.tmStruckOut = font.lfStrikeOut;
  tm.tmCharSet = font.lfCharSet;
  return tm;
}

int FixedFontSource::GetTextWidth(const LOGFONT&, std::string_view text, bool) {
  return CountCharacters(text) * advance_;
}

size_t NextCharacterEnd(std::string_view text, size_t i) {
  auto lead = static_cast<unsigned char>(text[i]);
  size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  size_t next = i + 1;
  // The lead byte only sets an upper limit: a sequence cut short by the text's end or by a
  // non-continuation byte ends there. For the bytes E2 82 41 the first character ends at 2, not 3,
  // and 41 counts on its own.
  while (next < i + length && next < text.size() &&
         (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
    ++next;
  return next;
}

int CountCharacters(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); i = NextCharacterEnd(text, i)) ++count;
  return count;
}
