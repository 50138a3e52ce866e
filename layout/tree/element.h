#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "foundation/interned_text.h"
#include "foundation/str_buf.h"
#include "layout/style/font_request.h"
#include "layout/style/shared_style.h"
#include "layout/style/style_block.h"
#include "layout/hit/key_input.h"
#include "layout/tree/attribute_map.h"
#include "layout/tree/element_extra.h"
#include "platform/cstring.h"
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class CBrush;
class CDC;
class CFont;
class ElementDocument;
class ElementHost;
class ElementRegistry;
class XmlNode;
struct ElementDrawing;

// A node of the edited document: tag, attributes, computed style, box geometry, selection marks
// and links to parent, root, owner window and children. Made only by CreateElement; an element
// owns its children. The fields are a plain record that layout, painting and editing share.
class Element {
 public:
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // --- geometry (device pixels) ---
  RECT specifiedBox;
  RECT contentArea;
  RECT containingArea;
  RECT box;
  POINT position;
  LONG ascent = 0;
  LONG lastLineAscent = 0;
  LONG textIndent = 0;
  RECT margins;         // left, top, right, bottom
  RECT defaultSpacing;  // left, top, right, bottom; the margins start from it
  LONG contentHeight = 0;
  LONG rightFloatOffset = 0;
  COLORREF backgroundColor = 0xFFFFFF;  // the colour last painted on
  DWORD lineMark = 0;
  LONG wrapState = 0;  // -2 undetermined, -1 first, 0 whole, 1 last, 2 middle piece
  // Where the element was last painted into the back buffer (or last found after an edit): its
  // box, its document origin and the document rows [paintedTop, paintedBottom) its subtree
  // covered; a record of an earlier paintGeneration of the root's buffer holds nothing.
  RECT paintedBox;
  POINT documentOrigin;
  LONG paintedTop = 0;
  LONG paintedBottom = 0;
  DWORD paintGeneration = 0;
  // What the element and its subtree paint, from top to bottom, relative to the element's
  // origin; renewed before the back buffer's bands are painted (paint_extents.cpp).
  LONG paintTop = 0;
  LONG paintBottom = 0;
  // Inside an a element: kLinkHref with a non-empty href, kLinkAnchor without (an anchor); 0
  // outside any. Text runs, anchor frames and images read it.
  LONG linkKind = 0;
  static constexpr LONG kLinkHref = 1;
  static constexpr LONG kLinkAnchor = 2;
  // The font size resolved to pixels by layout from the style; the em base of GetPxValue. A
  // restyle sets it back to 0, a copy of the style carries it.
  int pixelFontSize = 0;
  LONG cursorKind = 2;
  LONG tagCode = 0;
  DWORD centred = 0;  // 0x20: placed in the middle of its line
  LONG caretOffset = 0;
  // A text run's selected bytes: [selectionStart, selectionEnd), on character boundaries.
  LONG selectionStart = 0;
  LONG selectionEnd = 0;
  LONG childCount = 0;
  // The layout of the parent that last laid this element out (Element::CalcLayout measures each
  // child once per layout of its parent).
  DWORD measuredStamp = 0;
  BYTE changed = 255;

  // --- flags ---
  bool contentOnly = false;
  bool drawsOwnText = false;
  bool inFloatList = false;
  // kind flags
  bool isTablePart = false;
  bool isCell = false;
  bool isInline = false;
  bool isBlock = false;
  bool isList = false;
  bool isDefinitionList = false;
  bool isHeading = false;
  bool isScriptOrComment = false;
  bool isWrappedPiece = false;
  // Laid out or changed since the last repaint: waiting on the root's list (repaint.cpp).
  bool needsRepaint = false;
  bool cellSelected = false;
  bool floatOverlap = false;
  bool repaintMark = false;
  bool ownLine = false;
  bool breakable = false;
  bool endsLine = false;
  bool splitWhenEmpty = true;
  bool containerKind = false;
  bool selected = false;
  bool selectionUnit = false;
  bool previouslySelected = false;
  bool styleGuard = false;
  bool hover = false;
  bool selfClosing = false;

  // --- tree ---
  Element* parent = nullptr;
  Element* root = nullptr;
  // The child list. Invariant: doubly linked from firstChild to lastChild, childCount its
  // length, each child's parent this element; an element in no list has null sibling links.
  // Only LinkLast, LinkFirst, LinkRelative, UnlinkChild and DetachChildren change it, so that
  // the counts the children keep of their siblings (CountSiblingsBefore) never outlive a change.
  Element* firstChild = nullptr;
  Element* lastChild = nullptr;
  Element* prevSibling = nullptr;
  Element* nextSibling = nullptr;
  // --- registry (kept by ElementRegistry) ---
  ElementRegistry* registry = nullptr;
  ElementHost* owner = nullptr;
  void* creationContext = nullptr;

  AttributeMap attributes;
  StrBuf text;
  FontRequest fontRequest;
  // The memory context, back buffer and fonts; made when first needed, released by ReleaseCDC.
  std::unique_ptr<ElementDrawing> drawing;

  // --- the members few elements use (element_extra.h) ---
  // Extra reads them (the values of an element without a record of its own are the record's
  // defaults); MutableExtra makes the element's record when it has none.
  const ElementExtra& Extra() const { return extra_ ? *extra_ : kNoExtra; }
  ElementExtra& MutableExtra();
  bool HasExtra() const { return extra_ != nullptr; }

  // --- the computed style (shared_style.h) ---
  // Elements whose styles are equal hold one record. Every write goes through MutableStyle,
  // which first gives the element a record of its own when it shares one; a reference it hands
  // out stays good until the element's style is shared again (ShareStyle, which the cascade
  // calls when it is done with the element).
  const StyleBlock& Style() const { return style_.Get(); }
  StyleBlock& MutableStyle() { return style_.Mutable(); }
  // The element's own style record, emptied.
  StyleBlock& FreshStyle() { return style_.Fresh(); }
  void ShareStyle() { style_.Share(); }
  bool StyleIsShared() const { return style_.IsShared(); }
  // A write that keeps a shared style shared: the writer gets the element's own record, and an
  // element that shared its style before shares the result.
  template <typename Write>
  void ChangeStyle(Write&& write) {
    const bool wasShared = style_.IsShared();
    write(style_.Mutable());
    if (wasShared) style_.Share();
  }
  // Runs use with the style changed by change for that call only (a painter's temporary look):
  // the element's own style is back afterwards.
  template <typename Change, typename Use>
  void WithStyleChangedFor(Change&& change, Use&& use) {
    struct Restore {
      SharedStyle& style;
      SharedStyle kept;
      ~Restore() { style.swap(kept); }
    } restore{style_, style_};
    change(style_.Mutable());
    use();
  }
  // The other element's style (and the pixel font size resolved from it) as this one's.
  void CopyStyleFrom(const Element& other) {
    style_ = other.style_;
    pixelFontSize = other.pixelFontSize;
  }

  // --- memory (element_arena.h) ---
  // An element made inside an arena's scope lives in that arena, any other on the heap; delete
  // gives it back to where it came from.
  static void* operator new(std::size_t size);
  void operator delete(Element* element, std::destroying_delete_t);
  static void operator delete(void* place, std::size_t size);  // a constructor failed

  // --- virtual operations ---
  virtual ~Element();
  virtual int GetIndex();
  // Takes inherited values from the parent; 0 without one.
  virtual int InheritStyle(Element* fromParent, int mode);
  // Both refuse (FALSE, nothing changes) a child that still sits in a list, or that is this
  // element or one of its ancestors: the lists stay whole and the tree without cycles.
  virtual BOOL AppendChild(Element* child);
  virtual BOOL InsertChild(Element* child, DWORD referenceId, BOOL after);
  virtual void Clear();
  virtual BOOL ReleaseCDC();
  virtual BOOL HasVisibleChars(const char* chars);
  virtual Element* GetNeighbour(BOOL forward, BOOL* found = nullptr);
  virtual BOOL MergeWith(Element* other);
  virtual BOOL UnwrapChild(DWORD childId);
  virtual BOOL ToDocumentPoint(POINT& point);
  virtual BOOL FromDocumentPoint(POINT& point);
  virtual BOOL SetText(const char* chars);
  // Splits this element after the child; the new second part, or null.
  virtual Element* BreakElement(DWORD childId, BOOL force);
  virtual void LoadResources();
  virtual int OnMouseNotify(int code);
  virtual void OnHoverLeave();
  virtual void OnHoverEnter();
  virtual BOOL GetStyleProperty(const CString& name, CString& value);
  virtual BOOL SetStyleProperty(const CString& name, const CString& value);
  virtual BOOL CanHoldCaret();

  // --- layout (layout/flow) ---
  // Pixel font size and font request from the style. Returns 1.
  virtual int CalcFontMetrics(CDC* dc);
  // Lays the element out and raises its box to the specified size. Returns 1.
  virtual int CalcLayoutPass(CDC* dc);
  virtual void AssignChildAreas(CDC* dc);
  // Sets the box, the ascent, the content height and every child's position. positionOnly
  // places the children without laying them out again.
  virtual int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass);
  // Splits an inline element at the free width: the element itself when nothing was split, a
  // new unlinked piece holding what did not fit, or (text runs) null when nothing is left.
  virtual Element* WrapToWidth(LONG& freeWidth, int mode);
  virtual int CalcSpecifiedSize();
  // Left, top, right, bottom.
  virtual int GetBorderWidths(RECT& widths);
  // The area as left, top, right, bottom; type 0 the root, 1 from the parent, 3 after the
  // element's width was set, 4 the given area.
  virtual int SetArea(const RECT& area, int type);
  // Raises the width to the element's minimum width and the height to its specified height.
  virtual void GetMinSize(SIZE& size);
  virtual void MeasureChildren(CDC* dc, BOOL positionOnly, BOOL pass);
  virtual int AlignContent(DWORD alignment);
  virtual void UpdateLayout(BOOL propagate);
  // UpdateLayout of this element after its children first..last changed: the lines before them
  // stand, and those past them that only move are moved, not laid out again.
  void UpdateLayoutFrom(const Element* firstChanged, const Element* lastChanged, BOOL propagate);
  virtual void ReorderBidiRuns();
  // What the root does when a child changed: kind 2 redraws what moved, 4 to 7 lay out again.
  virtual int OnChildChanged(int kind, Element* child);
  // After an edit replaced this element's children first to last (a block split, a paragraph
  // put in or joined): the places are recorded, those children laid out whole, this element
  // restacked from them and the change carried up as for a grown child (kind 2); what moved is
  // repainted. Where floats are, everything is laid out again.
  void RelayoutChildren(Element* first, Element* last);
  // Root only, after an update: what moved is repainted, or all of it when the root changed
  // its size (from rootBefore).
  void RepaintAfterUpdate(const RECT& rootBefore);
  virtual BOOL MergeAdjacentChildren();

  // --- device contexts and fonts (layout/paint) ---
  virtual int PrepareDC(CDC* dc);
  virtual int PrepareBackBuffer(CDC* dc);
  virtual void CalcTagMarkers(CDC* dc);
  virtual void RepaintChanged();

  // --- painting (layout/paint) ---
  // The start and end markers of the show-tags view, at the element's origin in the context.
  virtual void DrawTagMarkers(CDC* dc, LONG x, LONG y);
  // Redraws the element in place (the hover look of table parts); without a font a temporary
  // one is made. With children, the subtree too.
  virtual void DrawTree(CDC* dc, LONG x, LONG y, CFont* font, BOOL children, LONG x2, LONG y2);
  // The element's own content at its origin; the base draws nothing. 1.
  virtual int SelPaint(CDC* dc, LONG x, LONG y);
  // Frames over the content; the base draws nothing. 0, or 1 when something was drawn.
  virtual int DrawOverlay(CDC* dc, LONG x, LONG y);
  // Borders and guide borders on the box (or on the rectangle when given). 1.
  virtual int PaintBox(CDC* dc, LONG x, LONG y, const RECT* rect);
  // The document's cached pattern brush of a border style code in the colour (2 dotted, 1
  // dashed, any other solid), the key its orientation; null without a document.
  CBrush* GetStyleBrush(CDC* dc, int type, COLORREF colour, int key) const;
  // The mouse cursor kind over the point (document coordinates): 0 arrow, 2 I-beam, 3 move,
  // 4 west-east resize.
  virtual int GetHitCursor(LONG x, LONG y);

  // --- caret and selection (layout/hit; the text run overrides them) ---
  // An object-like element (the container kinds, a block holding a subdocument) takes the
  // caret before (caret offset 0) or after (1) itself as a whole. The others answer 0, or the
  // point unchanged.
  virtual LONG GetCaretHeight();
  virtual COLORREF GetCaretColor();
  virtual BOOL GetCaretPos(POINT& point, int index);
  bool IsObjectLike() const;
  // The element that takes the caret when it leaves the child (or this element) with startId,
  // or, with 0, enters this element: types 1 and 3 walk forward, 0 and 2 backward; 2 and 3
  // stop at text runs only. The target's caret offset is set; null past the document's end.
  virtual Element* FindCaretTarget(DWORD startId, int type);
  // The deepest element at the point (this element's coordinates; the root tries its floats
  // first), or null.
  virtual Element* ElementFromPoint(LONG x, LONG y);
  // A key at the caret: 1 when the document changed or the caret moved, with the caret point
  // and height of the element now holding the caret, handed back in newCurrent when that is
  // another element. relayout asks that a split be laid out again; noRelayout asks for no
  // layout at all. The base serves object-like elements.
  virtual BOOL OnKey(const KeyInput& key, BOOL relayout, POINT& caretPoint, LONG& caretHeight,
                     Element*& newCurrent, BOOL noRelayout);
  // The element nearest the point (document coordinates) in the direction (0 nearest, 1 up,
  // 2 down, 3 left, 4 right) over the subtree: best and bestElement are improved in place.
  // caretOnly passes over what cannot hold the caret; excludedId is never taken; up and down
  // never go back past the reference element.
  virtual void FindNearElement(LONG x, LONG y, int direction, POINT& best, Element*& bestElement,
                               DWORD excludedId, BOOL caretOnly, Element* reference);
  // 1 when the element or a descendant is selected.
  virtual BOOL HasSelection();
  // 1 when every selected element of the subtree lies under the format's tag code (21 to 23
  // also accept a div aligned center, right, left) before a table, row, cell or list boundary.
  virtual BOOL GetSelectionFormatState(LONG code);
  // As GetSelectionFormatState, by tag name and class (any class when empty).
  BOOL IsSelectionUnderTag(const CString& name, const CString& className);
  // Whether the point (document coordinates, or element coordinates with elementCoordinates)
  // lies in the element's document rectangle.
  BOOL HitTest(LONG x, LONG y, BOOL elementCoordinates);
  // A new empty text run before or after the element in its parent.
  void InsertEmptyText(BOOL before);

  // --- selection marks (layout/hit/selection_marks.cpp) ---
  // A selection unit takes the state; a text run is selected over its whole text; a cell or
  // caption keeps it as its cell mark; then the same down the subtree (not into text runs).
  void SetSelected(BOOL state);
  // Clears every mark of the subtree (the cell marks too with cells). 1.
  BOOL ClearSelection(BOOL cells);
  // The first selected selection unit in document order of the kind: 0 any, 1 a text run,
  // 2 a text run or an image.
  Element* FindFirstSelected(int kind);
  // 0 when the point (document coordinates) is outside the element.
  virtual BOOL CaretFromPoint(LONG x, LONG y, POINT& point, LONG& height, LONG& index);
  virtual BOOL HitTestSelection(LONG x, LONG y);
  virtual BOOL OnClick(LONG x, LONG y, POINT& point, LONG& height, BOOL& changed);
  // Walked from the root with inRange clear: marks what a drag from the element with startId
  // to the one with endId covers (backward: the drag went back in the document); cells
  // collects the cells that newly selected elements lie in. 0.
  virtual int MarkSelection(DWORD startId, LONG startX, LONG, DWORD endId, LONG endX, LONG,
                            BOOL& inRange, BOOL backward, std::vector<Element*>* cells);
  // 1 when the element itself is now empty (or wholly selected) and should go: what the
  // selection covered is removed down the subtree; a cell of a cell selection keeps one
  // no-break space.
  virtual BOOL RemoveEmptyContent();
  virtual BOOL DoSelection(LONG tagCode, BOOL apply, Element* templateElement);
  virtual Element* CloneSelection(Element* templateElement);
  // Builds the element from a DOM element node: its attributes (unless skipAttributes), then,
  // unless attributesOnly, its children, the caret places and the structure repairs of a load.
  // The kinds that keep their content as text override it. Styles are computed once, for the
  // whole subtree, when the outermost load ends.
  virtual void LoadFromNode(const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes);
  // The enclosing block when this element ends it (each element up to it the last child of
  // its parent, or, with skipBlank, followed only by empty text runs); a div counts as that
  // block only with divCounts. Null otherwise.
  virtual Element* IsLastElementInBlock(BOOL skipBlank, BOOL divCounts);
  // Splits the element and its ancestors after the child, level by level up to the stop element;
  // piece receives the last split-off part. FALSE when the stop element is never met.
  BOOL BreakElementUpTo(Element*& piece, DWORD stopId, DWORD childId);
  virtual Element* Clone();
  // The cascade's operations. Kind 1 restyles the element and its subtree, 2 the element only,
  // 0 the subtree only; the walk is a loop, and every element it reaches then gets
  // AfterStyleChanged, where a kind adds its own rules.
  void StyleChanged(int kind);
  virtual void AfterStyleChanged(int kind);
  virtual int GetPxValue(int value, int unit, int usePixelSize, int base);
  virtual int ResolvePercentage(int percentage);
  // Drops inherited font and colour values (mode 1) and inherits again, down the subtree.
  int ReapplyStyle(int mode);
  virtual void ResetStyle(int emptySpecifiedBox);
  virtual void WithdrawStyle(const StyleBlock& block);

  // One value shared by the pieces of a split inline element, 0 when never split. Set through
  // SetWrapGroup: the sibling counts of the parent's list depend on it.
  DWORD GetWrapGroup() const { return wrapGroup_; }
  void SetWrapGroup(DWORD group);
  // How many live elements carry the group.
  static size_t CountWrapGroup(DWORD group);

  // --- layout helpers (layout/flow) ---
  // Direction, margins, text indent, the float list and the tag-marker sizes; with recursive,
  // the same down the subtree.
  void ResolveBoxMetrics(CDC* dc, BOOL skip, BOOL recursive);
  // Prepares the context and lays the element out; without a context it takes the editing
  // window's. 0 when no context could be had.
  int Relayout(CDC* dc);
  void NotifyParentLayout(int kind);
  // The other pieces of a split inline element: -1 first piece, 1 last, 2 middle, 0 not split.
  int GetWrappedInlineBrothers(std::vector<Element*>& pieces);
  // The layout with the root's memory context.
  void LayoutWithDocumentDC();
  // The element's window context: fonts, the child areas and the specified size, no layout.
  void PrepareFonts();
  // The box raised to the specified size; the root grows by 10 when it is tall enough already.
  void RaiseToSpecifiedSize();

  // --- floats (layout/flow/floats.cpp) ---
  // How far the child at (x, y) in this element's box must move for the floats in its way:
  // left shift and right shift; passed collects the right floats beside it.
  void CalcValidPosition(Element* child, LONG x, LONG y, POINT& leftShift, POINT& rightShift,
                         std::vector<Element*>* passed, BOOL scope);
  void GetFloatWidthsInRect(const RECT& rect, LONG& left, LONG& right);
  void GrowToContainFloats();
  void GetMaxAreaWithFloat(RECT& area);
  int AdjChildFloat(int mode);
  // Document order of two descendants: 1 when a comes first, -1 when b does, 0 when neither is
  // found. Reads the links only.
  int IsBeyondElement(const Element* a, const Element* b) const;
  bool IsFirstValidAreaElement(const Element* element) const;
  // The nearest floating ancestor, or null.
  Element* GetFlowContainer() const;

  // --- device contexts and fonts (layout/paint) ---
  // A memory context compatible with the root's, the element's fonts selected; null without an
  // owner window.
  CDC* CreateMemoryDC();
  void ReleaseMemoryDC();
  // direct: the element's own font object (the root's way); else through the font cache.
  void SelectFonts(CDC* dc, BOOL direct);
  void RestoreFonts(CDC* dc);
  void MeasureTagMarkers(CDC* dc);
  // Places the measured markers relative to the box (markerRects 2 and 3).
  void LayoutTagMarkers(Element* target, Element* element);

  // --- painting (layout/paint) ---
  // Paints the element and its subtree at the offset; floats only with the floats flag (the
  // float pass). The root painted into its own back-buffer context marks the whole back buffer
  // to be painted again: its bands are painted when next shown.
  void Paint(CDC* dc, LONG x, LONG y, BOOL floats);
  // The float pass: every float of the tree painted over the normal flow.
  void DrawElement(CDC* dc, int flag, LONG x, LONG y);
  // Before an edit changes the element: it is repainted afterwards whatever its geometry.
  void GetAreaInfo();
  // The two halves of RepaintChanged, on the root: the document rows that what was laid out
  // or changed since the last repaint covered before and covers now; and those rows painted
  // again in one band of the back buffer (its bitmap selected into dc, its first column left
  // and first row top).
  void MarkChanged();
  void PaintChanged(CDC* dc, LONG left, LONG top);
  // Root only: copies the back buffer's pixels of the document rectangle (docX, docY, width,
  // height) to (x, y) of the target, painting the bands it needs first. FALSE without a back
  // buffer.
  BOOL CopyBackBuffer(CDC* target, int x, int y, int width, int height, LONG docX, LONG docY);

  // --- tree editing (layout/tree/element_editing.cpp, tree_edits.cpp, tag_text_insert.cpp,
  // tree_edit_queries.cpp) ---
  // The new element takes the child's place in the list; the child is left detached.
  BOOL ReplaceChild(DWORD childId, Element* newElement);
  // Moves this element out of the inline ancestor with the ID; with keepWrappers, copies of the
  // inline elements between them go along.
  void JumpOut(DWORD ancestorId, BOOL keepWrappers);
  // The block that precedes (or follows) in flow, for the margins between blocks; null at a cell.
  Element* FindAdjacentBlock(BOOL forward);
  Element* FindAncestorByTag(LONG code) const;
  // The rectangle, given in this element's coordinates, in document coordinates.
  void ToAbsoluteRect(RECT& rect);
  // Inserts the element built from an XHTML fragment at the reference child (before it, or
  // after it with after; without one first, or last with after). An element that accepts no
  // insertion (a text run, a phrase element) or holds no block content (block: the fragment
  // is block content) hands it on to its parent, splitting itself at the caret or the
  // reference; force makes this element take it. The new element (or the p made to hold it),
  // null with the tree unchanged when the fragment does not parse.
  virtual Element* InsertTagText(const CString& markup, DWORD referenceId, BOOL after, BOOL force,
                                 BOOL block);
  // Takes the child out of this element; with destroy it is destroyed.
  void RemoveElement(Element* child, BOOL destroy);
  // Removes and destroys the element when its chain of single children ends in an empty text
  // run or in a childless element other than a line break, image or rule. 1 when it went.
  static BOOL RemoveIfEmpty(Element* element);
  // Wraps the inline run (or the paragraph) that holds this element into the container, a new
  // element not yet in the tree.
  void MoveElementAndParentTo(Element* container);
  // Moves this element's children from the one with startId on, up to the next block child,
  // into the destination before or after the reference (none and after: appended).
  void AddBrother(Element* destination, DWORD referenceId, BOOL after, DWORD startId);
  // Puts the new element between this element and its parent.
  void InsertElement(Element* newElement);
  // Swaps this element with its parent: a copy of the parent goes inside this element, around
  // its former content.
  void SwitchParent();
  // Rewrites the list of selected elements (document order) into the consecutive children of
  // their common ancestor that cover them, splitting where the selection begins and ends.
  void ReunionElements(std::vector<Element*>& list);
  // Copies this piece's attributes to the other pieces of its wrap group. The inline flag.
  BOOL ChangeWrappedInlineElement();
  // A new empty paragraph (beside an image, an empty text run) before (caret offset 0) or
  // after this element; it takes the caret and the layout is told. The new text run.
  Element* InsertTextBlock();
  // Empty text runs where the caret has no place in the subtree. 1 when any was inserted.
  BOOL AppendEmptyTextIfNeeded();
  // An inline or custom element holding only right floats gets an empty text run first. 1 when
  // any was added.
  BOOL EnsureLeadingEmptyText();

  // --- tree queries of editing (layout/tree/tree_edit_queries.cpp) ---
  // Whether the element is its parent's first (last) child; skipEmpty passes over empty text
  // runs before (after) it. 0 without a parent.
  BOOL IsFirstOrLastElementInParent(BOOL first, BOOL skipEmpty) const;
  // Whether the element begins (ends) the ancestor: each element on the way up is its parent's
  // first (last) child.
  BOOL IsFirstOrLastElementOf(const Element* ancestor, BOOL first, BOOL skipEmpty) const;
  // The number of ancestors with the tag code.
  int RepeatOfSameParentType(LONG code) const;
  // The nearest ancestor with the tag name whose class is the class (any class when empty).
  Element* IsElementUnderTag(const CString& name, const CString& className) const;
  // Mode 1: the nearest ul or ol ancestor; mode 0: the nearest heading ancestor.
  Element* FindAncestorWithFlag(int mode) const;
  // The n-th child (from 0) with the tag code; with deep each child's subtree is searched
  // after the child, counting from 0 again inside it.
  Element* FindChildByTag(LONG code, int n, BOOL deep) const;
  // This element or its first descendant with the code (0: a text run) in document order; with
  // fromEnd the last one.
  Element* FindDescendantByTag(LONG code, BOOL fromEnd);
  // The first (last) text run among the descendants; div elements are looked through.
  Element* GetFirstOrLastTextRun(BOOL first);
  // A text run selected from its first byte to its end, or an inline element all of whose
  // children are; 0 for blocks.
  BOOL IsFullySelected() const;
  BOOL IsTagCode(LONG code) const { return tagCode == code; }
  // 1 when a descendant carries the selected mark (divs looked through, not counted).
  BOOL HasAreaElements() const;
  // The element laid out with the editing window's context.
  void RelayoutWithViewDC();
  void SetNeedsLayout();

  // --- markup output (markup_output.cpp) ---
  // The subtree as raw element markup into out (emptied first), from the nesting level, by the
  // writer flags (writer_flags.h); the document's writer normalises it. The base walks the
  // subtree in one loop; a kind that WritesItself overrides this with its own writer.
  virtual void WriteMarkup(StrBuf& out, int level, int flags) const;
  // Whether the kind writes itself whole under the flags (text runs, comments, scripts...): the
  // walk then asks its WriteMarkup and never looks at its children.
  virtual bool WritesItself(int flags) const;
  // The selected content wrapped in the tags of its unselected ancestors up to this element; a
  // selected element is written whole (mode 2: a selected div is marked). FALSE, out untouched,
  // when nothing below is selected.
  virtual BOOL GetSelectionCode(StrBuf& out, int mode) const;

  // --- paths (element_paths.cpp) ---
  // Wraps the markup in the tags of this element and of each ancestor below the one with the
  // stop ID (a text run puts its escaped text before it instead); the "id" attribute is left out
  // of this element's tag with skipId and of every ancestor's. 0, markup unchanged, when this
  // element has the stop ID; else 1.
  BOOL GetTagCodeWithParent(StrBuf& markup, DWORD stopId, BOOL skipId) const;
  // "<body><p><b>" and the element's own part, "<" + ID + " " + text + ">" for a text run: the
  // text the document compares to notice that the caret went into another element. 1.
  BOOL GetAncestorTagPath(StrBuf& out) const;

  // --- identity and registry ---
  DWORD GetID() const { return id_; }
  const CString& GetTagName() const { return tagName_.get(); }
  bool IsTagName(const char* name) const { return tagName_ == name; }
  // Copies the name; with restyle the style sheets are applied again.
  void SetTagName(const CString& name, BOOL restyle);
  // Appends the fragment's nodes as children: 1, or 0 with nothing added when the markup is not
  // well formed.
  BOOL ParseFragment(const CString& markup);

  // Whether the pointer is an element of this element's document that still lives. Never reads
  // through the pointer.
  bool IsLiveElement(const Element* element) const;
  ElementDocument* GetDocument() const;
  bool IsKnownInlineTag() const;
  // Called inside catch-all handlers: an error box while the Debug switch is on.
  static void ReportException(const char* operation);

  // --- cascade entry points used here ---
  // The matching rules of the document's lists; the flags have no effect.
  void ApplyStyleSheets(int flag1, int flag2);
  // The nearest ancestor that is a block.
  Element* GetParentBlock() const;

  // --- attributes ---
  BOOL GetAttribute(const CString& name, CString& value) const;
  BOOL GetAttributeNoCase(const CString& name, CString& value) const;
  BOOL SetAttribute(const CString& name, const CString& value);
  int GetAttributeCount() const { return attributes.GetCount(); }
  BOOL HasSameAttributes(const Element* other) const;
  void ApplyAttributeHint(const CString& name, const CString& value);
  void ApplyAttributeHints();
  static BOOL GetStyleDeclaration(const CString& styleText, const CString& name, CString& value);
  static BOOL SetStyleDeclaration(CString& styleText, const CString& name, const CString& value);

  // Clears the cell-selected mark through the subtree. Returns TRUE.
  BOOL ResetChangedFlags();

  // --- tree links ---
  // Whether the element sits in its parent's child list. A parent that is known to be gone is
  // never read through.
  bool IsLinked() const;
  void LinkLast(Element* child);
  void LinkFirst(Element* child);
  void LinkRelative(Element* child, Element* sibling, BOOL after);
  Element* UnlinkChild(Element* child);
  void RemoveChild(DWORD childId, BOOL destroy, BOOL deferred);
  void RemoveChildren(BOOL destroy);
  // Empties the list; the children keep no sibling links.
  void DetachChildren();
  // Takes the element out of its parent's list when it still sits there, then destroys it.
  BOOL DeleteElement(Element* child);
  DWORD MoveChildren(Element* target, DWORD referenceId, BOOL forward, int mode, DWORD stopId);
  void MoveCurrentElementTo(Element* newParent, DWORD referenceId, BOOL after);

  // --- queries ---
  Element* GetFirstChild(BOOL skipFloats = FALSE) const;
  Element* GetLastChild() const { return lastChild; }
  int GetChildCount(BOOL nonEmpty = FALSE) const;
  int GetElementCountInParent() const;
  int GetIndexInParent() const;
  Element* GetChildRelative(DWORD childId, int mode) const;
  // What stands before the element in its parent's list: every sibling, the siblings of its tag
  // name (the pieces of one split element counted once) and the li siblings. Counted for the
  // whole list at once and kept until the list, a tag name or a wrap group in it changes, so
  // asking every child of a list costs one pass. All 0 without a parent; an element that is
  // not on its parent's list has every child of that list before it and no li.
  struct SiblingCounts {
    int all = 0;
    int sameName = 0;
    int listItems = 0;
  };
  SiblingCounts CountSiblingsBefore() const;
  // The child whose subtree holds the element (the element itself when it is a child); null
  // when it lies outside this element.
  Element* ChildHolding(const Element* descendant) const;
  Element* GetSibling(BOOL forward, BOOL skipPieces, BOOL skipText) const;
  void GetAllChildren(std::vector<Element*>& list, LONG excludedCode, BOOL onlySelected,
                      LONG wantedCode, int mode);
  void CollectChildrenOfKinds(std::vector<Element*>& list, const std::vector<LONG>& codes) const;
  BOOL CountUntil(int& counter, DWORD targetId) const;
  Element* GetElementAfter(DWORD targetId);
  // A key of the element and its ancestors (the undo list's "caret moved to another element"):
  // never 0, the same while the element stays under the same ancestors.
  DWORD GetPathKey() const;
  bool IsDescendantOf(const Element* ancestor) const;
  bool IsAtBlockStart(Element** block, BOOL skipEmpty, BOOL anyBlock) const;
  bool IsFloat() const;
  Element* FindRtlAncestor(const Element* stop);
  void NormalizeTextRuns();
  Element* GetCurrentElement() const;
  ElementHost* MakeCurrent(Element* element = nullptr);
  void SetBoxSpacing(LONG left, LONG top, LONG right, LONG bottom);
  // A text run whose text is empty.
  bool IsEmptyTextRun() const;
  // The n-th child (from 1) of that tag name, the pieces of one split element counting once
  // (as GetIndex counts them); null when there are fewer.
  Element* FindChildByTagName(const CString& name, int n) const;
  // The first child with the tag code, or null.
  Element* FindChildOfKind(LONG code) const;

  // --- structure repair after loads, pastes and style commands ---
  // Line breaks move out of inline elements, a paragraph holding one blank character is
  // emptied, a cell holding one paragraph takes its content, a form holding inline content
  // gets a wrapper; then the same down the subtree.
  void NormalizeChildren();
  // Empty text runs where the caret would have no place: before and after line breaks, images,
  // empty links and custom elements, and after a block's last inline child. state 1: the caret
  // has a place before the next item; 2: the last item gives it none after it.
  void InsertCaretPlaces(int& state);
  // Moves this element out of its parent, splitting the parent at it, and on towards the stop
  // ancestor while it stands in the middle of its parent. With unwrap, a parent holding only
  // this element is replaced by it.
  void MoveOutUntil(Element* stop, BOOL unwrap);

 protected:
  explicit Element(void* context);

 private:
  friend Element* CreateElement(const CString& tagName, void* context, Element* root,
                                ElementHost* owner);
  // Constant time: the ID gives the element, its links tell whether it sits in this list.
  Element* FindChild(DWORD childId) const;
  bool SitsInListOf(const Element* list) const;
  // The children's sibling counts are stale (the list, a tag name or a wrap group changed).
  void ChildListChanged() { childListStamp_ = 0; }
  void CountChildren() const;
  void TakeOffFloatList();
  // Frees the drawing objects once no context and no selection uses them.
  void DropIdleDrawing();
  bool CanTake(const Element* child) const;
  void NormalizeOwnTextRuns(ElementDocument* doc);

  static const ElementExtra kNoExtra;
  std::unique_ptr<ElementExtra> extra_;
  SharedStyle style_;
  DWORD id_ = 0;
  InternedText<CString> tagName_;  // one stored text for all the elements of a name
  DWORD wrapGroup_ = 0;
  bool inArena_;  // set by the constructor from where operator new took the element
  // Sibling counts: the children's counts are current while their countsStamp_ equals this
  // element's childListStamp_, a value no other list state ever had (0: stale).
  mutable std::uint64_t childListStamp_ = 0;
  mutable std::uint64_t countsStamp_ = 0;
  mutable SiblingCounts counts_;
};
