#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

namespace {

// The text cut after every space, hyphen and the like, as text runs cut it.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    pieces.back() += c;
    if (c == ' ' || c == '-' || c == '!' || c == '?' || c == ')') pieces.emplace_back();
  }
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

}  // namespace

// The unrounded advances of the pieces between break opportunities add up to the width of the
// whole text as Qt measures it, in every script and font: a run measured piece by piece lays out
// as one measured whole.
TEST(QtFontSource, PieceAdvancesAddUpToTheWholeText) {
  const std::string texts[] = {
      "The quick brown fox jumps over the lazy dog; fi ffl AV To (well-known) words!",
      "Καλημέρα κόσμε, ένα κείμενο με τόνους και διαλυτικά ϊ ΰ",
      "Съешь же ещё этих мягких французских булок, да выпей чаю",
      "שלום עולם, זוהי פסקה הנכתבת מימין לשמאל עם English באמצע",
      "مرحبا بالعالم. هذه فقرة تكتب من اليمين إلى اليسار مع كلمات متصلة",
      "mixed עברית and العربية with 123 numbers (and) punctuation?!",
  };
  QtFontSource source;
  for (const LOGFONT& font : {Font(-16, 400, 0), Font(-13, 700, 1), Font(-23, 400, 0)}) {
    for (const std::string& text : texts) {
      std::int64_t sum = 0;
      std::string prefix;
      for (const std::string& piece : Pieces(text)) {
        sum += source.GetTextAdvance(font, piece, false);
        prefix += piece;
        EXPECT_EQ(AdvanceToPixels(sum), Measured(font, prefix)) << prefix;
      }
      EXPECT_EQ(source.GetTextWidth(font, text, false), Measured(font, text)) << text;
    }
  }
}

// Printable ASCII added up from its characters measures exactly as the text shaped whole, in
// faces that join letters ("fi", "ffl") and in those that do not, for every neighbour pair.
TEST(QtFontSource, AsciiAddedUpIsTheShapedAdvance) {
  std::string everyCharacter;
  for (char c = 0x20; c < 0x7F; ++c) everyCharacter += c;
  std::vector<std::string> texts = {everyCharacter, "office ", "waffle", "fluffy ffi", "AV To Ta",
                                    "-- ... ``''", "1234567890", "x"};
  for (char c = 0x20; c < 0x7F; ++c)  // every pair once: c before and after each character
    texts.push_back(std::string(1, c) + everyCharacter + std::string(1, c));
  QtFontSource source;
  LOGFONT serif = Font(-15, 400, 1), mono = Font(-13, 700, 0);
  std::strcpy(serif.lfFaceName, "DejaVu Serif");
  std::strcpy(mono.lfFaceName, "DejaVu Sans Mono");
  for (const LOGFONT& font : {Font(-16, 400, 0), Font(-21, 700, 1), serif, mono}) {
    const QFontMetricsF metrics(MakeQFont(font));
    for (int round = 0; round < 2; ++round) {
      for (const std::string& text : texts) {
        const std::int64_t shaped =
            std::llround(metrics.horizontalAdvance(QString::fromStdString(text)) * kAdvanceUnits);
        EXPECT_EQ(source.GetTextAdvance(font, text, false), shaped) << font.lfFaceName << ": " << text;
      }
    }
  }
}

// A full cache lets texts used long ago go, one at a time: a word a document keeps asking for is
// never shaped again, however many others pass through.
TEST(QtFontSource, AFullCacheLetsTheLeastRecentlyUsedTextGo) {
  QtFontSource source;
  const LOGFONT font = Font(-12, 400, 0);
  // Outside ASCII, so that every text is shaped or found in the cache.
  const std::string hotText = "\xC3\xA9often", prefix = "\xC5\xB5";
  const int hot = source.GetTextWidth(font, hotText, false);
  const size_t shaped = source.ShapedCount();
  for (int i = 0; i < 100000; ++i) {
    source.GetTextWidth(font, prefix + std::to_string(i), false);
    if (i % 1000 == 0) EXPECT_EQ(source.GetTextWidth(font, hotText, false), hot);
  }
  EXPECT_EQ(source.ShapedCount(), shaped + 100000);  // the hot text was kept all along
  source.GetTextWidth(font, prefix + "99999", false);  // used last: still kept
  EXPECT_EQ(source.ShapedCount(), shaped + 100000);
  // The texts used longest ago went (each set of the cache lets its own oldest go).
  for (int i = 0; i < 1000; ++i) source.GetTextWidth(font, prefix + std::to_string(i), false);
  EXPECT_GT(source.ShapedCount(), shaped + 100000 + 800);
}
