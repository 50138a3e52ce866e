// Text of the device context: measured by the process's font source, drawn with Qt's fonts.
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/fixed_font_source.h"
#include "platform/gdi/font_source.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/dc_impl.h"
#include "platform/gdi/internal/qt_font.h"

namespace {

// Measures, breaks and draws UTF-8 text. Widths and heights come from the process's FontSource and
// Qt only paints the glyphs, so the layout does not depend on Qt's own measures. DrawText strips
// the prefixes, breaks the text into lines and measures them, then either reports the bounds or
// places each line through DrawTextLine, which TextOut calls directly. TextOut and the measuring
// methods take the reading direction from the context's text alignment, while DrawText takes it
// from its format flags.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Draws one line of text with its cell's top-left at (x, y).
void DrawTextLine(CDC::Impl& d, QPainter& painter, int x, int y, std::string_view text, bool rtl) {
  FontSource& source = GetFontSource();
  const LOGFONT& font = d.state.font;
  TEXTMETRIC tm = source.GetMetrics(font);
  int width = source.GetTextWidth(font, text, rtl);
  QRect cell(x, y, width, tm.tmHeight);
  // The background has to be painted before the glyphs, and covers the measured cell rather than
  // the shapes of the letters.
  if (d.state.bkMode == OPAQUE && width > 0)
    painter.fillRect(cell, QColor::fromRgb(ToQRgb(d.state.bkColour)));
  // Reported before the early return below, because the background may have been painted even when
  // no glyphs follow.
  d.Changed(cell);
  if (text.empty() || !QtFontsAvailable()) return;
  QFont qfont = MakeQFont(font);
  painter.setFont(qfont);
  painter.setPen(QColor::fromRgb(ToQRgb(d.state.textColour)));
  int advance = source.GetFixedAdvance(font);
  if (advance > 0) {
    // Each character in its own cell, so that drawing agrees with the fixed measures.
    int count = CountCharacters(text);
    int i = 0;
    // pos moves in bytes and i in characters, as a UTF-8 character may take several bytes.
    for (size_t pos = 0; pos < text.size(); ++i) {
      size_t end = NextCharacterEnd(text, pos);
      // Right-to-left text fills the cells from the far end: of three characters with an advance
      // of 8 at x = 10, the first goes to slot 2 and is drawn at 26.
      int slot = rtl ? count - 1 - i : i;
      painter.drawText(QPointF(x + slot * advance, y + tm.tmAscent),
                       ToQString(text.substr(pos, end - pos)));
      pos = end;
    }
    return;
  }
  QTextLayout layout(ToQString(text), qfont);
  QTextOption option;
  option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  option.setAlignment(rtl ? Qt::AlignRight : Qt::AlignLeft);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // The line gets exactly the measured width, so right alignment of right-to-left text ends at the
  // cell's right edge.
  if (line.isValid()) line.setLineWidth(width);
  layout.endLayout();
  // The layout is placed by its top and not its baseline, so the difference of the ascents is made
  // up: with tmAscent 12 and a line ascent of 14 it starts 2 pixels above y, and the baseline
  // lands on y + 12.
  if (line.isValid()) layout.draw(&painter, QPointF(x, y + tm.tmAscent - line.ascent()));
}

// DrawText's lines: line feeds split unless single-line; with word breaks, words move to the
// next line when the rectangle's width is passed (a longer word keeps a line of its own).
std::vector<std::string> BreakLines(const std::string& text, const LOGFONT& font, int width,
                                    UINT format) {
  FontSource& source = GetFontSource();
  std::vector<std::string> paragraphs;
  if (format & DT_SINGLELINE) {
    std::string line = text;
    // Line feeds turn into spaces so that the words on both sides stay apart, while carriage
    // returns vanish.
    std::replace(line.begin(), line.end(), '\n', ' ');
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    paragraphs.push_back(line);
  } else {
    std::string current;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') {
        paragraphs.push_back(current);
        current.clear();
      } else {
        current += c;
      }
    }
    // Runs even when current is empty, so there is at least one line, and text that ends with a
    // line feed gets an empty last line that counts towards the height.
    paragraphs.push_back(current);
  }
  if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paragraphs;
  bool rtl = (format & DT_RTLREADING) != 0;
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    std::string line;
    size_t pos = 0;
    // The <= admits an empty paragraph and one that ends with a space; find and substr both accept
    // a position equal to the size.
    while (pos <= paragraph.size()) {
      size_t space = paragraph.find(' ', pos);
      std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos
                                                                         : space - pos);
      std::string candidate = line.empty() ? word : line + " " + word;
      // The joined line is measured as a whole, not as a sum of word widths. With 10 pixels a
      // character and a width of 50, "aa bb cc" keeps "aa bb" (50 is not more than 50) and moves
      // "cc" to the next line. An empty line takes any word, so an overlong one can't loop or
      // vanish.
      if (!line.empty() && source.GetTextWidth(font, candidate, rtl) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      if (space == std::string::npos) break;
      pos = space + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

// Drops each prefix mark and keeps the character after it, so "Save && E&xit" becomes "Save &
// Exit". A single mark at the very end is dropped. No underline is remembered.
std::string StripPrefixes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

BOOL CDC::TextOut(int x, int y, std::string_view text) {
  Impl& d = *impl_;
  QPainter painter;
  if (!d.Begin(painter)) return FALSE;
  DrawTextLine(d, painter, x, y, text, (d.state.textAlign & TA_RTLREADING) != 0);
  return TRUE;
}

CSize CDC::GetTextExtent(std::string_view text) const {
  if (!impl_->valid) return CSize();
  FontSource& source = GetFontSource();
  const LOGFONT& font = impl_->state.font;
  bool rtl = (impl_->state.textAlign & TA_RTLREADING) != 0;
  return CSize(source.GetTextWidth(font, text, rtl), source.GetMetrics(font).tmHeight);
}

std::int64_t CDC::GetTextAdvance(std::string_view text) const {
  if (!impl_->valid || text.empty()) return 0;
  return GetFontSource().GetTextAdvance(impl_->state.font, text,
                                        (impl_->state.textAlign & TA_RTLREADING) != 0);
}

// Unlike GetTextExtent, which answers a default CSize for an invalid context, this tells the
// caller of the failure and leaves the size untouched.
BOOL CDC::GetTextExtentPoint32(std::string_view text, SIZE* size) const {
  if (!size || !impl_->valid) return FALSE;
  *size = GetTextExtent(text);
  return TRUE;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
  if (!metrics || !impl_->valid) return FALSE;
  *metrics = GetFontSource().GetMetrics(impl_->state.font);
  return TRUE;
}

int CDC::DrawText(std::string_view text, RECT* rect, UINT format) {
  Impl& d = *impl_;
  if (!d.valid || !rect) return 0;
  std::string plain = (format & DT_NOPREFIX) ? std::string(text) : StripPrefixes(text);
  FontSource& source = GetFontSource();
  const LOGFONT& font = d.state.font;
  bool rtl = (format & DT_RTLREADING) != 0;
  int lineHeight = source.GetMetrics(font).tmHeight;
  int boxWidth = rect->right - rect->left;
  // Lines must be broken and measured with the same font and reading direction that DrawTextLine
  // uses, or the alignment below would not match what is drawn.
  std::vector<std::string> lines = BreakLines(plain, font, boxWidth, format);
  std::vector<int> widths;
  int widest = 0;
  for (const std::string& line : lines) {
    widths.push_back(source.GetTextWidth(font, line, rtl));
    widest = std::max(widest, widths.back());
  }
  int height = lineHeight * static_cast<int>(lines.size());
  // Answered before Begin, so measuring neither opens a painter nor reports a change.
  if (format & DT_CALCRECT) {
    bool wrapped = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    // Wrapped text keeps at least the given width: a box of 100 stays 100 for a widest line of 80
    // and grows to 130 for a word of 130. Unwrapped text takes the widest line exactly, so the box
    // may shrink.
    rect->right = rect->left + (wrapped ? std::max(boxWidth, widest) : widest);
    rect->bottom = rect->top + height;
    return height;
  }
  QPainter painter;
  if (!d.Begin(painter)) return 0;
  if (!(format & DT_NOCLIP)) {
    QRect box = ToQRect(*rect);
    // The box narrows a clip the context already has; only without one may it become the whole
    // clip.
    painter.setClipRect(box, d.state.clipped ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies to single-line text only. A line taller than the box gets a
    // negative offset: a height of 20 and a line of 30 start 5 pixels above the top.
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  // Lines below the rectangle are still drawn; the clip cuts them off unless DT_NOCLIP is given.
  // Each line is aligned by its own width, so centring one of 60 in a box of 100 starts it 20
  // pixels in.
  for (size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (boxWidth - widths[i]) / 2;
    else if (format & DT_RIGHT) x = rect->right - widths[i];
    DrawTextLine(d, painter, x, y, lines[i], rtl);
  }
  return height;
}
