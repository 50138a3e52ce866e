// The measures a text run keeps: its pieces between break opportunities, what fits, and the
// edits that carry them, each coming out as measuring the resulting text whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/kinds/text_run_advances.h"
#include "platform/gdi/font_source.h"
#include "tests/support/gdi_canvas.h"

namespace {

// Every character 8 pixels and a quarter, except that "ff" shapes as one glyph 5 pixels
// narrower: a piece measures differently from its characters summed, as shaped text does.
class LigatureFontSource : public FontSource {
 public:
  TEXTMETRIC GetMetrics(const LOGFONT&) override { return TestFontMetrics(); }
  std::int64_t GetTextAdvance(const LOGFONT&, std::string_view text, bool) override {
    ++measured;
    std::int64_t advance = static_cast<std::int64_t>(text.size()) * (8 * kAdvanceUnits + 16);
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == 'f' && text[i + 1] == 'f') advance -= 5 * kAdvanceUnits;
    return advance;
  }
  int GetTextWidth(const LOGFONT& font, std::string_view text, bool rtl) override {
    return AdvanceToPixels(GetTextAdvance(font, text, rtl));
  }
  int measured = 0;
};

class TextAdvancesTest : public ::testing::Test {
 protected:
  TextAdvancesTest() : source(std::make_shared<LigatureFontSource>()) { SetFontSource(source); }
  ~TextAdvancesTest() override { ResetFontSource(); }

  TextAdvances Measured(std::string_view text) {
    TextAdvances a;
    a.Measure(canvas.dc, text);
    return a;
  }
  static std::vector<int> Ends(const TextAdvances& a) {
    std::vector<int> ends;
    for (size_t i = 0; i < a.PieceCount(); ++i) ends.push_back(a.PieceEnd(i));
    return ends;
  }
  static std::vector<std::int64_t> Sums(const TextAdvances& a) {
    std::vector<std::int64_t> sums;
    for (size_t i = 0; i < a.PieceCount(); ++i) sums.push_back(a.SumTo(i));
    return sums;
  }
  // The measures stand for the text: the same as measuring it again.
  void ExpectMeasuresOf(const TextAdvances& a, std::string_view text) {
    const TextAdvances fresh = Measured(text);
    EXPECT_EQ(Ends(a), Ends(fresh)) << text;
    EXPECT_EQ(Sums(a), Sums(fresh)) << text;
    EXPECT_EQ(a.LastPieceOpen(), fresh.LastPieceOpen()) << text;
  }

  std::shared_ptr<LigatureFontSource> source;
  Canvas canvas{1, 1};
};

TEST_F(TextAdvancesTest, PiecesEndAfterBreakOpportunitiesAndWidthsRoundOnce) {
  const TextAdvances a = Measured("staff of a-b c\xE2\x80\x93" "d");  // an en dash breaks too
  EXPECT_EQ(Ends(a), (std::vector<int>{6, 9, 11, 13, 17, 18}));
  EXPECT_TRUE(a.LastPieceOpen());
  // 18 bytes of 8.25 less the ligature: 143.5, rounded once; the pieces' pixels would give 145.
  EXPECT_EQ(a.Width(), 144);
  EXPECT_FALSE(Measured("ends with a break ").LastPieceOpen());
  EXPECT_EQ(Measured("").PieceCount(), 0u);
  EXPECT_EQ(Measured("").Width(), 0);
}

TEST_F(TextAdvancesTest, TheLongestHeadThatFitsEndsAtABreak) {
  const TextAdvances a = Measured("aa bb cc");  // 24.75, 49.5, 66
  const struct {
    LONG free;
    int end;
    LONG width;
  } cases[] = {{100, 6, 50}, {50, 6, 50}, {49, 3, 25}, {25, 3, 25}, {24, -1, 0}, {-1, -1, 0}};
  for (const auto& c : cases) {
    LONG width = 0;
    EXPECT_EQ(a.LastFittingBreak(c.free, &width), c.end) << c.free;
    if (c.end > 0) EXPECT_EQ(width, c.width) << c.free;
  }
  LONG width = 0;
  EXPECT_EQ(Measured("aa bb ").LastFittingBreak(100, &width), 6);  // a closed end is a break
}

TEST_F(TextAdvancesTest, APartOfAPieceIsMeasuredAsTheTextItIs) {
  const std::string text = "a staff b";
  const TextAdvances a = Measured(text);
  const struct {
    size_t from, to;
  } ranges[] = {{0, 9}, {0, 2}, {2, 8}, {4, 6}, {3, 5}, {5, 9}, {7, 7}};
  for (const auto& r : ranges) {
    EXPECT_EQ(a.AdvanceBetween(&canvas.dc, text, r.from, r.to),
              source->GetTextAdvance(LOGFONT{}, std::string_view(text).substr(r.from, r.to - r.from),
                                     false))
        << r.from << ".." << r.to;
  }
  EXPECT_EQ(a.PieceAt(0), 0u);
  EXPECT_EQ(a.PieceAt(2), 1u);
  EXPECT_EQ(a.PieceAt(9), 2u);
}

// Cut anywhere and joined again, the measures are those of each text measured whole; only a
// word cut or joined is measured again.
TEST_F(TextAdvancesTest, SplitsAndJoinsKeepTheMeasuresOfTheirText) {
  const std::string text = "a staff of words ";
  for (size_t at = 0; at <= text.size(); ++at) {
    TextAdvances head = Measured(text);
    source->measured = 0;
    std::optional<TextAdvances> tail = head.SplitAt(at, &canvas.dc, text);
    ASSERT_TRUE(tail) << at;
    EXPECT_LE(source->measured, 2) << at;
    ExpectMeasuresOf(head, std::string_view(text).substr(0, at));
    ExpectMeasuresOf(*tail, std::string_view(text).substr(at));

    source->measured = 0;
    ASSERT_TRUE(head.Append(*tail, &canvas.dc, text)) << at;
    EXPECT_LE(source->measured, 1) << at;
    ExpectMeasuresOf(head, text);
  }
  // A cut between pieces needs no context; one inside a word does.
  TextAdvances a = Measured(text);
  EXPECT_TRUE(a.SplitAt(8, nullptr, text));
  EXPECT_FALSE(a.SplitAt(4, nullptr, std::string_view(text).substr(0, 8)));
  ExpectMeasuresOf(a, "a staff ");
}

}  // namespace
