// Table layout under fixed metrics (8 pixels a character, lines 16 high): the column widths,
// spanning cells, the shrink passes, the caption, row spans on the grid, and the re-layout of
// one edited cell.
#include <string>

#include "layout/kinds/table_kinds.h"
#include "tests/support/editing_driver.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

class TableLayoutTest : public LayoutTest {
 protected:
  CTableElement* Table(int n = 0) { return static_cast<CTableElement*>(Find(tag_code::kTable, n)); }
  Element* Cell(int n) { return Find(tag_code::kTd, n); }
  static LONG W(const Element* e) { return e->box.right - e->box.left; }
  static LONG H(const Element* e) { return e->box.bottom - e->box.top; }
  // A cell of the given natural width: a run of that many eighths of characters.
  static std::string Cells(std::initializer_list<int> characters) {
    std::string row = "<tr>";
    for (int n : characters) row += "<td>" + std::string(static_cast<size_t>(n), 'x') + "</td>";
    return row + "</tr>";
  }
};

TEST_F(TableLayoutTest, WithoutAWidthATableIsAsWideAsItsCellsAndTheSpacing) {
  ASSERT_TRUE(Lay("<table cellspacing=\"2\" border=\"1\">" + Cells({1, 4, 2}) + "</table>"));
  // L + R + the natural widths (each cell framed by a 1-pixel border and padded by the default
  // cell padding of 1) + (n + 1) spacings.
  EXPECT_EQ(W(Table()), 1 + 1 + (8 + 32 + 16 + 3 * 2 + 3 * 2) + 4 * 2);
  EXPECT_EQ(Cell(1)->position.x, 8 + 2 + 2 + 2);
  EXPECT_EQ(Table()->columnCount, 3);
}

TEST_F(TableLayoutTest, APercentageWidthIsOfTheContainerAndShareTheSurplus) {
  ASSERT_TRUE(Lay("<table width=\"50%\" cellspacing=\"2\">" + Cells({1, 1}) + "</table>", 520));
  // 50% of the 500 pixels inside the page's margins, less the spacing: W = 248; the cells
  // take it less the three spacings around them.
  EXPECT_EQ(W(Cell(0)) + W(Cell(1)), 248 - 3 * 2);
  EXPECT_LE(W(Cell(0)) - W(Cell(1)), 1);  // equal weights share alike
  EXPECT_EQ(W(Table()), 250);
}

TEST_F(TableLayoutTest, PixelAndPercentageCellsKeepTheirColumnsWhileTheOthersTakeTheRest) {
  ASSERT_TRUE(Lay("<table width=\"302\" cellspacing=\"2\" cellpadding=\"0\"><tr><td>aa</td><td width=\"100\">b</td>"
                  "</tr></table><table width=\"302\" cellspacing=\"2\" cellpadding=\"0\"><tr><td width=\"25%\">a"
                  "</td><td>b</td></tr></table>"));
  EXPECT_EQ(W(Cell(1)), 100);
  EXPECT_EQ(W(Cell(0)), 300 - 2 - 100 - 2 - 2);
  // 25% of the room the columns have (300 less the spacing on both sides).
  EXPECT_EQ(W(Cell(2)), 298 * 25 / 100 - 2);
  EXPECT_EQ(W(Cell(2)) + W(Cell(3)), 300 - 3 * 2);
}

TEST_F(TableLayoutTest, AColumnSpanSpreadsItsShortfallOverItsColumnsTheLastTakingTheRest) {
  // Columns of 30 and 31 with the spacing (cells 28 and 29 wide), under a cell needing 100.
  ASSERT_TRUE(Lay("<table cellspacing=\"2\" cellpadding=\"0\"><tr><td colspan=\"2\">" + std::string(98 / 8, 'x') +
                  "<img width=\"2\" height=\"1\" src=\"none\"/></td></tr><tr>"
                  "<td><img width=\"28\" height=\"1\" src=\"none\"/></td>"
                  "<td><img width=\"29\" height=\"1\" src=\"none\"/></td></tr></table>"));
  // 100 - 61 = 39: 19 to the first, 20 to the last.
  EXPECT_EQ(W(Cell(1)), 28 + 19);
  EXPECT_EQ(W(Cell(2)), 29 + 20);
  EXPECT_EQ(W(Cell(0)), W(Cell(1)) + 2 + W(Cell(2)));
}

TEST_F(TableLayoutTest, ATooNarrowTableShrinksItsColumnsToTheirMinimumAndWrapsTheirText) {
  ASSERT_TRUE(Lay("<table cellspacing=\"2\"><tr><td>aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa</td>"
                  "<td>bbbb bbbb bbbb bbbb bbbb bbbb bbbb bbbb</td></tr></table>",
                  220));
  EXPECT_EQ(W(Table()), 200);  // the page's width inside its margins
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(W(Cell(i)), 5 * 8) << i;  // never below the first word
    EXPECT_GT(H(Cell(i)), 16) << i;     // the text wrapped
  }
}

TEST_F(TableLayoutTest, AnUnbreakableCellWidensItsColumnPastTheTablesRoom) {
  ASSERT_TRUE(Lay("<table cellspacing=\"2\" cellpadding=\"0\"><tr><td>" + std::string(30, 'x') + "</td><td>b</td>"
                  "</tr></table>", 120));
  EXPECT_EQ(W(Cell(0)), 30 * 8);
  EXPECT_EQ(W(Table()), 30 * 8 + 8 + 3 * 2);
}

TEST_F(TableLayoutTest, ACaptionWiderThanTheTableWidensItOnceAndTheMinimumIsCleared) {
  ASSERT_TRUE(Lay("<table cellspacing=\"2\"><caption>" + std::string(20, 'c') +
                  "</caption><tr><td>a</td><td>b</td></tr></table>"));
  CTableElement* t = Table();
  Element* caption = t->FindChildOfKind(tag_code::kCaption);
  EXPECT_EQ(W(t), W(caption));
  EXPECT_EQ(t->minimumWidth, 0);
  EXPECT_EQ(t->layoutGuard, 0);
  // The surplus went to the columns.
  EXPECT_EQ(W(Cell(0)) + W(Cell(1)) + 3 * 2, W(t));
  // The rows stand below the caption.
  EXPECT_EQ(Find(tag_code::kTr)->position.y, 2 + H(caption) + 2);
}

TEST_F(TableLayoutTest, ARowSpanningCellCoversItsRowsAndTheNextRowStartsBesideIt) {
  ASSERT_TRUE(Lay("<table cellspacing=\"2\" cellpadding=\"0\"><tr><td rowspan=\"2\">a<br/>b<br/>c</td><td>d</td>"
                  "</tr><tr><td>e</td><td>f</td></tr></table>"));
  Element* tall = Cell(0);
  Element* e = Cell(2);
  Element* f = Cell(3);
  int row = 0, column = 0;
  ASSERT_EQ(Table()->FindCellPosition(e, row, column), 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);  // beside the spanning cell
  EXPECT_EQ(Table()->GetCellFromPosition(1, 2), f);
  EXPECT_EQ(Table()->columnCount, 3);
  EXPECT_EQ(e->position.x, Cell(1)->position.x);
  Element* second = e->parent;
  // The two rows and the spacing between them hold the three lines.
  EXPECT_EQ(H(tall), 3 * 16);
  EXPECT_EQ(second->position.y + H(second) - tall->parent->position.y, 3 * 16);
  EXPECT_EQ(H(Cell(1)), 16);  // the spanning cell does not make its own row tall
}

TEST_F(TableLayoutTest, ATableWithoutRowsIsItsBordersAndSpacing) {
  ASSERT_TRUE(Lay("<table border=\"3\" cellspacing=\"2\"></table>"));
  EXPECT_EQ(W(Table()), 3 + 2);
  EXPECT_EQ(H(Table()), 3 + 2 + 3);
}

TEST_F(TableLayoutTest, ARowGroupWithoutRowsGetsOneWithACellAndAnEmptyRun) {
  ASSERT_TRUE(Lay("<table><tbody></tbody></table>"));
  Element* group = Find(tag_code::kTbody);
  ASSERT_NE(group->firstChild, nullptr);
  EXPECT_EQ(Tree(group), "tbody[tr[td[\"\"]]]");
}

TEST_F(TableLayoutTest, ARowOfAThousandCellsLaysOut) {
  std::string row = "<table cellspacing=\"1\" cellpadding=\"0\"><tr>";
  for (int i = 0; i < 1000; ++i) row += "<td>x</td>";
  ASSERT_TRUE(Lay(row + "</tr></table>"));
  EXPECT_EQ(Table()->columnCount, 1000);
  EXPECT_EQ(Cell(999)->position.x, 999 * 9);
}

TEST_F(TableLayoutTest, TypingInACellWhoseColumnIsHeldByAWiderCellRelaysOnlyThatCell) {
  ASSERT_TRUE(Lay("<table cellspacing=\"2\" cellpadding=\"0\"><tr><td>wide wide</td></tr><tr><td>a</td></tr>"
                  "</table><p>after</p>"));
  CTableElement* t = Table();
  Element* narrow = Cell(1);
  Element* run = narrow->firstChild;
  ASSERT_EQ(run->tagCode, tag_code::kText);
  run->caretOffset = 1;
  run->SetText("bc");  // typed after the "a"
  run->UpdateLayout(TRUE);
  EXPECT_EQ(t->RecalcCell(narrow), 1);
  EXPECT_EQ(W(narrow), W(Cell(0)));  // still the column's width
  // Grown past the cell that held the column, the cell is not done alone: the table is laid
  // out whole and the column widens.
  run->SetText(std::string(17, 'y').c_str());
  run->UpdateLayout(TRUE);
  EXPECT_EQ(W(narrow), 20 * 8);
  EXPECT_EQ(W(Cell(0)), 20 * 8);
  // A cell spanning columns is never done alone.
  ASSERT_TRUE(Lay("<table><tr><td colspan=\"2\">a</td></tr><tr><td>b</td><td>c</td></tr></table>"));
  EXPECT_EQ(Table()->RecalcCell(Cell(0)), 0);
}

TEST_F(TableLayoutTest, BadSpansAndWidthsGiveTheNeutralResult) {
  for (const char* span : {"0", "-3", "1000000", "x"}) {
    ASSERT_TRUE(Lay(std::string("<table><tr><td colspan=\"") + span + "\" rowspan=\"" + span +
                    "\">a</td><td>b</td></tr><tr><td>c</td></tr></table>"))
        << span;
    EXPECT_EQ(Table()->columnCount, 2) << span;
  }
  ASSERT_TRUE(Lay("<table width=\"1e9%\"><tr><td width=\"1e9%\">a</td></tr></table>"));
  EXPECT_GT(W(Table()), 0);
  EXPECT_LE(W(Table()), 32767 * 4);
}

TEST_F(TableLayoutTest, ATableOfAHundredThousandColumnsLaysOut) {
  std::string row = "<table cellspacing=\"0\" cellpadding=\"0\"><tr>";
  for (int i = 0; i < 100000; ++i) row += "<td>x</td>";
  ASSERT_TRUE(Lay(row + "</tr><tr><td colspan=\"1000\">y</td></tr></table>"));
  EXPECT_EQ(Table()->columnCount, 100000);
  EXPECT_EQ(W(Table()), 100000 * 8);
}

// Content taken out of the tallest cell: the cell is done alone, and its row shrinks with it
// (given its old area back it would keep the row's old height).
TEST_F(TableLayoutTest, ACellThatLostContentShrinksItsRow) {
  ASSERT_TRUE(Lay("<table cellspacing=\"0\"><tr><td><p>a</p><p>b</p></td><td>c</td></tr></table>"));
  Element* cell = Cell(0);
  const LONG before = H(cell->parent);
  cell->RemoveChild(cell->lastChild->GetID(), TRUE, FALSE);
  EXPECT_EQ(Table()->RecalcCell(cell), 1);
  EXPECT_LT(H(cell->parent), before);
  EXPECT_EQ(H(cell), H(cell->parent));
  EXPECT_EQ(H(Cell(1)), H(cell));
  EXPECT_EQ(H(Table()), H(cell->parent));
}

// A cell's content area has its paddings off already: its text fits the width it was measured
// at instead of losing the paddings twice and wrapping.
TEST_F(TableLayoutTest, APaddedCellsTextFitsTheWidthItWasMeasuredAt) {
  ASSERT_TRUE(Lay("<table><tr><td style=\"padding: 4px 6px; border: 1px solid\">aa bb</td>"
                  "<td>c</td></tr></table>"));
  Element* cell = Cell(0);
  EXPECT_EQ(W(cell), 5 * 8 + 2 * 6 + 2 * 1);
  EXPECT_EQ(H(cell), 16 + 2 * 4 + 2 * 1);
  ASSERT_NE(cell->firstChild, nullptr);
  EXPECT_EQ(cell->firstChild->nextSibling, nullptr);  // one run: nothing wrapped
}

}  // namespace

// Enter in a cell's bare text wraps it into paragraphs, Backspace joins them again: the cell
// grows and shrinks, and its row and the table with it, as a full layout would have them.
TEST_F(TableLayoutTest, EnterAndBackspaceInACellResizeItsRowAsAFullLayoutDoes) {
  EditingDriver driver(*this, kWidth);
  ASSERT_TRUE(driver.Load("<table border=\"1\"><tr><td>1</td><td>x|</td></tr></table><p>after</p>"));
  for (const char* key : {"Enter", "Backspace"}) {
    ASSERT_TRUE(driver.Press(key));
    body = window.document.root;
    const std::string edited = DumpLayout(body);
    body->Relayout(nullptr);
    EXPECT_EQ(edited, DumpLayout(body)) << key;
  }
}
