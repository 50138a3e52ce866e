#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QString>
#include <string>

#include "platform/gdi/font.h"
#include "platform/gdi/internal/qt_font.h"
#include "platform/gdi/qt_font_source.h"

namespace {

LOGFONT Font(LONG height, LONG weight, BYTE italic) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfItalic = italic;
  return font;
}

int Measured(const LOGFONT& font, const std::string& text) {
  return QFontMetrics(MakeQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

}  // namespace

// Widths and metrics come from a cache: asked again, with fonts taking turns, after the cache was
// filled past its bound, and for texts too long to keep, they are still what Qt measures.
TEST(QtFontSource, CachedWidthsAndMetricsAreTheFontsOwn) {
  QtFontSource source;
  const LOGFONT small = Font(-12, 400, 0), big = Font(-30, 700, 1);
  const std::string words[] = {"Some", "bold and italic text", "fi ffl", "x"};
  for (int round = 0; round < 2; ++round) {
    for (const std::string& word : words) {
      EXPECT_EQ(source.GetTextWidth(small, word, false), Measured(small, word)) << word;
      EXPECT_EQ(source.GetTextWidth(big, word, false), Measured(big, word)) << word;
    }
  }
  EXPECT_GT(source.GetMetrics(big).tmHeight, source.GetMetrics(small).tmHeight);
  EXPECT_EQ(source.GetMetrics(big).tmItalic, 1);
  EXPECT_EQ(source.GetMetrics(small).tmWeight, 400);

  for (int i = 0; i < 70000; ++i) source.GetTextWidth(small, std::to_string(i), false);
  EXPECT_EQ(source.GetTextWidth(small, "Some", false), Measured(small, "Some"));
  const std::string longText(300, 'w');
  EXPECT_EQ(source.GetTextWidth(big, longText, false), Measured(big, longText));
  EXPECT_EQ(source.GetTextWidth(big, longText, false), Measured(big, longText));
  EXPECT_EQ(source.GetTextWidth(big, "", false), 0);
}
