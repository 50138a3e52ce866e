/*
 * Loads table markup and checks what the table makes of it: the tree, the cells' attributes, the
 * grid and the resolved styles. Loading sorts rows into head, body and foot groups by their header
 * cells, then ties data cells to those headers through generated ids. Grid positions count spanned
 * columns, and a table nested in a cell keeps a grid of its own. Styles pass from the table and
 * the row down to cells, so a style rule has to be in place before the markup is loaded.
 */
#include "layout/kinds/table_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/tree/element_id.h"
#include "tests/support/element_fixture.h"

namespace {

class TableTest : public ElementTest {
 protected:
  // The cast is unchecked, so the markup has to begin with the table; anything else the test
  // needs, such as a paragraph, goes after it.
  CTableElement* LoadTable(const std::string& markup) {
    LoadBody(markup);
    return static_cast<CTableElement*>(body->firstChild);
  }
  // Reads whichever attribute is named, the id by default. The tests take an empty string to mean
  // that the attribute is gone.
  static std::string Id(const Element* e, const char* name = "id") {
    CString value;
    e->GetAttribute(name, value);
    return value.str();
  }
  static std::string TableId(const Element* table) {
    // Eight hex digits and the terminating null, which the conversion to a string on return relies
    // on.
    char hex[9];
    element_id::Format(table->GetID(), hex);
    return hex;
  }
  // The text of each listed cell, joined with "|".
  static std::string Texts(const std::vector<Element*>& cells) {
    std::string out;
    for (Element* c : cells) out += (out.empty() ? "" : "|") + Tree(c->firstChild);
    return out;
  }
  // GridQueries shows what the pairs of kind and index select.
  std::vector<Element*> Cells(CTableElement* table, int kind, int index) {
    std::vector<Element*> list;
    table->GetCells(list, kind, index);
    return list;
  }
};

TEST_F(TableTest, HeaderCellsGetIdsAndDataCellsNameThem) {
  CTableElement* table =
      LoadTable("<table><tr><th>a</th><th>b</th></tr><tr><th>c</th><td>d</td></tr></table>");
  const std::string t = TableId(table);
  // A first row made up of header cells becomes the thead. The second row mixes a header with a
  // data cell, so it goes to the tbody.
  EXPECT_EQ(Tree(table), "table[thead[tr[th[\"a\"] th[\"b\"]]] tbody[tr[th[\"c\"] td[\"d\"]]]]");
  std::vector<Element*> rows;
  table->GetRows(rows);
  ASSERT_EQ(rows.size(), 2u);
  // A generated id is "th", the table's eight digits, two for the row and two for the column. In
  // table 0000000A the cell "c", at row 1 and column 0, would get th0000000A0100.
  EXPECT_EQ(Id(rows[0]->firstChild), "th" + t + "0000");
  EXPECT_EQ(Id(rows[0]->lastChild), "th" + t + "0001");
  EXPECT_EQ(Id(rows[1]->firstChild), "th" + t + "0100");
  // "d" names its column's header "b" first and its row's header "c" second, separated by a space.
  EXPECT_EQ(Id(rows[1]->lastChild, "headers"), "th" + t + "0001 th" + t + "0100");
}

TEST_F(TableTest, AnIdOfTheAuthorStaysWhileNoOtherElementHasIt) {
  CTableElement* table = LoadTable(
      "<table><tr><th id=\"name\">a</th><th id=\"twice\">b</th><th id=\"dup\">c</th></tr>"
      "<tr><td>1</td><td>2</td><td>3</td></tr></table><p id=\"twice\">x</p><p id=\"dup\">y</p>");
  Element* row = table->firstChild->firstChild;
  EXPECT_EQ(Id(row->firstChild), "name");
  // A paragraph after the table also holds "twice", so the cell gives the id up for a generated
  // one.
  EXPECT_EQ(Id(row->firstChild->nextSibling), "th" + TableId(table) + "0001");
  EXPECT_EQ(Id(body->lastChild->prevSibling), "twice");  // the other holder keeps its id
  // The third data cell refers to the generated id and not to "dup", so the replaced id is the one
  // that headers must use.
  EXPECT_EQ(Id(table->lastChild->firstChild->lastChild, "headers"), "th" + TableId(table) + "0002");

  // Loaded again, the ids now written stay as they are.
  CTableElement* again = LoadTable(
      "<table><tr><th id=\"th0000000A0000\">a</th></tr><tr><td>1</td></tr></table>");
  // The expected id is written out and not built from TableId(again), so the check holds whatever
  // number the reloaded table gets.
  EXPECT_EQ(Id(again->firstChild->firstChild->firstChild), "th0000000A0000");
}

TEST_F(TableTest, RowGroupsKeepTheAuthorsAttributes) {
  CTableElement* table = LoadTable(
      "<table><thead class=\"h\" align=\"center\"><tr><th>a</th></tr></thead>"
      "<tbody id=\"b\" style=\"color: red\"><tr><td>1</td></tr></tbody>"
      "<tfoot valign=\"top\"><tr><th>f</th></tr></tfoot></table>");
  EXPECT_EQ(Tree(table),
            "table[thead[tr[th[\"a\"]]] tbody[tr[td[\"1\"]]] tfoot[tr[th[\"f\"]]]]");
  EXPECT_EQ(Id(table->firstChild, "class"), "h");
  EXPECT_EQ(Id(table->firstChild, "align"), "center");
  EXPECT_EQ(Id(table->firstChild->nextSibling), "b");
  EXPECT_EQ(Id(table->firstChild->nextSibling, "style"), "color: red");
  EXPECT_EQ(Id(table->lastChild, "valign"), "top");
  // The kept attributes take effect as the author's.
  EXPECT_EQ(table->firstChild->nextSibling->Style().color, 0x0000FF);
}

TEST_F(TableTest, WithoutHeaderCellsTheGroupsAndHeadersGo) {
  CTableElement* table = LoadTable(
      "<table><tbody><tr><td headers=\"x\">1</td></tr></tbody></table>");
  // With no th left, the tbody is dissolved and its row hangs directly under the table; the
  // headers attribute, which has nothing to name, is removed.
  EXPECT_EQ(table->UpdateHeaders(), 1);
  EXPECT_EQ(Tree(table), "table[tr[td[\"1\"]]]");
  EXPECT_EQ(Id(table->firstChild->firstChild, "headers"), "");

  CTableElement* captioned = LoadTable(
      "<table><caption>c</caption><tbody><tr><td>1</td></tr></tbody></table>");
  // A caption is enough for the answer 1 though no cell is a th, and the tbody then stays.
  EXPECT_EQ(captioned->HasHeaderCells(), 1);
  EXPECT_EQ(captioned->UpdateHeaders(), 1);
  EXPECT_EQ(Tree(captioned), "table[caption[\"c\"] tbody[tr[td[\"1\"]]]]");
}

TEST_F(TableTest, TrailingHeaderRowsGoIntoATfootAfterThem) {
  CTableElement* table = LoadTable(
      "<table><tr><td>1</td></tr><tr><th>f1</th></tr><tr><th>f2</th></tr></table>");
  EXPECT_EQ(Tree(table),
            "table[tbody[tr[td[\"1\"]]] tfoot[tr[th[\"f1\"]] tr[th[\"f2\"]]]]");
  CTableElement* headers = LoadTable("<table><tr><th>a</th></tr><tr><th>b</th></tr></table>");
  // When the header rows run from the top to the end, loading has put them into the thead, and
  // GroupRows finds nothing to move into a tfoot. A table without rows answers 0 as well.
  EXPECT_EQ(headers->GroupRows(), 0);
  EXPECT_EQ(Tree(headers), "table[thead[tr[th[\"a\"]] tr[th[\"b\"]]]]");
  EXPECT_EQ(static_cast<CTableElement*>(Make("table"))->GroupRows(), 0);
}

TEST_F(TableTest, GridQueries) {
  // The grid is a a b / c d d / e f g h / one cell holding a table. The rows differ in length, so
  // a column may be missing from some of them.
  CTableElement* table = LoadTable(
      "<table><tr><td colspan=\"2\">a</td><td>b</td></tr>"
      "<tr><td>c</td><td colspan=\"2\">d</td></tr>"
      "<tr><td>e</td><td>f</td><td>g</td><td>h</td></tr>"
      "<tr><td><table><tr><td>n</td></tr></table></td></tr></table>");
  auto at = [&](int r, int c) {
    // A position outside the grid gives null, turned into "none" so that it compares as text.
    Element* cell = table->GetCellFromPosition(r, c);
    return cell ? Tree(cell->firstChild) : std::string("none");
  };
  // "a" spans two columns and so answers for column 1 too, which puts "b" at column 2 although it
  // is the row's second cell.
  EXPECT_EQ(at(0, 1), "\"a\"");
  EXPECT_EQ(at(0, 2), "\"b\"");
  EXPECT_EQ(at(-1, 0), "none");
  EXPECT_EQ(at(0, 3), "none");
  EXPECT_EQ(at(9, 0), "none");

  // Index -2003 gives the single cell at row 2, column 3.
  EXPECT_EQ(Texts(Cells(table, 15, -2003)), "\"h\"");
  // Kind 15 with an index from 0 up takes a column. A spanning cell counts in each column it
  // covers, so "d" is in both column 2 and column 1, while the short last row adds nothing.
  EXPECT_EQ(Texts(Cells(table, 15, 2)), "\"b\"|\"d\"|\"g\"");
  EXPECT_EQ(Texts(Cells(table, 15, 1)), "\"a\"|\"d\"|\"f\"");
  // Kind 14 takes a row, or with -1 the whole table: 2 + 2 + 4 + 1 = 9 cells, the nested table's
  // cell not among them.
  EXPECT_EQ(Cells(table, 14, -1).size(), 9u);
  EXPECT_EQ(Texts(Cells(table, 14, 1)), "\"c\"|\"d\"");
  EXPECT_TRUE(Cells(table, 7, 0).empty());

  int row = -1, column = -1;
  Element* d = table->GetCellFromPosition(1, 1);
  // "d" covers columns 1 and 2; the first of them is reported.
  EXPECT_EQ(table->FindCellPosition(d, row, column), 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
  // Without header cells the nested table has no row groups, so the steps from the outer cell are
  // table, row, cell.
  auto* nestedCell = static_cast<CTDElement*>(
      table->GetCellFromPosition(3, 0)->firstChild->firstChild->firstChild);
  // The outer table does not find a cell of the nested one, but the cell itself answers with its
  // place in its own table.
  EXPECT_EQ(table->FindCellPosition(nestedCell, row, column), 0);
  EXPECT_EQ(nestedCell->GetPosition(row, column), 1);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(nestedCell->GetCellAt(0, 0), nestedCell);

  int columns = 0, rows = 0;
  EXPECT_EQ(table->CountRowsColumns(columns, rows), 1);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(table->IsHeaderLine(d, TRUE), 0);
  EXPECT_EQ(table->IsHeaderLine(nestedCell, TRUE), 0);
}

TEST_F(TableTest, IsHeaderLineAsksTheRowOrTheColumn) {
  CTableElement* table =
      LoadTable("<table><tr><th>a</th><th>b</th></tr><tr><th>c</th><td>d</td></tr></table>");
  Element* a = table->GetCellFromPosition(0, 0);
  Element* c = table->GetCellFromPosition(1, 0);
  // TRUE asks about the cell's row, FALSE about its column. A single data cell makes the answer 0:
  // "d" spoils both row 1 and column 1.
  EXPECT_EQ(table->IsHeaderLine(a, TRUE), 1);
  EXPECT_EQ(table->IsHeaderLine(a, FALSE), 1);
  EXPECT_EQ(table->IsHeaderLine(c, TRUE), 0);
  EXPECT_EQ(table->IsHeaderLine(table->GetCellFromPosition(0, 1), FALSE), 0);
}

TEST_F(TableTest, TheTablesBorderGoesToTheCellsOnePixelWide) {
  struct Case {
    const char* table;
    int frame;
    int cellsSet;
  } cases[] = {{"<table border=\"3\">", 3, 1}, {"<table border=\"2\">", 2, 1}, {"<table>", 0, 0}};
  // Frames of 3 and 2 show that the cells' width does not follow the table's. A frame of 0 stands
  // for no border attribute and selects the guide line checks.
  for (const Case& c : cases) {
    CTableElement* table = LoadTable(std::string(c.table) + "<tr><td>x</td></tr></table>");
    Element* cell = table->GetCellFromPosition(0, 0);
    EXPECT_EQ(table->Style().borderSet, c.frame > 0) << c.table;
    EXPECT_EQ(cell->Style().borderSet, c.cellsSet) << c.table;
    if (c.frame) {
      EXPECT_EQ(table->Style().borders[kBorderLeft].width, c.frame) << c.table;
      for (const BorderSide& side : cell->Style().borders) EXPECT_EQ(side.width, 1) << c.table;
    } else {
      // No borders: the sides are marked in the light grey of the guide lines.
      for (const BorderSide& side : cell->Style().borders) {
        EXPECT_EQ(side.color, 0xC8C8C8);
        EXPECT_EQ(side.colorSet, 1);
      }
    }
  }
}

TEST_F(TableTest, CellsTakeWhatTheyDoNotDeclareFromTheRowAndTheTable) {
  window.document.activeRules = new StyleSheet;
  ParseStyleSheetText(*window.document.activeRules,
                      "tr { padding: 4px } td.own { padding-top: 9px }");
  CTableElement* table = LoadTable(
      "<table cellpadding=\"5\" cellspacing=\"6\"><tr style=\"height: 40px\" align=\"right\">"
      "<td class=\"own\">a</td><td>b</td></tr></table>");
  Element* own = table->GetCellFromPosition(0, 0);
  Element* plain = table->GetCellFromPosition(0, 1);
  // This cell has a padding rule of its own for the top, 9, and fills the other sides from the
  // row's 4. The plain cell declares none and takes the table's cellpadding of 5, even though its
  // row has a padding.
  EXPECT_EQ(own->Style().paddings[kSideTop].value, 9);
  EXPECT_EQ(own->Style().paddings[kSideLeft].value, 4);
  EXPECT_EQ(own->Style().paddings[kSideBottom].value, 4);
  EXPECT_EQ(plain->Style().paddings[kSideTop].value, 5);
  EXPECT_EQ(plain->Style().paddings[kSideLeft].value, 5);
  EXPECT_EQ(plain->Style().cellSpacing, 6);
  // The mask leaves just the horizontal part, so a vertical alignment in the same value cannot
  // disturb the comparison.
  EXPECT_EQ(plain->Style().alignment & kAlignHorizontal, kAlignRight);
  // The cell declares no height, so the row's 40 pixels become its specified height.
  EXPECT_EQ(plain->specifiedBox.bottom - plain->specifiedBox.top, 40);
}

// A restyle, of the table itself or of the tree around it, starts from the table's defaults:
// its cells keep a padding of 1 and a spacing of 2.
TEST_F(TableTest, ARestyleKeepsTheTableDefaults) {
  CTableElement* table = LoadTable("<table><tr><td>a</td></tr></table>");
  Element* cell = table->GetCellFromPosition(0, 0);
  // The cast gives both entries of the braced list one type, without which the loop's list could
  // not be deduced.
  for (Element* restyled : {static_cast<Element*>(table), body}) {
    restyled->StyleChanged(restyled == body ? 0 : 1);
    EXPECT_EQ(table->Style().cellSpacing, 2);
    // The width is 1 although the markup has no border attribute; whether a border counts as set
    // is held separately, in borderSet.
    EXPECT_EQ(table->Style().borders[kSideLeft].width, 1);
    for (const StyleValue& padding : table->Style().paddings) EXPECT_EQ(padding.value, 1);
    EXPECT_EQ(cell->Style().cellSpacing, 2);
    EXPECT_EQ(cell->Style().paddings[kSideTop].value, 1);
  }
}

}  // namespace
