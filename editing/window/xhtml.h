#pragma once
#include <memory>
#include <vector>

#include "editing/document/document.h"
#include "foundation/accessible_object.h"
#include "layout/tree/element_host.h"
#include "platform/cstring.h"
#include "platform/gdi/geometry.h"
#include "platform/user/cursors.h"
#include "platform/user/wnd.h"
#include "platform/windows_types.h"

class CDC;
class CTableElement;
class CTooltipWnd;
class ControlServices;
class Heartbeat;
class Localization;
struct RequestInfo;

// The editing window of one editor instance: a child window of the control that embeds the
// document, receives every keyboard, mouse, scroll, timer, paint and command message of the
// WYSIWYG view and reaches the control through a back pointer. The elements reach it only as
// their ElementHost. It lives without a window too (tests, tools, the control before its own
// window exists): then it only measures with a context of the screen's resolution.
//
// Sources by concern: xhtml.cpp (life, the element host, loading), xhtml_view.cpp (paint, size,
// scroll, wheel), xhtml_commands.cpp (the command table and the view buttons), xhtml_keys.cpp
// (characters and keys), xhtml_mouse.cpp (presses, moves, double clicks, the cursor),
// xhtml_timer.cpp (the timer, the caret's blink, focus), xhtml_tidy.cpp (the Tidy repair).
class CXHTML : public CWnd, public ElementHost {
 public:
  CXHTML();
  ~CXHTML() override;
  CXHTML(const CXHTML&) = delete;
  CXHTML& operator=(const CXHTML&) = delete;

  // Dynamic creation by the class name "CXHTML": a new default-constructed window object.
  static CXHTML* CreateObject() { return new CXHTML(); }

  static constexpr UINT kWindowId = 2008;
  static constexpr UINT kTimerPeriod = 100;  // ms

  // --- fields, in the order the control fills them ---
  BOOL pasteMarkupEnabled = FALSE;  // the control's EnablePasteMarkup
  // The control's localisation table; null without one (the English defaults are shown).
  const Localization* localization = nullptr;
  // The control's Options word, read at every use.
  const DWORD* options = nullptr;
  CString language;
  CString spellCheckerURL;
  CString spellCheckerLang;
  CString spellCheckerLangFilter;
  // The timer gives the window the focus at its next blink tick and clears it.
  BOOL focusRequested = FALSE;
  BOOL lastSelectionState = FALSE;  // as the selection-dependent buttons last showed it
  // Client point of the last context menu over a text run, a cell or a caption; x -1: none.
  POINT pastePoint{-1, 0};
  CString directoryURL;
  // Set on the first move after the pointer entered (leave tracking asked), cleared when it
  // leaves; the drag auto-scroll runs only while it is clear.
  BOOL mouseInside = FALSE;
  Element* lastTagBoxElement = nullptr;
  CString imageLibraryURL;
  CString attachmentLibraryURL;
  CString linkLibraryURL;
  DOCUMENT document;
  RequestInfo* requestInfo = nullptr;
  // The captions of the yes/no, shape, scope and link-type rows of the element dialogs; a
  // dialog may replace an entry by its localised label.
  using OptionTable = std::vector<CString>;
  OptionTable yesNoBlankOptions;
  OptionTable yesNoOptions;
  OptionTable areaShapeOptions;
  OptionTable scopeOptions;
  OptionTable linkTypeOptions;
  CString baseURL;
  BOOL focusGuard = FALSE;  // set while the focus-gain handler notifies the control
  // ContentChange may still fire for the content loaded last; cleared when it fires, set again
  // by the control's Value setter.
  BOOL contentChangeArmed = TRUE;
  // The control, as what the window and its elements ask of it; null without one.
  ControlServices* control = nullptr;
  HCURSOR arrowCursor = nullptr;
  BOOL buttonDown = FALSE;  // the left button went down in this window and is not yet up
  int blinkTicks = 0;       // 0..4: timer ticks since the last blink
  int dragTicks = 0;        // 0..1: timer ticks since the last auto-scroll step
  // The document's modification count at the last blink: unchanged at the next, the person
  // paused, and the snapshots the next change would write are written then.
  unsigned long long countAtLastBlink = 0;
  Element* propertyTarget = nullptr;  // whose property dialog opens next
  POINT contextPoint;                 // document point of the last context menu
  BOOL tagBoxRefreshing = FALSE;
  DWORD lastDoubleClickTime = 0;  // tick count of the last word selection by double click
  Element* contextElement = nullptr;
  UINT_PTR timerId = 1;
  std::vector<CString> classItems;  // the class names offered by the class rows
  CString lastTagPath;
  // Where a keyboard selection with Shift started: the caret element and its document point.
  Element* shiftAnchorElement = nullptr;
  POINT shiftAnchorPoint;
  // The cells the select-table, select-column and select-row commands marked.
  int cellSelectionCount = 0;
  BOOL showTags = FALSE;
  // What the window tells a screen reader (xhtml_accessibility.cpp): made at the first request,
  // kept until the window object goes. The view's plain text and the caret in it, for readers.
  ComPtr<CAccessibleObject> accessibleObject;
  LRESULT AnswerAccessibilityRequest(WPARAM wp, LPARAM lp);
  void GetAccessibleText(CString& text, long& caret, long& selectionStart, long& selectionEnd);

  // --- creation and layout ---
  // Creates the window as the control does: a child with the id 2008, the horizontal bar
  // hidden and the vertical bar shown with its released range -2..-1.
  BOOL CreateView(CWnd* parent, const RECT& rect);
  // After creation: the 100 ms timer, the clipboard formats, the thread's priority and the
  // generic font lists.
  void Initialize();
  // The document takes the client rectangle as its view, is laid out again and repainted.
  void RefreshLayout();
  // A press made by the program (client coordinates): the caret goes there.
  void ActAsLButDown(UINT flags, LONG x, LONG y);
  void KillTimer() { CWnd::KillTimer(timerId); }
  using CWnd::KillTimer;
  // The catch-all reporter of the window and its commands: "Exception occured!(XHTML))" in an
  // error box while Debug is on. The name is not shown.
  static void ReportException(const char* operation);

  // --- content ---
  // Loads the markup as new content; 1 when it parsed. The caret goes to the first text run.
  BOOL LoadDocument(const CString& text);
  // The document's XHTML by the writer flags, normalised unless they ask for the debug form.
  void GetDocumentMarkup(CString& out, int flags);
  BOOL CleanUpMarkup(CString& text, int flags) { return document.CleanUpMarkup(text, flags); }
  // Whether the document now writes otherwise than it did as loaded (the generator comment,
  // whose clock moves, left out of both). Without a change since the load nothing is written.
  bool HasContentChanged() { return document.DiffersFromContentSnapshot(); }
  // The element path of the caret element in the form of BuildElementPath (the XML forms inside
  // a taglist element); empty without a caret element.
  void GetTagList(CString& out, int form);
  // HTML Tidy's repair of markup that does not parse (source, when given, is read in place of
  // the text); the text holds the result. 1, also when Tidy fails (the text then stays).
  int ValidateXML(CString& text, const char* source, BOOL xmlInput);

  // --- the refresh tail of every change ---
  // ContentChange (once per loaded content) and the undo snapshot: always with force.
  void NotifyContentChange(BOOL force);
  void DisplayStyleButton(Element* element);
  void DisplayTagBox();
  void UpdateSelectionButtons();
  void UpdateEditButtons();
  void RefreshToolbar();
  // which: 0 cut, copy, paste and undo; 1 cut; 2 copy; 3 paste; 4 undo.
  void EnableEditButtons(BOOL enabled, int which);

  // --- operations of the window ---
  void DrawCaret();
  // Takes the focus, only when the control runs as the browser plug-in.
  void SetFocusToView();
  void SelectAll();
  void ToggleStrong();
  void ToggleEm();
  // The selected characters of the first selected run (start and end inclusive) become the
  // text and the rest of the selection goes. 1.
  int ReplaceSelectedText(const CString& text, BOOL relayout);
  // An input method's commit: its characters typed as one edit.
  void InsertCommittedText(const CString& text);
  // Enter in the empty last item of a nested list takes the item out of the lists. 1 done.
  int OutdentEmptyListItem(Element* li);
  // A key forwarded by the key-down handler: character 0, the virtual key as the flags.
  // The clipboard formats of the private fragment and of "HTML Format", the same for every
  // window of the process.
  static inline UINT dragDropFormat = 0;
  static inline UINT htmlFormat = 0;
  static bool IsPlainKey(UINT virtualKey, UINT character, UINT flags) {
    return character == 0 && flags == virtualKey;
  }
  static void SetUIThreadPriority(BOOL raise);

  // --- commands with a meaning here (the command table is xhtml_commands.cpp) ---
  void OnUndo();
  void OnRedo();
  void OnSelectAll() { SelectAll(); }
  void OnViewSource();
  void OnViewPreview();
  void OnViewScreenReader();
  void OnViewWysiwyg();
  void EmptyHandler() {}
  // Commands whose handlers arrive with their own issues (dialogs, tables, lists, formatting,
  // clipboard, services): each id reaches its handler, which does nothing yet.
  void OnProperties() {}
  void OnInserttable() {}
  void OnInsertline() {}
  void OnInsertImage() {}
  void OnInserthref() {}
  void OnEditHyperlink() {}
  void OnRemoveHyperlink() {}
  void OnInsertcustomtag() {}
  void OnAttach() {}
  void OnDirectory() {}
  void OnPopupReset() {}
  void OnImageAlignRight() {}
  void OnImageAlignLeft() {}
  void OnExpand() {}
  void OnSelectSubdocument() {}
  void OnTagslist() {}
  void OnColor() {}
  void OnBold() {}
  void OnItalic() {}
  void OnAlignCenter() {}
  void OnAlignRight() {}
  void OnHeadParagraph() {}
  void OnClass() {}
  void OnAlignLeft() {}
  void OnConvertitoem() {}
  void OnConvertbtostrong() {}
  void OnCut() {}
  void OnCopy() {}
  void OnPaste() {}
  void OnDelete() {}
  void OnSpellCheck() {}
  // Formatting of the selection by a toolbar kind (7 strong, 8 em) with a style item.
  void DoFontButton(int kind, const CString& elementName) {}
  // A new element at the caret; until the element commands' issue builds the others, a br.
  void DoAddTag(const char* name, int mode, int flag);
  // The element's property dialog (the element dialogs' issue builds it).
  void ShowElementProperties(Element* element) {}
  // A caret element for typing: the first text run, or a new paragraph.
  void ActionBeforeInsertText(UINT ch);

  // --- table commands (editing/commands/table_*.cpp) ---
  // The row, column and cell commands work on the context element and do nothing without one;
  // the new tables go in at the caret. Every change is one undo step.
  struct TableParts {
    Element* cell = nullptr;
    Element* row = nullptr;
    CTableElement* table = nullptr;
  };
  // A tr gives the row, a td or th the cell and its row, a table the table; anything else is
  // walked up to the nearest tr, remembering the cell met on the way. The table of a row is its
  // nearest table ancestor.
  static TableParts GetTableFromElement(Element* element);
  void OnInsertColumnLeft();
  void OnInsertColumnRight();
  void OnInsertRowAbove();
  void OnInsertRowBelow();
  void OnRemoveRow();
  void OnRemoveColumn();
  void OnMergeCell();
  void OnSplitCell();
  void OnRemovetable();
  void OnSelecttable();
  void OnSelectrow();
  void OnSelectcol();
  void OnCellAlignLeft() { DoAlignTable(16); }
  void OnCellAlignCenter() { DoAlignTable(32); }
  void OnCellAlignRight() { DoAlignTable(64); }
  void OnCellAlignTop() { DoAlignTable(1); }
  void OnCellAlignMiddle() { DoAlignTable(2); }
  void OnCellAlignBottom() { DoAlignTable(4); }
  // The context element becomes the property target of the table, row or cell sheet.
  void OnTableprp();
  void OnTrprp();
  void OnTdprp();
  void OnDataTable() { InsertDataTable(10, 3); }
  void OnSetcolheaders();
  void OnSetrowheaders();
  // The table-size picker arrives with the element dialogs.
  void OnDrawLayoutTable() {}
  void OnDrawDataTable() {}
  // The table-size picker's answer (WM_USER + 100): the kind (0 layout, 1 data) in the low byte
  // of wp, 0x100 for no size, 0x200 to take the focus back; lp the columns | rows << 8. 0.
  LRESULT OnTableSizePicked(WPARAM wp, LPARAM lp);
  // One row (row set) or one column of the element's table goes; the last one takes the table.
  void RemoveRowOrCol(Element* element, BOOL row);
  // Cell alignment 16 left, 32 center, 64 right, 1 top, 2 middle, 4 bottom: set on the cells
  // concerned, or taken away when all of them have it.
  void DoAlignTable(int value);
  // The alignment bits every cell concerned has; 0 without a cell.
  int GetTDAlignState(Element* cell);
  // A data table at the caret: border 1, cell spacing 2, padding 1, a first row of th cells.
  void InsertDataTable(int rows, int columns);

  // --- list and indentation commands (editing/commands/list_*.cpp) ---
  // Nothing without a selection when the caret element is a list, table or image.
  void OnListUl();
  void OnListOl();
  void OnRemoveSublist();
  void OnCreateSublist();
  void OnTab();
  void OnShiftTab();
  // The list command of type 24 (ul) or 25 (ol) at the element: 0 when the edit was refused.
  int DoList(Element* element, LONG type, BOOL forced, BOOL refresh);
  // Only the line of the element's block that holds it (after the last br before it) stays.
  void BeforePutIntoTag(Element* element, LONG type);
  // The run of the block that holds the element goes into a new list of the type.
  void PutIntoTag(Element* element, LONG type);
  // The item moves into a list of the other type placed after its own, which is split.
  void ConvertListItem(Element* item, LONG type);
  // The item leaves its list: modes 0 (a paragraph, or its content joins an outer item) and 1
  // leave the list level, mode 2 goes one level out of a list inside an item.
  void JumpOutOfLI(Element* li, int mode);
  // One level out (Shift+Tab) and one level in (Tab) for a list item.
  void LeftMoveListItem(Element* item);
  void MoveListItem(Element* item);
  // Tab (shift 0) and Shift+Tab (1): list items move in or out, the caret goes to the next
  // (previous) cell, and elsewhere the paragraph takes or loses the indentation class.
  void DoTab(BOOL shift);
  // 1 when every element concerned lay in a list item and moved in (out).
  int TabAction(BOOL onlyLists);
  int ShiftTabAction(BOOL onlyLists);

  // One row of the command table: the id the toolbar, the context menu and the shortcuts send,
  // and the handler it reaches.
  struct Command {
    UINT id;
    const char* name;
    void (CXHTML::*handler)();
  };
  // Null for an id the window does not serve.
  static const Command* FindCommand(UINT id);
  static const std::vector<Command>& Commands();

  // --- ElementHost ---
  DWORD GetOptions() const override { return options ? *options : 0; }
  ElementDocument* GetElementDocument() override { return &document; }
  ControlServices* GetControl() const override { return control; }
  int GetCellSelectionCount() const override { return cellSelectionCount; }
  BOOL IsShowingTags() const override { return showTags; }
  CFont* GetMarkerFont() override;
  // A context of the screen's resolution that layout measures with.
  CDC* GetLayoutDC() override;
  void ReleaseLayoutDC(CDC* dc) override;
  void ShowTooltip(int x, int y, const char* text, int flag) override;
  void HideTooltip(int flag) override;
  // The last tool tip an element asked for (a custom element's title), in document coordinates.
  CString tooltipText;
  POINT tooltipPoint{};
  bool tooltipShown = false;
  // A box titled "message-box/title-operation-failed" holding the localised text of the key
  // (default "upload failed."), with the button "message-box/button-ok".
  void ShowUploadFailed(const char* key) override;

  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnSetFocus(CWnd* oldWindow) override;
  void OnKillFocus(CWnd* newWindow) override;
  void OnTimer(UINT_PTR id) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnSysKeyUp(UINT key, UINT repeat, UINT flags) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
  void OnContextMenu(CWnd* window, CPoint point) override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  UINT OnGetDlgCode() override;


 private:
  // Step 1 of the scroll handlers: the new position of the bar for the code.
  int ScrollTarget(int bar, UINT code, UINT pos, int page) const;
  // The ordinary key path of OnChar, after the shortcuts and structure keys.
  void TypeKey(UINT ch, UINT repeat, UINT flags);
  // The structure keys (Delete, Backspace and Enter at block edges); true when one acted.
  bool HandleStructureKey(UINT ch, UINT flags);
  // Reformat, caret, refresh, change notification and style button: the end of a key edit.
  void ShortTail();
  void SelectWordAt(Element* run);
  // Serves the pending focus request, then blinks the caret: the fifth tick.
  void BlinkTick();
  void AutoScrollTick();
  // Sets the view buttons for the clicked one and posts the view the control must show.
  void SwitchView(int button, UINT view);

  std::unique_ptr<CDC> layoutDC_;
  int layoutDCUsers_ = 0;
  // Wheel deltas below one notch wait here until they make one (high-resolution wheels).
  int wheelRemainder_ = 0;
  std::unique_ptr<Heartbeat> heartbeat_;
};
