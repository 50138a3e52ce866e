// The repaint after an edit shows exactly what painting the whole document again shows: each
// case edits a laid-out page whose bands are painted, lets the partial update (kind 2) repaint
// it, and compares every pixel with a full repaint of the same layout.
#include <string>
#include <vector>

#include "layout/paint/paint_extents.h"
#include "layout/tree/tag_codes.h"
#include "tests/layout/paint/paint_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

// Small glyphs stay inside their cells under the fixed metrics.
const std::string kSmall = "font-size: 8px; ";

std::string StripedPng() {
  PngFixture image;
  image.width = image.height = 4;
  for (int i = 0; i < 16; ++i) {
    bool red = (i / 4) % 2 == 0;
    image.rows.insert(image.rows.end(), {std::uint8_t(red ? 0xFF : 0), 0, std::uint8_t(red ? 0 : 0xFF), 0xFF});
  }
  std::vector<std::uint8_t> bytes = WritePng(image);
  return {bytes.begin(), bytes.end()};
}

class RepaintTest : public PaintTest {
 protected:
  static constexpr LONG kRows = 600;

  // The n-th text run's text replaced and its change passed on as typing does.
  void Type(int run, const std::string& text) {
    Element* e = Find(tag_code::kText, run);
    ASSERT_NE(e, nullptr) << "no text run " << run;
    e->text = text.c_str();
    e->changed = 255;
    e->NotifyParentLayout(2);
  }

  // Pixels where the repaint after the edit differs from a full repaint of the same layout.
  int DifferFromFullRepaint(const std::string& label) {
    auto incremental = Shot(kRows);
    body->Paint(body->drawing->memoryDC.get(), 0, 0, FALSE);
    auto full = Shot(kRows);
    int differ = 0;
    for (LONG y = 0; y < kRows; ++y)
      for (LONG x = 0; x < kWidth; ++x) {
        COLORREF a = incremental->dc.GetPixel(x, y), b = full->dc.GetPixel(x, y);
        if (a == b) continue;
        if (differ++ < 3) ADD_FAILURE() << label << ": " << x << "," << y << std::hex << " " << a << " not " << b;
      }
    return differ;
  }

  ScratchFolder folder;
  std::string stripes = folder.Write("stripes.png", StripedPng());
};

TEST_F(RepaintTest, EachKindOfEditRepaintsAsAFullRepaintDoes) {
  struct Case {
    const char* label;
    std::string markup;
    int run;  // the text run edited
    std::string text;
  };
  const std::string p = "<p style=\"" + kSmall + "\">";
  // Inside a box of fixed height a line added or taken away moves what follows and leaves the
  // document's size alone.
  auto fixed = [](const std::string& markup) {
    return "<div style=\"height: 300px\">" + markup + "</div>";
  };
  const std::vector<Case> cases = {
      // The run's old place reached into the div's dotted guide above its first line.
      {"run under a div's guide", "<div><p style=\"" + kSmall + "margin: 0\">some text</p></div>", 0,
       "some text typed"},
      // The text reached the paragraph's right border (the run ends on it) and loses a letter.
      {"text up to a right border",
       "<p style=\"" + kSmall + "border-right: 2px solid #ff0000\">" + std::string(47, 'x') + "</p>",
       0, std::string(46, 'x')},
      // A line added above moves a bordered div without a width down: its border spans the
      // content width, its box only its text.
      {"bordered div moved down",
       fixed(p + "first</p><div style=\"" + kSmall + "border: 1px solid #0000ff\">boxed</div>"), 0,
       "first " + std::string(60, 'x')},
      // And a line taken away moves it up.
      {"bordered div moved up",
       fixed(p + "first " + std::string(60, 'x') + "</p><div style=\"" + kSmall +
             "border: 1px solid #0000ff\">boxed</div>"),
       0, "first"},
      {"bordered paragraph moved down",
       fixed(p + "first</p><p style=\"" + kSmall + "border: 1px solid #0000ff\">boxed</p>"), 0,
       "first " + std::string(60, 'x')},
      // The old place of the run shows the div's background picture, not white.
      {"run on a background picture",
       "<div style=\"background: url(" + stripes + ")\">" + p + "picture below</p></div>", 0,
       "picture"},
      {"run on a background colour", "<div style=\"background-color: #00ff00\">" + p + "green</p></div>",
       0, "green grass"},
      // Letters replaced by as many others: nothing moves, the run changed.
      {"same width", p + "abcd</p>", 0, "wxyz"},
      {"float beside the text",
       "<div style=\"float: right; width: 60px; height: 40px; background-color: #ff0000\"></div>" + p +
           "beside the float</p>",
       0, "beside the float, longer now so that it wraps round it"},
      {"cell of a table",
       "<table border=\"1\"><tr><td style=\"" + kSmall + "\">a</td><td style=\"" + kSmall +
           "\">b</td></tr></table>" + p + "after</p>",
       0, "a longer cell text"},
      {"run among inline elements", p + "one <b>two</b> <i>three</i></p>", 0, "one more "},
      // The body's border runs round its children: its bottom moves with the last one.
      {"body with a border",
       "<html><body style=\"border: 1px solid #ff0000; padding: 10px; height: 500px\">" + p +
           "first</p>" + p +
           "last</p></body></html>",
       1, "last and many words more to wrap over two lines at the width of the body here"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Lay(c.markup)) << c.label;
    Shot(kRows);
    Type(c.run, c.text);
    EXPECT_EQ(DifferFromFullRepaint(c.label), 0) << c.label;
  }
}

TEST_F(RepaintTest, TheShowTagsMarkersMoveWithTheirElements) {
  const std::string tagged = "<p style=\"" + kSmall + "-qn-marker-label: p\">";
  ASSERT_TRUE(Lay(tagged + "first</p>" + tagged + "second</p>"));
  Shot(kRows);
  Type(0, "first " + std::string(60, 'x'));
  EXPECT_EQ(DifferFromFullRepaint("markers"), 0);
}

TEST_F(RepaintTest, AnElementTakenOutIsErasedWhereItWasPainted) {
  ASSERT_TRUE(Lay("<p style=\"" + kSmall + "\">keep <b style=\"background-color: #ff0000\">gone</b> end</p>"));
  Shot(kRows);
  Element* b = Find(tag_code::kB);
  Element* paragraph = b->parent;
  paragraph->RemoveChild(b->GetID(), TRUE, FALSE);
  Find(tag_code::kText, 0)->NotifyParentLayout(2);
  EXPECT_EQ(DifferFromFullRepaint("removed"), 0);
}

TEST_F(RepaintTest, TypingRepaintsOnlyTheRowsOfTheParagraph) {
  std::string page;
  for (int i = 0; i < 30; ++i) page += "<p style=\"" + kSmall + "\">paragraph " + std::to_string(i) + "</p>";
  ASSERT_TRUE(Lay(page));
  Shot(kRows);
  // Marks the painted bands: a row the repaint paints again loses its mark.
  CDC& memory = *body->drawing->memoryDC;
  Buffer().ForEachPainted(&memory, [&](LONG, LONG top) {
    for (LONG y = 0; y < BackBuffer::kBandHeight && top + y < kRows; ++y) memory.SetPixel(kWidth - 1, y, kRed);
  });
  Element* run = Find(tag_code::kText, 10);
  RECT place = DocBox(run->parent);
  Type(10, "paragraph 10 and more");
  auto shot = Shot(kRows);
  std::string repainted = shot->Column(kWidth - 1, 0, kRows, kRed);
  for (LONG y = 0; y < kRows; ++y) {
    bool near = y >= place.top - 4 && y < place.bottom + 4;
    if (!near) EXPECT_EQ(repainted[static_cast<size_t>(y)], '#') << "row " << y << " painted again";
  }
  EXPECT_EQ(repainted.substr(static_cast<size_t>(place.top), static_cast<size_t>(place.bottom - place.top)),
            std::string(static_cast<size_t>(place.bottom - place.top), '.'));
}

}  // namespace
