// A block of many children after an edit lays out only the lines from the change until one
// settles; its index moves the rest (line_index.h). Whatever the edits, the layout is the one a
// full layout gives, the points hit the same elements and the repainted pixels are those of a
// full repaint.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "layout/dump/layout_dump.h"
#include "layout/flow/line_index.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/editing_driver.h"
#include "tests/support/element_fixture.h"
#include "tests/support/gdi_canvas.h"

namespace {

constexpr LONG kWidth = 400;
constexpr LONG kRows = 300;
constexpr COLORREF kUnpainted = 0x123456;
// Keys between two comparisons: the edits between them build on each other's shifts.
constexpr int kEvery = 12;

// Small glyphs stay inside their cells under the fixed metrics.
const std::string kSmall = " style=\"font-size: 8px\"";

// Sections of a heading, a bordered paragraph that wraps, a list, now and then a bdo, a div with
// a background and a table, and once a div of many paragraphs (an index inside the body's).
std::string Page(int sections) {
  std::string body;
  for (int i = 0; i < sections; ++i) {
    const std::string n = std::to_string(i);
    body += "<h2" + kSmall + ">Section " + n + "</h2><p style=\"font-size: 8px; border-left: 3px " +
            "solid #c0c0c0\">Some <b>bold</b> and <i>italic</i> text " + n +
            ", long enough to wrap over the width of the view once or twice here.</p><ul" +
            kSmall + "><li>one</li><li>two <em>more</em></li></ul>";
    if (i % 7 == 3) body += "<p" + kSmall + ">mirrored <bdo dir=\"rtl\">abc def ghi</bdo> text</p>";
    if (i % 11 == 5) {
      body += "<div style=\"font-size: 8px; background-color: #eeeeff\"><p>inner text</p></div>"
              "<table border=\"1\"" + kSmall + "><tr><td>1</td><td>2</td></tr></table>";
    }
    if (i == 12) {
      body += "<div" + kSmall + ">";
      for (int k = 0; k < 90; ++k) body += "<p>nested " + std::to_string(k) + "</p>";
      body += "</div>";
    }
  }
  return body;
}

// The first line where two dumps differ, with the one before it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t line = 0, previous = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      auto end = [&](const std::string& s) { return s.substr(previous, s.find('\n', i) - previous); };
      return end(a) + "\n  against\n" + end(b);
    }
    if (a[i] == '\n') {
      previous = line;
      line = i + 1;
    }
  }
  return a.size() == b.size() ? std::string() : "lengths differ";
}

class RestackTest : public ElementTest {
 protected:
  std::unique_ptr<Canvas> Shot(LONG top) {
    auto canvas = std::make_unique<Canvas>(kWidth, kRows, kUnpainted);
    document().root->CopyBackBuffer(&canvas->dc, 0, 0, kWidth, kRows, 0, top);
    return canvas;
  }
  DOCUMENT& document() { return window.document; }

  void PlaceCaret(std::mt19937& random) {
    std::vector<Element*> runs;
    Element* root = document().root;
    for (Element* e = root; e; e = NextInSubtree(e, root)) {
      if (e->tagCode == tag_code::kText && e->text.GetLength() > 0) runs.push_back(e);
    }
    ASSERT_FALSE(runs.empty());
    Element* run = runs[random() % runs.size()];
    document().cursorElement = run;
    run->caretOffset = static_cast<LONG>(random() % (run->text.GetLength() + 1));
    document().UpdateCaret();
    document().SetAnchorPoint(document().caretPoint.x, document().caretPoint.y);
  }

  LONG CaretTop() const {
    return std::max<LONG>(0, window.document.caretPoint.y - kRows / 2);
  }

  FixedFonts fonts;
};

TEST_F(RestackTest, RandomEditsLayOutHitAndRepaintAsAFullLayoutDoes) {
  EditingDriver driver(*this, kWidth);
  ASSERT_TRUE(driver.Load(Page(40)));
  ASSERT_NE(flow::LineIndexOf(*document().root), nullptr);
  const std::vector<std::string> keys = {"x", "x", "x", " ", "Enter", "Enter", "Backspace",
                                         "Backspace", "Delete", "Left", "Right", "Up", "Down"};
  std::mt19937 random(22);
  std::vector<LONG> shown;
  for (int step = 0; step < 240; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step % 5 == 0) PlaceCaret(random);
    ASSERT_TRUE(driver.Press(keys[random() % keys.size()]));
    ASSERT_TRUE(driver.CaretInTree());
    // What the window shows after each key: the rows around the caret.
    shown.push_back(CaretTop());
    Shot(shown.back());
    if (step % kEvery != kEvery - 1) continue;

    // Every region shown lately, as the repaints left it, against a full repaint of the same
    // layout.
    const size_t from = shown.size() > 6 ? shown.size() - 6 : 0;
    std::vector<std::unique_ptr<Canvas>> before;
    for (size_t i = from; i < shown.size(); ++i) before.push_back(Shot(shown[i]));
    document().root->Paint(document().root->drawing->memoryDC.get(), 0, 0, FALSE);
    for (size_t i = from; i < shown.size(); ++i) {
      auto full = Shot(shown[i]);
      int differ = 0;
      for (LONG y = 0; y < kRows; ++y) {
        for (LONG x = 0; x < kWidth; ++x)
          differ += before[i - from]->dc.GetPixel(x, y) != full->dc.GetPixel(x, y);
      }
      EXPECT_EQ(differ, 0) << "rows from " << shown[i];
    }
    // The layout, and the elements points hit, against a full layout.
    std::vector<POINT> points;
    for (int i = 0; i < 8; ++i) {
      points.push_back(POINT{static_cast<LONG>(random() % kWidth),
                             shown.back() + static_cast<LONG>(random() % kRows)});
    }
    std::vector<Element*> hit;
    for (const POINT& p : points) hit.push_back(document().root->ElementFromPoint(p.x, p.y));
    const std::string incremental = DumpLayout(document().root);
    document().root->Relayout(nullptr);
    EXPECT_EQ(FirstDifference(incremental, DumpLayout(document().root)), "");
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(hit[i], document().root->ElementFromPoint(points[i].x, points[i].y))
          << points[i].x << "," << points[i].y;
    }
    shown.clear();
  }
}

}  // namespace

