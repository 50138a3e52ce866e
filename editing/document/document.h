#pragma once
#include <memory>
#include <vector>

#include "editing/document/subdocument_state.h"
#include "editing/document/undo_stack.h"
#include "foundation/str_buf.h"
#include "layout/hit/key_input.h"
#include "layout/tree/element_host.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/gdi/font.h"
#include "platform/gdi/geometry.h"
#include "platform/user/cursors.h"
#include "platform/windows_types.h"

class CDC;
class CTooltipWnd;
class CXHTML;
class Element;
class StyleSheet;
struct RequestInfo;

// The document being edited: one per editing window, embedded in it. It owns the element tree
// (through the body element), the three rule lists, the undo snapshots, the image cache and the
// live-element registry; the caret, selection, drag and resize state is kept here for the
// editing operations that use it. What the elements read of it is ElementDocument's.
class DOCUMENT : public ElementDocument {
 public:
  DOCUMENT();
  DOCUMENT(const DOCUMENT&) = delete;
  DOCUMENT& operator=(const DOCUMENT&) = delete;
  virtual ~DOCUMENT();

  POINT scrollPos;
  RECT clientRect;
  RECT contentRect;
  RECT viewRect;                     // the rectangle the document is laid out into
  Element* root = nullptr;           // the body element, owned
  Element* hoverElement = nullptr;   // under the mouse
  Element* dragElement = nullptr;
  Element* resizeElement = nullptr;
  Element* cellSelectionTable = nullptr;
  CString htmlStartTag;  // of the loaded page, values escaped
  CString headStartTag;
  BOOL caretVisible = FALSE;
  BOOL caretOn = TRUE;
  BOOL caretVisibleSaved = TRUE;
  BOOL selectionActive = FALSE;
  BOOL mouseTracking = FALSE;
  // The control's identity block, sent with every fetch.
  RequestInfo* requestInfo = nullptr;
  // Set by the control while masterRules holds the built-in default sheet.
  BOOL usingDefaultCSS = FALSE;
  int cellSelectionMode = 0;
  int cellSelectionCount = 0;
  CXHTML* owner = nullptr;
  CString genericFonts[5];  // serif, sans-serif, cursive, fantasy, monospace
  BOOL hoverSynced = TRUE;
  StyleSheet* masterRules = nullptr;  // owned
  POINT caretPoint;
  POINT resizePressPoint;
  StrBuf headMarkup;  // the page's head without its first style element
  CString styleMarkup;
  CString language = "en";
  BOOL buttonDown = FALSE;
  BOOL hadBodyTag = TRUE;
  BOOL noMergeBeforeLayout = FALSE;
  BOOL hScrollShown = FALSE;
  BOOL vScrollShown = FALSE;
  const CString* productName = nullptr;
  COLORREF caretColor = 0;
  // The document as written for undo (writer_flags::kSnapshot) at the last snapshot. A load
  // leaves it to be written when first needed: read it through GetUndoBaseline.
  CString undoBaseline;
  DWORD undoBaselineKey = 0;
  POINT undoBaselineCaret;
  POINT undoBaselineScroll;
  CString undoBaselineObject;  // the path of an object-like caret element, else empty
  LONG undoBaselineObjectOffset = 0;
  CFont markerFont;
  BOOL contextMenuOpen = FALSE;
  int hoverCursorKind = 0;
  POINT pressPoint;
  POINT lastDragPoint{-1, -1};
  CString version;
  int resizeState[5] = {};
  UndoStack undoStack;
  // Why the text given to the last CleanUpMarkup or LoadDocument was refused (the parser's reason,
  // for the caller's message); empty when it was taken.
  CString loadError;
  int caretHeight = 16;
  BOOL dragStarted = FALSE;
  BOOL dragState = FALSE;
  BOOL dragPending = FALSE;

  void FreePatternBrushes() { patternBrushes.Clear(); }

  // Called inside every catch-all handler of the document: an error box while Debug is on.
  static void ReportException(const char* operation);

  // Destroys the elements waiting on the deferred-delete list (first step of every refresh).
  void DeleteDeferredElements();

  // Replaces the document by the markup: 1 when the text parsed and held a body. A failed load
  // changes nothing of the page before it (tree, rule lists, head, direction, caret, view); only
  // the first load of a document leaves an empty body (holding its empty text run) after a
  // failure. A leading byte-order mark is no content; text holding a NUL character is refused.
  // newContent: the text is new content from the host, against which changes are told from now
  // on (the content snapshot starts again); other loads (an undo step) keep the snapshot of the
  // content they replace. Nothing is written: the snapshots are made when first needed.
  BOOL LoadDocument(const CString& text, BOOL newContent = FALSE);
  // Deletes the element tree; every pointer the document keeps into it is cleared.
  void DeleteTree();

  // --- Changes (document_changes.cpp) ---
  // Every path that changes the content (the tree, an element's text, tag or attributes) calls
  // WillModify before it makes the change. It raises the modification counter; the first time
  // after a load it first writes the document as it stands, as loaded, for the snapshots that
  // compare against it (the content snapshot and the undo baseline), which nobody wrote before.
  void WillModify() override;
  void ForgetElementsInside(const Element& top) override;
  // Raised by WillModify and by every load that replaces the page; never lowered.
  unsigned long long GetModificationCount() const { return modificationCount_; }
  // The document (writer_flags::kSnapshot) as the last load of new content left it.
  const CString& GetContentSnapshot();
  const CString& GetUndoBaseline();
  // The document written for the snapshots (writer_flags::kSnapshot) as it stands now: written
  // once a modification count, so the checks that follow one change share one writing. It is
  // the element tree's own markup, without the output's clean-up passes (a parse, the passes
  // and a serialisation, five times the writing's cost): the passes are a function of that
  // markup, so equal markup writes equal output, and it loads back into the same tree for undo.
  // A change detected in it may, rarely, be one the clean-up would have hidden (attributes set
  // again in another order): it is told as a change.
  const CString& SnapshotMarkup();
  // Whether the document writes otherwise than the content snapshot: false without a change
  // since that load; after changes, the document is written once per change and compared.
  bool DiffersFromContentSnapshot();
  // Lays the tree out and paints it into the back buffer: like neighbours (the pieces of split
  // lines) are joined first unless noMergeBeforeLayout is set. Mode 2 only repaints.
  void Reformat(int mode, CDC* dc);
  // How long the last Reformat took, in seconds: the benchmarks tell a load's first layout from
  // the rest of it.
  double lastReformatSeconds = 0;

  // --- the mouse (document_mouse.cpp) ---
  // The window's mouse messages, in client coordinates. A press places the caret, selects an
  // object whole, starts a resize on a handle or (with Ctrl, MK_CONTROL) marks a cell; 1 when
  // the view was repainted.
  virtual BOOL LButtonDown(UINT flags, LONG x, LONG y);
  // A move extends the selection, follows a handle or sets the cursor for what lies under the
  // pointer. 1 when handled.
  virtual BOOL OnMouseMove(UINT flags, LONG x, LONG y);
  // A release ends a resize (the width, and an image's height, written on the element) or
  // collapses a selection pressed without a drag. 1 when the document changed.
  BOOL LButtonUp(UINT flags, LONG x, LONG y);
  // Selects from the press point to the point (document coordinates).
  void ExtendSelectionTo(LONG x, LONG y);
  // The element under the point when the remembered one is gone. 1 when there is one.
  BOOL ValidateHoverElement(LONG x, LONG y);
  BOOL CheckSelection();
  // The content of every marked cell of the table is selected; 1 when any was marked.
  BOOL SelectChildOfMarkInTable(Element* table);
  // A handle drag follows the point (document coordinates): the frame and the size tip.
  void DragResizeHandle(LONG x, LONG y);
  // The cursor of a kind (0 the window's own back, 2 I-beam, 3 move, 4 west-east, 5 north-east
  // and south-west, 6 north-west and south-east, 7 north-south); the cursor it replaced first
  // is kept for RestoreCursor.
  void SetHoverCursor(int kind);
  void RestoreCursor();
  HCURSOR cursorToRestore = nullptr;
  // The element leaves its parent (destroyed with destroy, once the refresh comes).
  void RemoveElement(Element* element, BOOL destroy);
  // Its children take its place. 1, 0 without a parent.
  BOOL RemoveChildOnly(Element* element);

  // --- the view (document_view.cpp) ---
  // Copies the back buffer to the rectangle of the window's context from the scroll offsets
  // (lowered so that the view does not pass the content's right and bottom edges), painting
  // the bands of the back buffer the view shows first, then draws the resize frame and the
  // caret over the copy. The view beyond the document's edges takes the page's background.
  // Nothing without a root or a back buffer.
  void Paint(CDC* dc, const RECT* rect);
  // Draws the caret (caretOn) as two lines of caretColor, or with erase copies the strip under
  // it back from the bands; only when its top or bottom lies in the rectangle (client
  // coordinates). Without a context or rectangle the window's are used.
  void DisplayCursor(CDC* dc, const RECT* rect, BOOL erase);
  // The view (the window's client area) the body is laid out into: a new width or height
  // restyles and lays out the body again. The window is painted again in every case.
  void SetViewRect(const RECT& rect);
  // Scroll ranges, positions and visibility from the body's extent: units of 20 pixels across
  // and 60 down; the horizontal bar only for content wider than the view by more than 6
  // pixels; a vertical bar that is not needed is released as range -2..-1 at -2.
  void UpdateScrollBars();
  // Scrolls so that the caret stands in the middle of the view when it is outside it.
  void EnsureCursorVisible();
  // The frame of a resize drag (resizeState 2 and more), over the copied bands.
  void DrawResizeFrame(CDC* dc);
  // The font faces of the five generic families (serif, sans-serif, cursive, fantasy,
  // monospace) and the installed family names, which the control lists.
  std::vector<CString> installedFonts;
  // The first item of a comma-separated family list that decides: 1 when it was mapped to a
  // face (courier, a generic family, an installed name, times), 0 when the list stays or
  // becomes "Times New Roman".
  int MapFontFamily(CString& family) const;
  // The size tip of a resize drag and the custom elements' titles, made on first use.
  void ShowSizeTip(const char* text);
  void HideSizeTip(int flag);
  std::unique_ptr<CTooltipWnd> sizeTip;

  // Appends a sheet's rules to editorRules (editor set) or activeRules. mode 0 CSS text, 1 URL,
  // 2 decide; with resolve, the relative background addresses of a fetched sheet are resolved
  // against its folder.
  void LoadStyleSheet(const char* text, int mode, int resolve, int editor);
  // Frees rule lists: 1 activeRules, 2 masterRules, 3 editorRules, 0 all three.
  void FreeStyleClass(int which);
  // Copies every rule of the source, in order, in front of the destination's rules (prepend)
  // or as the destination's list. An empty source changes nothing.
  void CopyStyles(const StyleSheet* source, StyleSheet*& destination, BOOL prepend);

  // The element of a path '/body[1]/p[2]' (each step the n-th child of that tag name, from 1);
  // null when a step finds nothing or the first step is not body.
  Element* GetElementByPath(const char* path) const;

  void ClearUndoStack() {
    undoStack.Clear();
    redoStack.Clear();
  }

  // Clears the formatting above the element: its formatting ancestors are unwrapped (inline) or
  // become p (block); its structural ancestors lose their style and class. Locked ones are
  // passed over.
  void RemoveUnexpectTag(Element* element);

  // --- XHTML output (document_output.cpp, document_style_output.cpp) ---
  // The document as XHTML by the writer flags (writer_flags.h): the generator comment, the html
  // start tag and head of a page that came with its own, the body, and the html wrapper a
  // fragment may be given. normalise passes the element markup through ProcessSourceOutput; the
  // debug form is written without it. A fragment's body loses its attributes. An exception
  // leaves out as it was.
  void GenerateXHTML(CString& out, int flags, BOOL normalise);
  // Raw element markup parsed into markup nodes, cleaned by the output passes and written in
  // the final form. FALSE, the text as it was, when it does not parse (reported); FALSE too when
  // a failure stops the work after the parse, which had taken the text.
  BOOL ProcessSourceOutput(CString& text, int flags, BOOL hadBody);
  // The active rules as style-sheet text, url() addresses rebased on baseURL; inside a CDATA
  // section when the text holds "<", "&" or ">".
  void StyleXML2HTML(CString& out);
  // The selection's markup in the final form without a body wrapper; 0 and "" without one.
  int GetSelectioinCode(CString& out, int flags);

  // Cleans markup from outside in place (document_cleanup.cpp): the text is normalised, parsed
  // into a markup node tree, run through the clean-up passes its flags select (cleanup_flags)
  // and written back, whole with its html start tag and head when it held a body tag, else as
  // bare content. 1 when it parsed; on 0 the text keeps its normalisation.
  BOOL CleanUpMarkup(CString& text, int flags);
  // Markup from outside cleaned as a paste is: unknown tags and attributes, scripts, event
  // handlers and script addresses go.
  BOOL CleanUpPastedMarkup(CString& text) override;

  // --- subdocuments (document_subdocuments.cpp) ---
  // The custom elements whose content the subdocument service keeps (see subdocument_state.h);
  // the language of its requests is `language`.
  SubdocumentState subdocuments;
  // The markup of the element's subdocument, through the control's subdocument client: 0 not a
  // subdocument (also without a control), 1 the call failed, 2 the markup in markup as the
  // service sent it: untrusted, to be cleaned as a paste is before it is loaded.
  int LoadSubdocument(Element* element, CString& markup, BOOL showErrors) override;
  // Whether the element's id attribute (as its definition names it) now holds a value other than
  // the one its subdocument was fetched for. Changes of the option attributes alone do not count.
  BOOL IsSubdocumentChanged(Element* element) override;
  void FreeSubdocumentDefinitions() { subdocuments.definitions.clear(); }
  // The one place subdocuments are fetched: every custom element outside loaded subdocuments
  // that has no content of its own yet, or whose id changed, asks for its subdocument. The calls
  // wait on the network, so this runs after a load and after attribute changes, before the next
  // layout, and never from layout or restyle. Nothing happens without a SubdocumentURL, after
  // the service failed, or when it defines no subdocuments.
  void LoadSubdocuments();

  // --- caret and keys (document_caret.cpp, document_keys.cpp, document_navigation.cpp) ---
  // A key from the editing window: a character (8 Backspace, 13 Enter, a printable code point)
  // or, with character 0, the forwarded virtual key (End, Home, the arrows, Insert, Delete,
  // F7); Shift and Ctrl as GetKeyState tells them. Deletes a selection where the key asks it,
  // moves the caret or hands the key to the caret element. 1 when handled.
  virtual BOOL OnKeyDown(UINT character, UINT repeat, UINT virtualKey);
  // An input method's commit (UTF-8): its printable characters typed as one edit.
  BOOL OnTextInput(const CString& text);
  // The element when it is a live element of this document, else null. Never reads through
  // the pointer.
  Element* IsValidElement(const Element* element) const;
  // The caret element when it is live and still linked into the tree up to the root (an
  // element taken out waits for its deletion live), else null.
  Element* CaretInTree() const;
  // caretHeight, caretColor and caretPoint from a live caret element.
  void UpdateCaret();
  // The caret to the element (null keeps it) at the offset (-1 keeps it), shown at once.
  BOOL ChangeCursorElement(Element* element, LONG offset);
  // A caret element that went is found again at the caret point. 1.
  BOOL ValidateKeyCursor();
  // Without a caret element: the first text run, else the last object-like element, else a
  // new paragraph takes the caret. 1 when a paragraph was made.
  BOOL ResetCursorAfterRemoval();
  // Makes sure a caret element exists before typing. 0.
  BOOL ActionBeforeInsertText();
  // Text lying directly in the body at the caret goes into a new paragraph.
  void AddPToFirstTextInBody(BOOL anyPosition);
  // The caret at the point (document coordinates): mode 1 hit-tests the root, mode 0 asks the
  // element under the mouse. 1 when the caret was placed.
  BOOL SetCursorFromPoint(LONG x, LONG y, int mode);
  void SetAnchorPoint(LONG x, LONG y);
  // Destroys the deferred elements, then paints the window's client area from the bands.
  void Refresh();

  // --- insertion at the caret (document_insert.cpp) ---
  void InsertText(const CString& text);
  void EmulateReturnKey();
  // A br at the caret, the run broken there; the caret stays on the line after it. 1 when made.
  BOOL InsertLineBreak();
  // 1 when there is a caret element; create makes one in a body of empty runs, warn tells the
  // user where there is none.
  BOOL CheckInsertPoint(BOOL create, BOOL warn);
  BOOL PrepareInsertPoint();
  // Inserts the XHTML fragment at the caret (block: it is block content) or beside the
  // reference element; the inserted element or null.
  Element* InsertElementAtCursor(const CString& markup, Element* reference, BOOL block,
                                 BOOL after);
  // The caret to the next (previous) cell of the cell's table in reading order, or out of the
  // table past its last (first) cell.
  void MoveCursorToNextCell(Element* cell, BOOL forward);
  void MoveCursorToFirstCell(Element* table);
  // Every row of a table of a right-to-left page or ancestor gets align="right".
  void AlignCellsForRtl(Element* table);

  // --- selection (document_selection.cpp) ---
  // Selects between the two caret positions (elements and document points); ends in two cells
  // of one table make a cell selection.
  void ProcessSelection(Element* start, LONG startX, LONG startY, Element* end, LONG endX,
                        LONG endY);
  // Deletes what is selected and leaves the caret where the selection began. 1.
  BOOL DeleteSelection(BOOL deleteKey);
  // The caret to the selection's start (or end); the run (or element) that takes it, or null.
  Element* SetPositionToFirstSel(BOOL start);
  void ClearSelection();
  // The nearest ancestor with the tag code around a selection that covers its whole text.
  Element* GetWhollySelectedAncestor(LONG code);
  // The children of the nearest block around the selection that hold selected elements; the
  // number of them that are or hold blocks (1 when all are inline, 0 without a selection).
  int GetSelectedSiblings(std::vector<Element*>& list);
  void ReunionElements(std::vector<Element*>& list);
  // Drops empty text runs from the head (mode 1), the tail (2) or both ends (0) of the list.
  void TrimEmptyElement(std::vector<Element*>& list, int mode);
  // The list and undo-blockquote buttons for the selection or the caret.
  int UpdateListButtons();
  void DisplayTabStyle();
  int CheckToolbarButton(int kind, UINT command, BOOL state, BOOL byKind);
  int EnableToolbarButton(int kind, UINT command, BOOL state, BOOL byKind);

  // --- edit permission (document_permissions.cpp) ---
  // Whether the action (edit_actions.h, bit 0x8000 for no message) may change the element (or
  // the selection, or the caret element). 1 allowed, 0 refused after the lock message.
  BOOL CheckEditAllowed(int action, Element* element, UINT first, UINT second,
                        const CString* elementName);
  // The selection (without one, the caret element) is locked.
  BOOL IsEditLocked(BOOL forDelete);
  BOOL IsSelectionLocked(BOOL forDelete);

  // --- undo (document_undo.cpp) ---
  // Every change offers a step after it is made: pushes the baseline when the caret moved to
  // another element and the document changed since (always with force) and takes the present
  // as the new baseline. The baseline follows the document from there, unwritten, until a
  // change ends its step: a step costs one writing of the document. 1 when a snapshot was
  // pushed.
  BOOL SaveUndo(BOOL force);
  // While nobody edits: the snapshots a change would otherwise write first (the document as
  // loaded, a baseline that followed the typing) are written now, so that the next change,
  // which ends a step, writes nothing before it. Nothing when nothing is owed or the document
  // changed since its last step was offered.
  void WriteSnapshotsWhileIdle();
  // The action the window hands the document next (a key, a command, a commit): with ownStep it
  // is a step of its own whatever element it changes (Enter, a command).
  void BeginUndoAction(BOOL ownStep) { undoOwnStep_ = ownStep != FALSE; }
  // Loads the newest snapshot and puts the caret back; the present goes on the redo list.
  // 1 while snapshots remain.
  BOOL DoUndo();
  // Loads what the last undo replaced; the present goes back on the undo list. 1 when there
  // was one.
  BOOL DoRedo();
  UndoStack redoStack;
  // The caret as the undo baseline keeps it: the point relative to the view, one pixel up, and
  // one pixel into its run at either end of it, so that the point falls into the same run again
  // (at the edge between two runs or cells it would fall into the first); an object-like
  // caret element by its path.
  void TakeUndoBaselineCaret();

 private:
  BOOL HandleKey(const KeyInput& key);
  BOOL MoveHomeOrEnd(const KeyInput& key);
  BOOL MoveByParagraph(const KeyInput& key);
  BOOL MoveUpOrDown(const KeyInput& key);
  // The caret copied, the anchors at it, shown at once. 1.
  BOOL EndCaretMove();
  BOOL DeleteSelectionForKey(const KeyInput& key);
  void UnwrapCellParagraph();
  CString Localized(const char* key, const char* defaultText) const;

  // Writes the snapshots still owed to the last load from the document as it stands.
  void WritePendingSnapshots(bool content, bool undo);
  // A load is about to replace the page: the counter moves, the snapshots start again.
  void NoteReplacement(BOOL newContent);
  DWORD OwnerOptions() const;
  bool StartResize(Element* hit, POINT p);
  void DropHandles();
  void ToggleCell(Element* cell);
  // The caret position under the point, else the nearest one; null without any.
  Element* CaretPositionAt(LONG x, LONG y, POINT& point);
  // The path key of the caret element, 0 without one.
  DWORD CaretUndoKey() const;
  void TakeUndoCaret(POINT& point, CString& objectPath, LONG& objectOffset) const;
  UndoSnapshot SnapshotOfNow();
  void RestoreSnapshot(const UndoSnapshot& snapshot);
  // A load starts the steps again: the next change is a step of its own.
  void ForgetUndoBaseline();
  // The baseline that follows the document is written (before a change may end its step).
  void WriteFollowingBaseline();
  // The baseline becomes the document as it stands, caret and view too, with the step's key.
  void FollowFromHere(DWORD key);
  // The snapshot markup was written at the present modification count.
  bool SnapshotIsCurrent() const;
  bool undoBaselineFollows_ = false;
  bool undoOwnStep_ = false;
  unsigned long long undoBaselineCount_ = 0;  // the counter when the baseline was the document

  bool updatingScrollBars_ = false;
  unsigned long long modificationCount_ = 0;
  CString snapshotMarkup_;
  unsigned long long snapshotCount_ = 0;
  bool snapshotWritten_ = false;
  CString contentSnapshot_;
  bool contentSnapshotPending_ = false;  // owed: the document still stands as loaded
  bool undoBaselinePending_ = false;
  unsigned long long contentSnapshotCount_ = 0;  // the counter when the snapshot's content stood
  unsigned long long comparedAt_ = 0;            // the counter at the last comparison
  bool differed_ = false;                        // its answer

  void ResetLoadState();
  void ReplaceTree();
  void MakeBody();
  void GiveRootTheView();
  void GiveEmptyBodyItsRun();
};
