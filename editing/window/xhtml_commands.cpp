// The editing window's command table: the ids the toolbar, the context menu and the shortcuts
// send as WM_COMMAND, each reaching its handler; and the view buttons, which ask the control
// for another view.
#include <algorithm>

#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"

namespace {

// The control's view commands and the kinds of the four view buttons.
constexpr UINT kSourceView = 12001;
constexpr UINT kPreviewView = 12002;
// Posted to the parent only: the table below has no 12003, and the WYSIWYG button's own command
// arrives as 32865. A 12003 sent to this window would go to the base class.
constexpr UINT kWysiwygView = 12003;
constexpr UINT kScreenReaderView = 12004;
constexpr int kSourceButton = 23;
constexpr int kPreviewButton = 24;
constexpr int kWysiwygButton = 25;
constexpr int kScreenReaderButton = 26;

using C = CXHTML;

}  // namespace

// Built on the first call and not changed afterwards, so the pointers FindCommand hands out into
// it stay good between calls. A new command needs one entry here with an id no other entry has:
// with two equal ids, the sort leaves open which one is found.
const std::vector<CXHTML::Command>& CXHTML::Commands() {
  static const std::vector<Command> table = [] {
    std::vector<Command> t = {
        // Element dialogs and insertion.
        {32768, "XHTML::OnProperties", &C::OnProperties},
        {32773, "XHTML::OnInserttable", &C::OnInserttable},
        {32775, "XHTML::OnInsertline", &C::OnInsertline},
        {32792, "XHTML::OnInsertImage", &C::OnInsertImage},
        {32793, "OnInserthref", &C::OnInserthref},
        {32795, "XHTML::OnEditHyperlink", &C::OnEditHyperlink},
        {32796, "XHTML::OnRemoveHyperlink", &C::OnRemoveHyperlink},
        {32810, "XHTML::OnInsertcustomtag", &C::OnInsertcustomtag},
        {32830, "XHTML::OnAttach", &C::OnAttach},
        {32855, "XHTML::OnDirectory", &C::OnDirectory},
        {32868, "XHTML::OnPopupReset", &C::OnPopupReset},
        {32869, "XHTML::OnImageAlignRight", &C::OnImageAlignRight},
        {32870, "XHTML::OnImageAlignLeft", &C::OnImageAlignLeft},
        {32875, "XHTML::OnExpand", &C::OnExpand},
        {32876, "XHTML::OnSelectSubdocument", &C::OnSelectSubdocument},
        {65535, "XHTML::OnTagslist", &C::OnTagslist},
        // Tables.
        {32780, "XHTML::OnInsertRowBelow", &C::OnInsertRowBelow},
        {32781, "XHTML::OnInsertColumnRight", &C::OnInsertColumnRight},
        {32782, "XHTML::OnRemoveRow", &C::OnRemoveRow},
        {32783, "XHTML::OnRemoveColumn", &C::OnRemoveColumn},
        {32797, "XHTML::OnInsertColumnLeft", &C::OnInsertColumnLeft},
        {32798, "XHTML::OnInsertRowAbove", &C::OnInsertRowAbove},
        {32799, "XHTML::OnMergeCell", &C::OnMergeCell},
        {32800, "XHTML::OnSplitCell", &C::OnSplitCell},
        {32817, "XHTML::OnRemovetable", &C::OnRemovetable},
        {32819, "XHTML::OnCellAlignLeft", &C::OnCellAlignLeft},
        {32820, "XHTML::OnCellAlignCenter", &C::OnCellAlignCenter},
        {32821, "XHTML::OnCellAlignRight", &C::OnCellAlignRight},
        {32822, "XHTML::OnCellAlignTop", &C::OnCellAlignTop},
        {32823, "XHTML::OnCellAlignMiddle", &C::OnCellAlignMiddle},
        {32824, "XHTML::OnCellAlignBottom", &C::OnCellAlignBottom},
        {32825, "XHTML::OnSelecttable", &C::OnSelecttable},
        {32826, "XHTML::OnSelectrow", &C::OnSelectrow},
        {32827, "XHTML::OnSelectcol", &C::OnSelectcol},
        {32835, "XHTML::OnTableprp", &C::OnTableprp},
        {32836, "XHTML::OnTrprp", &C::OnTrprp},
        {32837, "XHTML::OnTdprp", &C::OnTdprp},
        {32838, "XHTML::OnDataTable", &C::OnDataTable},
        {32839, "XHTML::OnSetcolheaders", &C::OnSetcolheaders},
        {32840, "XHTML::OnSetrowheaders", &C::OnSetrowheaders},
        {32872, "XHTML::OnDrawLayoutTable", &C::OnDrawLayoutTable},
        {32873, "XHTML::OnDrawDataTable", &C::OnDrawDataTable},
        // Lists, blocks and inline formatting.
        {32788, "XHTML::OnColor", &C::OnColor},
        {32789, "XHTML::OnBold", &C::OnBold},
        {32790, "XHTML::OnItalic", &C::OnItalic},
        {32801, "XHTML::OnListUl", &C::OnListUl},
        {32802, "XHTML::OnListOl", &C::OnListOl},
        {32803, "XHTML::OnRemoveSublist", &C::OnRemoveSublist},
        {32804, "XHTML::OnCreateSublist", &C::OnCreateSublist},
        {32805, "XHTML::OnAlignCenter", &C::OnAlignCenter},
        {32806, "XHTML::OnAlignRight", &C::OnAlignRight},
        {32807, "XHTML::OnHeadParagraph", &C::OnHeadParagraph},
        {32815, "XHTML::OnClass", &C::OnClass},
        {32816, "XHTML::OnAlignLeft", &C::OnAlignLeft},
        {32828, "XHTML::OnTab", &C::OnTab},
        {32829, "XHTML::OnShiftTab", &C::OnShiftTab},
        {32842, "XHTML::OnConvertitoem", &C::OnConvertitoem},
        {32843, "XHTML::OnConvertbtostrong", &C::OnConvertbtostrong},
        // Clipboard, selection, views and services.
        {32811, "XHTML::OnCut", &C::OnCut},
        {32812, "XHTML::OnCopy", &C::OnCopy},
        {32813, "XHTML::OnPaste", &C::OnPaste},
        {32814, "XHTML::OnUndo", &C::OnUndo},
        {32818, "XHTML::OnDelete", &C::OnDelete},
        {32859, "XHTML::OnSelectAll", &C::OnSelectAll},
        {32844, "XHTML::OnSpellCheck", &C::OnSpellCheck},
        {12001, "XHTML::OnViewSource", &C::OnViewSource},
        {12002, "XHTML::OnViewPreview", &C::OnViewPreview},
        {12004, "XHTML::OnViewScreenReader", &C::OnViewScreenReader},
        {32865, "XHTML::OnViewWysiwyg", &C::OnViewWysiwyg},
        // Ids that reach one handler that does nothing.
        {32779, "EmptyHandler", &C::EmptyHandler},
        {32791, "EmptyHandler", &C::EmptyHandler},
        {32831, "EmptyHandler", &C::EmptyHandler},
        {32866, "EmptyHandler", &C::EmptyHandler},
        {32867, "EmptyHandler", &C::EmptyHandler},
    };
    // The entries above are grouped by subject, with 12001 standing after 32844, while FindCommand
    // searches by halves. Without this sort by the same key, it would miss ids that are in the
    // table.
    std::sort(t.begin(), t.end(), [](const Command& a, const Command& b) { return a.id < b.id; });
    return t;
  }();
  return table;
}

// Returns null for an id without an entry; OnCommand and RunCommand both rely on that to tell
// their own commands from others.
const CXHTML::Command* CXHTML::FindCommand(UINT id) {
  const std::vector<Command>& table = Commands();
  auto it = std::lower_bound(table.begin(), table.end(), id,
                             [](const Command& c, UINT wanted) { return c.id < wanted; });
  // The search stops at the first id not below the wanted one, which need not be equal: 32774
  // lands on 32775 and is turned down here. An id above 65535 gives end(), which must be tested
  // before it is read.
  return it != table.end() && it->id == id ? &*it : nullptr;
}

// The low word of wp holds the id; the high word, a notification code, is not looked at for ids in
// the table. Unknown ids go to the base class with both parameters untouched.
BOOL CXHTML::OnCommand(WPARAM wp, LPARAM lp) {
  if (!FindCommand(LOWORD(wp))) return CWnd::OnCommand(wp, lp);
  return RunCommand(LOWORD(wp));
}

// TRUE means that the id has an entry, not that the command did anything: handlers return nothing,
// and the EmptyHandler ids count as handled too. FALSE comes back before any scope is opened.
BOOL CXHTML::RunCommand(UINT id) {
  const Command* command = FindCommand(id);
  if (!command) return FALSE;
  // Declared before the guarded call so that it spans the whole handler and ends only after
  // Guarded has returned.
  CommandScope scope(*this);
  Guarded(command->name, [&] { (this->*command->handler)(); }, ReportException);
  return TRUE;
}

// --- the view buttons ---
// The four view buttons toggle; the toolbar has flipped the clicked one when its command comes.
// Checked, its view with the other three off; unchecked, back to WYSIWYG. The WYSIWYG button
// unchecked (clicked while on) means the source view. The control performs the switch.

void CXHTML::SwitchView(int button, UINT view) {
  // Read before any button is changed, since this state, already flipped by the click, is the only
  // sign of which way the user went. Without a control it counts as unchecked, check does nothing,
  // and a view is still posted.
  const bool checked = control && control->IsToolbarButtonChecked(button, 0, TRUE);
  auto check = [&](int kind, BOOL on) {
    if (control) control->CheckToolbarButton(kind, 0, on, TRUE);
  };
  // Stands for the last branch, where a view is switched off: clicking Preview (24) while it is on
  // clears 24, sets 25 and posts 12003.
  UINT posted = kWysiwygView;
  // Must be tested before the general unchecked case, which would clear button 25, set it again
  // and post 12003, so that a click could not leave WYSIWYG. Here 23 goes on, 25 goes off and
  // 12001 is posted.
  if (button == kWysiwygButton && !checked) {
    check(kSourceButton, TRUE);
    check(kWysiwygButton, FALSE);
    posted = kSourceView;
  } else if (checked) {
    // Writes all four states, the clicked button's included, so exactly one stays on whatever was
    // on before. Clicking Preview while it is off leaves 24 on, clears 23, 25 and 26, and posts
    // 12002.
    for (int kind : {kWysiwygButton, kSourceButton, kPreviewButton, kScreenReaderButton})
      check(kind, kind == button);
    posted = view;
  } else {
    check(button, FALSE);
    check(kWysiwygButton, TRUE);
  }
  // Posted rather than sent, so this handler and its CommandScope finish before the parent acts on
  // the id. Without a live window or a parent, the buttons have changed but no view is asked for.
  if (CWnd* parent = IsWindow(m_hWnd) ? GetParent() : nullptr)
    parent->PostMessage(WM_COMMAND, posted, 0);
}

// Each handler pairs a button with its view. For source, preview and screen reader the id that
// arrives here is also the view's id, and it goes on to the parent only if the toggle ended
// checked.
void CXHTML::OnViewSource() { SwitchView(kSourceButton, kSourceView); }
void CXHTML::OnViewPreview() { SwitchView(kPreviewButton, kPreviewView); }
void CXHTML::OnViewScreenReader() { SwitchView(kScreenReaderButton, kScreenReaderView); }
void CXHTML::OnViewWysiwyg() { SwitchView(kWysiwygButton, kWysiwygView); }
