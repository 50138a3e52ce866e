#pragma once
#include "layout/paint/pattern_brush_cache.h"
#include "layout/tree/element_arena.h"
#include "layout/tree/element_registry.h"
#include "layout/tree/image_cache.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"

class CBrush;
class CDC;
class CFont;
class ControlServices;
class Element;
class StyleSheet;

// How elements reach the document and the window they belong to, without knowing either: the
// editing window implements ElementHost and its document derives from ElementDocument, as a
// renderer reaches its host only through one container interface. Layout includes nothing of
// editing/.

// What the elements share of their document: the live-element registry, the caret element, the
// rule lists they are styled from, the caches and the deletions that wait for the next refresh.
class ElementDocument {
 public:
  ElementDocument() { registry.document = this; }
  ElementDocument(const ElementDocument&) = delete;
  ElementDocument& operator=(const ElementDocument&) = delete;

  // The memory of the elements made for this document; given back at once with the last of
  // them (which the document deletes before its own members go).
  ElementArena elementArena;

  // Every element of the document while it lives; a stored element pointer is looked up here
  // before it is used.
  ElementRegistry registry;
  Element* cursorElement = nullptr;  // the caret element
  StyleSheet* activeRules = nullptr;  // owned by the document: its CSS, then the page's rules
  StyleSheet* editorRules = nullptr;  // owned by the document: the editor's own sheet
  // The pictures of the document's images, by URL.
  ImageCache imageCache;
  PatternBrushCache patternBrushes;
  // Elements taken out of the tree whose deletion waits for the next refresh.
  CPtrList deferredDeletes;
  CString baseURL;
  BOOL rtlPage = FALSE;  // the page's html element has dir="rtl"

  // The cached 8 x 8 pattern brush of the three values (pattern_brush_cache.h), owned by the
  // document; null when it cannot be made. Freed on every load.
  CBrush* GetPatternBrush(CDC* dc, int type, COLORREF colour, int orientation) {
    return patternBrushes.Get(dc, type, colour, orientation);
  }
  // Every path that changes the content (the tree, an element's text, tag or attributes) calls
  // it before it makes the change.
  virtual void WillModify() = 0;
  // The pointers the document keeps into the tree (the caret, hover, drag and resize elements)
  // let go of every element inside top, top itself excepted: its content is about to go.
  virtual void ForgetElementsInside(const Element& top) = 0;

  // --- subdocuments: content a web service keeps for custom elements ---
  // 0 the element is no subdocument, 1 the call failed (its box shown with showErrors), 2 the
  // markup as the service sent it: untrusted, cleaned as a paste is before it is parsed.
  virtual int LoadSubdocument(Element* element, CString& markup, BOOL showErrors) = 0;
  // Whether the element's id now holds another value than its subdocument was fetched for.
  virtual BOOL IsSubdocumentChanged(Element* element) = 0;
  // Markup from outside cleaned as a paste is; FALSE when it does not parse.
  virtual BOOL CleanUpPastedMarkup(CString& text) = 0;

 protected:
  ~ElementDocument() = default;
};

// What an element asks of the window that owns it.
class ElementHost {
 public:
  // The control's Options word as it is now; 0 without a control.
  virtual DWORD GetOptions() const = 0;
  virtual ElementDocument* GetElementDocument() = 0;
  // The control, as what the elements ask of it; null without one.
  virtual ControlServices* GetControl() const = 0;
  // The cells the select-table, select-column and select-row commands marked: painting fills
  // marked cells only while more than one is marked.
  virtual int GetCellSelectionCount() const = 0;
  // The show-tags view: elements show start and end markers in the marker font.
  virtual BOOL IsShowingTags() const = 0;
  // Null when the font could not be made.
  virtual CFont* GetMarkerFont() = 0;
  // The context layout measures with; every call is paired with ReleaseLayoutDC.
  virtual CDC* GetLayoutDC() = 0;
  virtual void ReleaseLayoutDC(CDC* dc) = 0;
  // The window's small tip at the client point (a custom element's title); flag 0.
  virtual void ShowTooltip(int x, int y, const char* text, int flag) = 0;
  virtual void HideTooltip(int flag) = 0;
  // A box of a failed operation holding the localised text of the key.
  virtual void ShowUploadFailed(const char* key) = 0;

 protected:
  ~ElementHost() = default;
};
