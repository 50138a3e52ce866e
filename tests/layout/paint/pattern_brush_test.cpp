// The document's pattern brushes, read back by filling a canvas with them.
#include <memory>
#include <string>

#include "editing/document/document.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "platform/gdi/brush.h"
#include "tests/layout/paint/paint_fixture.h"

namespace {

// Brushes are asked for by type, colour and orientation key, then read back from a canvas filled
// with them. The document keeps each brush it makes, so equal arguments give the same pointer
// until the next load empties the store.
TEST_F(PaintTest, StyleBrushesAreDashedDottedOrSolidAlongTheirOrientation) {
  ASSERT_TRUE(Lay("<p>x</p>"));
  Element* p = Find(tag_code::kP);
  struct Case {
    // Key 1 repeats the pattern along a row and key 0 down a column. Type 2 has a period of 4 (two
    // red, two white), type 1 of 8 (six and two), so the 16 x 8 canvas holds whole periods.
    int type, key;
    const char* row;     // the first row, '#' for red
    const char* column;  // the first column
  } cases[] = {
      {2, 1, "##..##..##..##..", "########"},
      {2, 0, "################", "##..##.."},
      {1, 1, "######..######..", "########"},
      {1, 0, "################", "######.."},
      {0, 1, "################", "########"},
      {101, 0, "################", "########"},
  };
  for (const Case& c : cases) {
    CBrush* brush = p->GetStyleBrush(body->drawing->memoryDC.get(), c.type, kRed, c.key);
    ASSERT_NE(brush, nullptr) << c.type;
    Canvas canvas(16, 8, kBlue);
    RECT all{0, 0, 16, 8};
    canvas.dc.FillRect(&all, brush);
    EXPECT_EQ(canvas.Row(0, 0, 16, kRed), c.row) << c.type << " " << c.key;
    EXPECT_EQ(canvas.Column(0, 0, 8, kRed), c.column) << c.type << " " << c.key;
    EXPECT_EQ(canvas.Count(kBlue), 0);  // the gaps are white
  }
}

TEST_F(PaintTest, EachPatternBrushIsMadeOnceUntilTheNextLoad) {
  ASSERT_TRUE(Lay("<p>x</p>"));
  DOCUMENT& doc = window.document;
  Element* p = Find(tag_code::kP);
  CDC* dc = body->drawing->memoryDC.get();
  // Starts from an empty store, so that the count of 4 below is the dotted brush and its three
  // variations; the repeated request adds none.
  doc.FreePatternBrushes();
  CBrush* dotted = p->GetStyleBrush(dc, 2, kRed, 1);
  EXPECT_EQ(doc.GetPatternBrush(dc, 2, kRed, 1), dotted);
  EXPECT_NE(p->GetStyleBrush(dc, 2, kRed, 0), dotted);
  EXPECT_NE(p->GetStyleBrush(dc, 2, kBlue, 1), dotted);
  EXPECT_NE(p->GetStyleBrush(dc, 1, kRed, 1), dotted);
  EXPECT_EQ(doc.patternBrushes.GetCount(), 4);
  ASSERT_TRUE(Lay("<p>y</p>"));
  EXPECT_EQ(doc.patternBrushes.GetCount(), 0);

  std::unique_ptr<Element> detached(CreateElement("p", nullptr, nullptr, nullptr));
  ASSERT_TRUE(detached);
  // An element created without a document has no store to keep a brush in and gets null.
  EXPECT_EQ(detached->GetStyleBrush(dc, 2, kRed, 1), nullptr);
}

}  // namespace
