#pragma once
#include "editing/document/subdocument_state.h"
#include "editing/document/undo_stack.h"
#include "foundation/str_buf.h"
#include "layout/paint/pattern_brush_cache.h"
#include "layout/tree/element_registry.h"
#include "layout/tree/image_cache.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/gdi/font.h"
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class CDC;
class CXHTML;
class Element;
class StyleSheet;
struct RequestInfo;

// The document being edited: one per editing window, embedded in it. It owns the element tree
// (through the body element), the three rule lists, the undo snapshots, the image cache and the
// live-element registry; the caret, selection, drag and resize state is kept here for the
// editing operations that use it.
class DOCUMENT {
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
  Element* cursorElement = nullptr;  // the caret element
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
  CString baseURL;
  // Set by the control while masterRules holds the built-in default sheet.
  BOOL usingDefaultCSS = FALSE;
  int cellSelectionMode = 0;
  int cellSelectionCount = 0;
  // Elements taken out of the tree whose deletion waits for the next refresh.
  CPtrList deferredDeletes;
  // The pictures of the document's images, by URL.
  ImageCache imageCache;
  PatternBrushCache patternBrushes;
  CXHTML* owner = nullptr;
  CString genericFonts[5];  // serif, sans-serif, cursive, fantasy, monospace
  BOOL hoverSynced = TRUE;
  StyleSheet* activeRules = nullptr;  // owned: masterRules' copy, then the page's own rules
  StyleSheet* editorRules = nullptr;  // owned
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
  BOOL rtlPage = FALSE;  // the page's html element has dir="rtl"
  // The document as written for undo (writer_flags::kSnapshot) at the last snapshot. A load
  // leaves it to be written when first needed: read it through GetUndoBaseline.
  CString undoBaseline;
  DWORD undoBaselineKey = 0;
  POINT undoBaselineCaret;
  POINT undoBaselineScroll;
  CFont markerFont;
  ElementRegistry registry;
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

  // The cached 8 x 8 pattern brush of the three values (pattern_brush_cache.h), owned by the
  // document; null when it cannot be made. Freed on every load.
  CBrush* GetPatternBrush(CDC* dc, int type, COLORREF colour, int orientation) {
    return patternBrushes.Get(dc, type, colour, orientation);
  }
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

  // --- Changes (document_changes.cpp) ---
  // Every path that changes the content (the tree, an element's text, tag or attributes) calls
  // WillModify before it makes the change. It raises the modification counter; the first time
  // after a load it first writes the document as it stands, as loaded, for the snapshots that
  // compare against it (the content snapshot and the undo baseline), which nobody wrote before.
  void WillModify();
  // Raised by WillModify and by every load that replaces the page; never lowered.
  unsigned long long GetModificationCount() const { return modificationCount_; }
  // The document (writer_flags::kSnapshot) as the last load of new content left it.
  const CString& GetContentSnapshot();
  const CString& GetUndoBaseline();
  // Whether the document writes otherwise than the content snapshot: false without a change
  // since that load; after changes, the document is written once per change and compared.
  bool DiffersFromContentSnapshot();
  // Lays the tree out and paints it into the back buffer: like neighbours (the pieces of split
  // lines) are joined first unless noMergeBeforeLayout is set. Mode 2 only repaints.
  void Reformat(int mode, CDC* dc);

  // Copies the back buffer to the rectangle of the window's context from the scroll offsets
  // (lowered so that the view does not pass the content's right and bottom edges), painting
  // the bands of the back buffer the view shows first. Nothing without a root or a back buffer.
  void Paint(CDC* dc, const RECT* rect);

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

  void ClearUndoStack() { undoStack.Clear(); }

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
  // the final form. FALSE, the text as it was, when it does not parse (reported).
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
  BOOL CleanUpPastedMarkup(CString& text);

  // --- subdocuments (document_subdocuments.cpp) ---
  // The custom elements whose content the subdocument service keeps (see subdocument_state.h);
  // the language of its requests is `language`.
  SubdocumentState subdocuments;
  // The markup of the element's subdocument, through the control's subdocument client: 0 not a
  // subdocument (also without a control), 1 the call failed, 2 the markup in markup as the
  // service sent it: untrusted, to be cleaned as a paste is before it is loaded.
  int LoadSubdocument(Element* element, CString& markup, BOOL showErrors);
  // Whether the element's id attribute (as its definition names it) now holds a value other than
  // the one its subdocument was fetched for. Changes of the option attributes alone do not count.
  BOOL IsSubdocumentChanged(Element* element);
  void FreeSubdocumentDefinitions() { subdocuments.definitions.clear(); }
  // The one place subdocuments are fetched: every custom element outside loaded subdocuments
  // that has no content of its own yet, or whose id changed, asks for its subdocument. The calls
  // wait on the network, so this runs after a load and after attribute changes, before the next
  // layout, and never from layout or restyle. Nothing happens without a SubdocumentURL, after
  // the service failed, or when it defines no subdocuments.
  void LoadSubdocuments();

 private:
  // Writes the snapshots still owed to the last load from the document as it stands.
  void WritePendingSnapshots(bool content, bool undo);
  // A load is about to replace the page: the counter moves, the snapshots start again.
  void NoteReplacement(BOOL newContent);

  unsigned long long modificationCount_ = 0;
  CString contentSnapshot_;
  bool contentSnapshotPending_ = false;  // owed: the document still stands as loaded
  bool undoBaselinePending_ = false;
  unsigned long long contentSnapshotCount_ = 0;  // the counter when the snapshot's content stood
  unsigned long long comparedAt_ = 0;            // the counter at the last comparison
  bool differed_ = false;                        // its answer

  void ResetLoadState();
  void ReplaceTree();
  void MakeBody();
  void GiveEmptyBodyItsRun();
};
