// New tables at the caret (the data table and the table-size picker's answer) and the table,
// row and cell property commands.
#include <memory>

#include "editing/commands/command_step.h"
#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/tag_codes.h"

namespace {

using namespace tag_code;

constexpr int kDrawLayoutTableButton = 10;
constexpr int kDrawDataTableButton = 11;
constexpr WPARAM kNoSize = 0x100;
constexpr WPARAM kTakeFocus = 0x200;

// The data table as its property sheet makes it by default: border 1, spacing 2, padding 1,
// a first row of header cells.
CString DataTableMarkup(int rows, int columns) {
  CString markup = "<table border='1' cellspacing='2' cellpadding='1'>";
  for (int r = 0; r < rows; ++r) {
    markup += "<tr>";
    for (int c = 0; c < columns; ++c) markup += r == 0 ? "<th></th>" : "<td></td>";
    markup += "</tr>";
  }
  return markup + "</table>";
}

CString LayoutTableMarkup(int rows, int columns) {
  CString markup = "<table width='100%' border='0' cellpadding='1' cellspacing='2'>";
  for (int r = 0; r < rows; ++r) {
    markup += "<tr align='left' valign='top'>";
    for (int c = 0; c < columns; ++c) markup += "<td>\xC2\xA0</td>";
    markup += "</tr>";
  }
  return markup + "</table>";
}

// Step 5 of the data table: the table at the caret, its cells right-aligned in a right-to-left
// context, the caret in its first cell.
void InsertTableAtCaret(CXHTML& window, const CString& markup) {
  DOCUMENT& d = window.document;
  CommandStep step(window);
  step.Change();
  Element* table = d.InsertElementAtCursor(markup, nullptr, TRUE, FALSE);
  if (auto* t = dynamic_cast<CTableElement*>(d.IsValidElement(table))) {
    d.AlignCellsForRtl(t);
    if (t->HasHeaderCells()) t->UpdateHeaders();
    d.MoveCursorToFirstCell(t);
  }
  step.Finish();
}

}  // namespace

void CXHTML::InsertDataTable(int rows, int columns) {
  Guarded("XHTML::InsertDataTable", [&] {
    if (rows < 1 || columns < 1) return;
    if (!document.CheckInsertPoint(FALSE, FALSE)) return;
    if (!document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kTable, 0, nullptr))
      return;
    // The host may cancel the table (1) or only its sheet (2); either way a table goes in with
    // the rows and columns asked for, never an empty one.
    std::unique_ptr<Element> probe(CreateElement("table", nullptr, document.root, this));
    const int answer = control && probe ? control->FireDialogProperties(2, probe.get()) : 0;
    if (answer == 1) return;
    InsertTableAtCaret(*this, DataTableMarkup(rows, columns));
  }, ReportException);
  SetFocusToView();
}

LRESULT CXHTML::OnTableSizePicked(WPARAM wp, LPARAM lp) {
  Guarded("XHTML::OnTableSizePicked", [&] {
    const int kind = static_cast<int>(wp & 0xFF);
    document.CheckToolbarButton(kind == 1 ? kDrawDataTableButton : kDrawLayoutTableButton, 0,
                                FALSE, TRUE);
    if (wp & kNoSize) {
      if ((wp & kTakeFocus) && IsWindow(m_hWnd)) SetFocus();
      return;
    }
    const int columns = static_cast<int>(lp & 0xFF);
    const int rows = static_cast<int>((lp >> 8) & 0xFF);
    if (rows < 1 || columns < 1) return;
    if (kind == 1) {
      InsertDataTable(rows, columns);
      return;
    }
    if (!document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kTable, 0, nullptr))
      return;
    InsertTableAtCaret(*this, LayoutTableMarkup(rows, columns));
    SetFocusToView();
  }, ReportException);
  return 0;
}

// The sheets themselves come with the element dialogs; the context element is what they edit.
void CXHTML::OnTableprp() {
  Element* context = document.IsValidElement(contextElement);
  if (context) propertyTarget = context;
}

void CXHTML::OnTrprp() { OnTableprp(); }
void CXHTML::OnTdprp() { OnTableprp(); }
