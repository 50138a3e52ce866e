// The table commands a window serves beyond the editing cases: new tables from the toolbar and
// the picker's answer, the alignment state, and what a change tells the host.
#include <gtest/gtest.h>

#include <string>

#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/editing_window.h"

namespace {

constexpr UINT kTableSizePicked = WM_USER + 100;

// The count drops only when the tag code matches, because && stops before n-- otherwise. So n
// counts matches from 0: with n = 1 the first match is passed over and the second returned, and
// with too few matches the result is null.
Element* Nth(EditingWindow& w, LONG code, int n) {
  Element* root = w.view.document.root;
  for (Element* e = root; e; e = NextInSubtree(e, root))
    if (e->tagCode == code && n-- == 0) return e;
  return nullptr;
}

// The search resumes one character after a hit. What is counted depends on how the text ends:
// "<td" finds cells with or without attributes, "<td " only those with attributes, "<tr>" only
// bare rows.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The cursor element goes through IsValidElement before it is used, and a null answer counts as a
// caret outside the cell.
bool CaretIn(EditingWindow& w, const Element* cell) {
  Element* caret = w.view.document.IsValidElement(w.view.document.cursorElement);
  return caret && caret->IsDescendantOf(cell);
}

}  // namespace

TEST(TableCommands, APickedLayoutTableGoesInAtTheCaretAsOneStep) {
  EditingWindow w(400, 300, "<p>text</p>");
  // The size is packed into one number, columns in the low byte and rows in the next. The shift
  // binds tighter than the |, so this is 0x203: 3 columns and 2 rows, hence the 2 row tags and 6
  // cells below.
  w.Send(kTableSizePicked, 0, 3 | 2 << 8);
  const std::string body = w.Body();
  EXPECT_NE(body.find("<table border=\"0\" cellpadding=\"1\" cellspacing=\"2\" width=\"100%\">"),
            std::string::npos) << body;
  EXPECT_EQ(Count(body, "<tr align=\"left\" valign=\"top\">"), 2) << body;
  EXPECT_EQ(Count(body, "<td>\xC2\xA0</td>"), 6) << body;
  EXPECT_NE(body.find("text"), std::string::npos);
  EXPECT_TRUE(CaretIn(w, Nth(w, tag_code::kTd, 0)));
  EXPECT_EQ(w.control.contentChanges, 1);
  // The whole insertion must be a single undo entry, or the one OnUndo below would not bring the
  // original paragraph back.
  EXPECT_EQ(w.view.document.undoStack.GetCount(), 1);
  w.view.OnUndo();
  EXPECT_EQ(w.Body(), "<p>text</p>");
}

TEST(TableCommands, ThePickerWithoutASizeOnlyReleasesItsButton) {
  EditingWindow w(400, 300, "<p>text</p>");
  w.Send(kTableSizePicked, 1 | 0x100 | 0x200, 0);
  w.Send(kTableSizePicked, 0, 0);  // a size of nothing
  EXPECT_EQ(w.Body(), "<p>text</p>");
  ASSERT_FALSE(w.control.checks.empty());
  // Both messages carry a size of 0 but different flags. The recorded checks must begin with
  // button 11 and end with button 10, both set to FALSE.
  EXPECT_EQ(w.control.checks.front(), std::make_pair(11, FALSE));
  EXPECT_EQ(w.control.checks.back(), std::make_pair(10, FALSE));
}

TEST(TableCommands, TheDataTableHasTenRowsOfThreeColumnsUnderAHeaderRow) {
  EditingWindow w(400, 300, "<p>text</p>");
  w.Send(WM_COMMAND, 32838);
  const std::string body = w.Body();
  EXPECT_NE(body.find("<table border=\"1\" cellpadding=\"1\" cellspacing=\"2\">"),
            std::string::npos) << body;
  // The ten rows include the header row: 3 header cells in one row and 9 * 3 = 27 data cells in
  // the rest. The blank in "<th " keeps "<thead>" out of the count.
  EXPECT_EQ(Count(body, "<tr>"), 10) << body;
  EXPECT_EQ(Count(body, "<th "), 3) << body;
  EXPECT_EQ(Count(body, "<td "), 27) << body;
  EXPECT_NE(body.find("<thead>"), std::string::npos) << body;
  EXPECT_TRUE(CaretIn(w, Nth(w, tag_code::kTh, 0)));
}

TEST(TableCommands, AlignmentAndHeadersAreChangesTheHostIsToldOf) {
  EditingWindow w(400, 300, "<table><tr><td>a</td><td>b</td></tr></table>");
  // These commands take their cell from contextElement, so no caret has to be placed.
  w.view.contextElement = Nth(w, tag_code::kTd, 0);
  w.Send(WM_COMMAND, 32820);  // center
  w.Send(WM_COMMAND, 32824);  // bottom
  // The horizontal and the vertical choice are separate bits, so the second command adds to the
  // first and the state is 32 | 4 = 36. The neighbouring cell and a null cell both give 0.
  EXPECT_EQ(w.view.GetTDAlignState(Nth(w, tag_code::kTd, 0)), 32 | 4);
  EXPECT_EQ(w.view.GetTDAlignState(Nth(w, tag_code::kTd, 1)), 0);
  EXPECT_EQ(w.view.GetTDAlignState(nullptr), 0);
  EXPECT_EQ(w.control.contentChanges, 1);
  w.Send(WM_COMMAND, 32840);  // row headers
  // Both cells of the row turn into header cells, although the context element is only the first.
  EXPECT_EQ(Count(w.Body(), "<th "), 2) << w.Body();
  EXPECT_EQ(w.view.document.undoStack.GetCount(), 3);
}

TEST(TableCommands, RowAndColumnCommandsWithoutAContextElementDoNothing) {
  EditingWindow w(400, 300, "<table><tr><td>a</td></tr></table>");
  w.view.contextElement = nullptr;
  for (UINT id : {32780u, 32781u, 32782u, 32783u, 32797u, 32798u, 32799u, 32800u, 32817u,
                  32819u, 32825u, 32826u, 32827u, 32839u, 32840u})
    w.Send(WM_COMMAND, id);
  EXPECT_EQ(w.Body(), "<table><tr><td>a</td></tr></table>");
  EXPECT_TRUE(w.view.document.undoStack.IsEmpty());
}

TEST(TableCommands, InsertColumnRightOfTheTableAppendsPastThreeHundredColumns) {
  // The cells hold 0 to 319, so the new cell must directly follow "319" and raise the count from
  // 320 to 321. Unlike the bare cells around it, it carries alignment attributes.
  std::string markup = "<table><tr>";
  for (int i = 0; i < 320; ++i) markup += "<td>" + std::to_string(i) + "</td>";
  markup += "</tr></table>";
  EditingWindow w(400, 300, markup.c_str());
  w.view.contextElement = Nth(w, tag_code::kTable, 0);
  w.Send(WM_COMMAND, 32781);
  const std::string body = w.Body();
  EXPECT_NE(body.find("<td>319</td><td align=\"left\" valign=\"top\">"), std::string::npos);
  EXPECT_EQ(Count(body, "<td"), 321);
}

// The host's answer to DialogProperties for a new data table.
class AnsweringControl : public RecordingControl {
 public:
  explicit AnsweringControl(int answer) : answer_(answer) {}
  int FireDialogProperties(int mode, Element* element) override {
    // The element is tested for null before its tag code is read. The flag lets the test tell a
    // host that was asked from one that was passed by.
    asked = mode == 2 && element && element->tagCode == tag_code::kTable;
    return answer_;
  }
  bool asked = false;

 private:
  int answer_;
};

TEST(TableCommands, TheHostCancelsANewDataTableOrOnlyItsSheet) {
  for (int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    EditingWindow w(400, 300, "<p>text</p>");
    AnsweringControl host(answer);
    w.view.control = &host;
    w.view.InsertDataTable(2, 3);
    // The window's own control goes back in before the iteration ends, because host is declared
    // after w and so is destroyed first; the window must not be left pointing at it.
    w.view.control = &w.control;
    EXPECT_TRUE(host.asked);
    const std::string body = w.Body();
    // Cancelled, nothing goes in; without the sheet, the rows and columns asked for.
    if (answer == 1) {
      EXPECT_EQ(body, "<p>text</p>");
    } else {
      // The two rows asked for include the header row, which leaves one row of 3 data cells.
      EXPECT_EQ(Count(body, "<tr>"), 2) << body;
      EXPECT_EQ(Count(body, "<th "), 3) << body;
      EXPECT_EQ(Count(body, "<td "), 3) << body;
    }
  }
}
