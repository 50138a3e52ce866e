#pragma once
#include <memory>
#include <vector>

#include "editing/document/document.h"
#include "editing/window/element_dialogs.h"
#include "foundation/accessible_object.h"
#include "foundation/services/style_item.h"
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
  // The caret element the last style-list refresh saw (its ID), for TagListChange.
  DWORD lastTagBoxElementId = 0;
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
  CString lastTagPath;  // the caret element's path (QPath form) at the last refresh
  // The control's style list, in the order the style combo shows it; null without one.
  const StyleList* styleItems = nullptr;
  // The last style-list refresh marked or selected an entry: the next one clears them first.
  BOOL styleMarksShown = FALSE;
  // The element dialogs the commands open; the base answers each as Cancel would.
  ElementDialogs* elementDialogs = &noElementDialogs_;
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
  // Loads the markup (newContent: as new content from the host, against which changes are told
  // from now on); 1 when it parsed. The caret goes to the first text run.
  BOOL LoadDocument(const CString& text, BOOL newContent = TRUE);
  // The document's XHTML by the writer flags, normalised unless they ask for the debug form.
  void GetDocumentMarkup(CString& out, int flags);
  BOOL CleanUpMarkup(CString& text, int flags) { return document.CleanUpMarkup(text, flags); }
  // Whether the document now writes otherwise than it did as loaded (the generator comment,
  // whose clock moves, left out of both). Without a change since the load nothing is written.
  bool HasContentChanged() { return document.DiffersFromContentSnapshot(); }
  // HTML Tidy's repair of markup that does not parse (source, when given, is read in place of
  // the text); the text holds the result. 1, also when Tidy fails (the text then stays).
  int ValidateXML(CString& text, const char* source, BOOL xmlInput);

  // --- the refresh tail of every change ---
  // ContentChange (once per loaded content) and the undo snapshot: always with force.
  void NotifyContentChange(BOOL force);

  // --- operations of the window ---
  void DrawCaret();
  // Takes the focus, only when the control runs as the browser plug-in.
  void SetFocusToView();
  void SelectAll();
  void ToggleStrong() { ToggleFormat(7, "strong"); }
  void ToggleEm() { ToggleFormat(8, "em"); }
  // Ctrl+B and Ctrl+I: the format code on the selection, after the lock check.
  void ToggleFormat(int code, const char* name);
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

  // --- the commands' refresh tail (editing/commands/command_tail.cpp) ---
  // After a command changed the tree: the layout, the caret's point (with caret), the repaint,
  // the change notification with its undo step and the style buttons. Inside a command scope
  // it runs once, when the outermost scope ends, so that a command is one undo step.
  void CommandTail(BOOL caret);
  // One command: the scopes nest; the outermost runs the tail the command asked for.
  class CommandScope {
   public:
    explicit CommandScope(CXHTML& window);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

   private:
    CXHTML& window_;
  };
  // The root's structure repair after an edit: line breaks out of inline elements and caret
  // places.
  void RepairTree();
  // Runs a command of the table by its id as a WM_COMMAND does; false for an unknown id.
  BOOL RunCommand(UINT id);

  // --- toolbar and style list (editing/commands/toolbar_state.cpp) ---
  // Forwarders to the control: buttons by button code (by-code flag 1, command id 0; codes
  // below 6 address nothing); neutral answers without a control.
  int IsToolbarButtonChecked(int code);
  int IsToolbarButtonEnabled(int code);
  int CheckToolbarButton(int code, BOOL checked);
  int EnableToolbarButton(int code, BOOL enabled);
  void SetStyleListSelection(int index);
  int GetStyleListSelection();
  void SelectFirstMarkedStyle();
  void ClearStyleMarks();
  void SetStyleListMark(int index, int image);
  BOOL IsStyleMarked(int index);
  void FireTagListChange();
  // -1 selects the first marked entry, any other index that entry.
  void SelectTagBoxItem(int index);
  void ClearTagBoxMarks() { ClearStyleMarks(); }
  void SetTagBoxMark(int index, int image) { SetStyleListMark(index, image); }
  BOOL IsTagBoxItemMarked(int index) { return IsStyleMarked(index); }
  void EmptyUpdate(int, int) {}
  // The formatting buttons for the element (null: the caret element): the list buttons, the
  // link buttons and the style list. 0, the caret cleared, when the element is not live.
  int DisplayStyleButton(Element* element);
  // Hyperlink, attachment, copy and cut follow the selection.
  void UpdateSelectionButtons();
  // Cut, copy, paste and undo from the clipboard and the undo list; then the selection buttons.
  void UpdateEditButtons();
  // which: 0 cut, copy, paste and undo; 1 cut; 2 copy; 3 paste; 4 undo.
  void EnableEditButtons(BOOL enabled, int which);
  // The style list marks the items that apply at the caret or to the selection; TagListChange
  // fires when the caret element or its path changed.
  void DisplayTagBox();
  void RefreshToolbar();
  // After a change made from outside (an attribute setter): every state and an undo step.
  void RefreshAll();
  // The element path of the caret or of the selection by type: 0 names joined by ",", 1 the
  // XML of names, indexes and attributes, 2 the same with the class only (both inside a
  // taglist element, names and values escaped), 3 "/p", 4 "/p[1]". 1.
  int GetTagList(CString& out, int type);

  // --- the style list (editing/commands/style_list.cpp) ---
  // The item at a combo index (-1: the combo's selection); null on a group's header line, out
  // of range or without a selection.
  const StyleItem* GetTagBoxItem(int index);
  // The combo index of the item that best matches the element (-1 none); with mark the entry
  // is marked. The class text takes no part.
  int FindStyleItemForElement(Element* element, const CString& className, BOOL mark);
  // The style list's apply: the combo index (-1 its selection) or the item given.
  void ApplyTagBoxSelection(int index, const StyleItem* item);
  // Applies the item (marked: takes it away) to the selection or at the caret. mode 0 from the
  // style list, 1 and 2 from Tab and Shift+Tab (passed on to the block format). 1 done (also
  // refused after a prompt), 0 refused by the lock check or nothing to remove.
  int ApplyStyleItem(const StyleItem& item, BOOL marked, BOOL& applied, BOOL& changed,
                     BOOL& marks, int& listIndex, int mode);
  // Takes away what the item applied, from the selection or at the caret.
  void RemoveTagByItem(const StyleItem* item);
  // The whole selection (or the caret element) lies inside such an element.
  bool IsCurrentUnderTag(const CString& name, const CString& className);
  // The item's "class" value (exact name): 1, or 0 and empty without one.
  static int GetClassAttribute(const StyleItem* item, CString& out);
  // A new element of the item's name with its attributes (placeholders evaluated) and the
  // style sheets applied; not in the tree. Null when the name is empty.
  Element* MakeTemplate(const StyleItem& item);

  // --- inline formatting and alignment (editing/commands/inline_format.cpp, alignment.cpp) ---
  // Formatting codes: 2 b, 3 i, 6 a class span, 7 strong, 8 em.
  void DoFontButton(int code, const StyleItem* item);
  // The selection case: 1 done, 0 cancelled.
  int DoSelection(int code, const StyleItem* item);
  // Wraps each run of adjacent selected elements in a copy of the template. 0 without a
  // selection. The template stays the caller's.
  int InsertTagToSelections(Element* templateElement);
  // The other pieces of the element's brother group are unwrapped.
  void RemoveInlineBrothers(Element* element);
  // The element (with search, its nearest ancestor of the from code) and its brother pieces
  // become the to code and name. 1, 0 when nothing was found.
  int ConvertElementToAnother(Element* element, LONG from, LONG to, const char* name,
                              BOOL search);
  // alignment 16 left, 32 centre, 64 right: an aligned div (or the heading or address itself)
  // around the element's content, toggled.
  void ModifyAlign(Element* element, int alignment, BOOL forced, BOOL refresh);
  // type 21 centre, 22 right, 23 left, 24 ul, 25 ol: over every selected block.
  void ProcessSelectedBullet(int type);

  // --- block format (editing/commands/block_format.cpp) ---
  // kind 0 plain, 1 p, 2-7 h1-h6, 8 blockquote, 9 div, 10 address; mode 0 and 2 toggle, 1
  // applies, 3 wraps, 4 removes. 2 wrapped, 1 applied or converted, -1 removed, 0 nothing.
  int OnHeading(int kind, Element* start, int mode,
                const std::vector<StyleItem::Attribute>* attributes);
  // The selection flag and the list buttons after a block format: cleared when nothing but
  // empty runs is selected.
  void UpdateSelectionAfterFormat();

  // --- element editing (editing/commands/element_commands.cpp) ---
  // Deletes the selection before an insertion; a wholly selected paragraph stays, emptied.
  void RemoveSelection();
  // A new empty element at the caret (move-out: out of the inline elements around it).
  void DoAddTag(const char* name, BOOL moveOut, BOOL refresh);

  // A caret element for typing: the first text run, or a new paragraph.
  void ActionBeforeInsertText(UINT ch);
  // The element's property dialog (the element dialogs' issue builds it).
  void ShowElementProperties(Element* element) {}
  // The dialogs of the element dialogs' issue, through elementDialogs.
  int EditCiteTitleProperties(Element* element);
  int EditHyperlinkProperties(Element* link, int mode);

  // --- commands with a meaning here (the command table is xhtml_commands.cpp) ---
  void OnUndo();
  void OnRedo();
  void OnViewSource();
  void OnViewPreview();
  void OnViewScreenReader();
  void OnViewWysiwyg();
  void EmptyHandler() {}
  // Inline formatting, alignment and colour.
  void OnBold();
  void OnItalic();
  void OnClass();
  void OnAlignCenter();
  void OnAlignRight();
  void OnAlignLeft();
  void OnColor();
  void OnConvertitoem();
  void OnConvertbtostrong();
  // The style list's selection applied.
  void OnHeadParagraph();
  // Element editing.
  void OnInsertcustomtag();
  void OnTagslist();
  void OnDelete();
  void OnInserthref();
  // Image, expand and selection.
  void OnPopupReset();
  void OnImageAlignRight();
  void OnImageAlignLeft();
  // The context element takes the left (or right) float class, or loses it.
  void FloatContextImage(BOOL left);
  void OnExpand();
  void OnSelectSubdocument();
  void OnSelectAll() { SelectAll(); }
  // Commands whose handlers arrive with their own issues (dialogs, tables, lists, clipboard,
  // services): each id reaches its handler, which does nothing yet.
  void OnProperties() {}
  void OnInserttable() {}
  void OnInsertline() {}
  void OnInsertImage() {}
  void OnEditHyperlink() {}
  void OnRemoveHyperlink() {}
  void OnAttach() {}
  void OnDirectory() {}
  void OnCut() {}
  void OnCopy() {}
  void OnPaste() {}
  void OnSpellCheck() {}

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
  ElementDialogs noElementDialogs_;
  // The command scopes open now and the tail the command asked for.
  int commandDepth_ = 0;
  bool tailPending_ = false;
  bool tailCaret_ = false;
  // A loop of block formats over the selection updates the selection once, after it.
  bool selectionUpkeepDeferred_ = false;
  void RunTailNow(BOOL caret);
};
