#pragma once
#include <memory>

#include "layout/tree/element.h"

class CBitmap;

// The small element kinds: each gives a tag a look or behaviour of its own in the editing view.
// Several draw a bitmap resource of the component as an icon the size of their box: an empty
// link, a line break when the Options word asks for it, comments, scripts, image maps, objects
// and custom elements without content.

#define QN_ELEMENT_KIND_CONSTRUCTOR(Kind)                                                  \
 protected:                                                                                \
  explicit Kind(void* context);                                                            \
  friend Element* CreateElement(const CString& tagName, void* context, Element* root,      \
                                ElementHost* owner);

// The first four characters are "www." in any case: an address that lacks its "http://".
bool StartsWithWww(const CString& address);
// The bitmap at (x, y) of the context, its white letting the background show (an AND copy),
// and the element's box inverted while it is selected. 1.
int PaintIconBitmap(CDC* dc, CBitmap* bitmap, LONG x, LONG y, const Element& e);

// A kind drawn as a bitmap resource of the component. The bitmaps are decoded once for the
// process and shared; a resource that cannot be had leaves a 0 x 0 icon.
class CIconKind : public Element {
 public:
  int iconResource = 0;
  LONG iconWidth = 0;
  LONG iconHeight = 0;

  // Takes the bitmap resource and records its size.
  void LoadIcon(int resource);

 protected:
  CIconKind(void* context, int resource);
  // The box is the icon's; the ascent its height with the vertical margins, less 2. 1.
  int CalcIconLayout(CDC* dc);
  void GetIconMinSize(SIZE& size) const;
  // The icon at (x, y), its white letting the background show (an AND copy); inverted over the
  // box while selected. 1.
  int PaintIcon(CDC* dc, LONG x, LONG y);

  CBitmap* icon_ = nullptr;  // the process's copy of the resource
};

// Icon layout and painting for the kinds that always show their icon.
class CIconShownKind : public CIconKind {
 public:
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  void GetMinSize(SIZE& size) override;
  int SelPaint(CDC* dc, LONG x, LONG y) override;

 protected:
  using CIconKind::CIconKind;
};

// a: an address beginning "www." gets its "http://" when laid out; an empty a (a named anchor)
// shows the anchor icon.
class CAElement : public CIconKind {
 public:
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  void GetMinSize(SIZE& size) override;
  int SelPaint(CDC* dc, LONG x, LONG y) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CAElement)
};

// br: shows its glyph while the Options word has bit 0x1; it ends its line either way.
class CBRElement : public CIconKind {
 public:
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  int SelPaint(CDC* dc, LONG x, LONG y) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CBRElement)
};

// The kinds below keep their content as text: loading them from the DOM makes no children,
// and their text becomes the node's inner markup, marked with a leading "//" when the markup
// holds "//" (the writer drops the mark again). They show as icons.
class CCommentElement : public CIconShownKind {
 public:
  void LoadFromNode(const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes) override;
  // "<!-- " + the text + " -->", the text's "--" written "- -" so that the comment stays one.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CCommentElement)
};

// map and object.
class CIconElement : public CIconShownKind {
 public:
  void LoadFromNode(const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes) override;
  // The start tag, the content as kept (markup, written as it stands, without the load's "//"
  // mark) and the end tag.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CIconElement)
};

// script and noscript.
class CScriptElement : public CIconShownKind {
 public:
  void LoadFromNode(const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes) override;
  // The start tag, the content as kept (markup, written as it stands, without the load's "//"
  // mark) and the end tag.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CScriptElement)
};

// Any name the factory does not know. Without content of its own it shows the picture of the
// control's placeholder definition that matches it (custom_placeholder.cpp), else the default
// placeholder icon; its "title" shows as a tool tip while the mouse is over it.
class CCustomElement : public Element {
 public:
  ~CCustomElement() override;

  BOOL emptyElement = FALSE;  // keeps no children of its own
  BOOL errorShown = FALSE;
  BOOL contentBlank = TRUE;
  BOOL placeholderResolved = FALSE;
  BOOL pictureFound = FALSE;
  BOOL subdocumentLoaded = FALSE;
  // The placeholder picture (over white) and its size.
  std::unique_ptr<CBitmap> placeholderBitmap;
  LONG placeholderWidth = 0;
  LONG placeholderHeight = 0;
  // The attributes as they were when the placeholder was last chosen: it is chosen again only
  // after one of them changed.
  AttributeMap placeholderSnapshot;
  // The attributes as they were when the subdocument was last asked for.
  AttributeMap subdocumentSnapshot;

  // Asks the document for this element's subdocument when none was asked for yet or its id
  // attribute changed, and takes the answer in (custom_subdocument.cpp): cleaned as a paste is,
  // loaded as the element's content, which is then read-only (contentOnly). Content holding
  // blocks is refused inside an inline element, a p or a heading. Each failure's box shows once
  // for the element. Called by DOCUMENT::LoadSubdocuments alone, never from layout or restyle.
  void RefreshSubdocument();

  // The placeholder icon while the content is blank (only empty text runs); otherwise the
  // base layout, with an empty text run made first in an element without children.
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  int SelPaint(CDC* dc, LONG x, LONG y) override;
  void OnHoverEnter() override;
  void OnHoverLeave() override;
  // The last matching placeholder definition with conditions, else the first without: its
  // picture (its own, or the named one of the control's icon list) becomes the placeholder.
  void ResolvePlaceholder(CDC* dc);

  // Holding a loaded sub-document (content-only) the element writes its empty tag, and its
  // content only with kSubdocumentContent; otherwise it is written as any element.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CCustomElement)

 private:
  // Shows its content (or a marker label instead of a missing picture), not the placeholder.
  bool ShowsContent() const;
  CBitmap* defaultIcon_ = nullptr;
  LONG defaultWidth_ = 0;
  LONG defaultHeight_ = 0;
};

// div, form and fieldset: a selected one is filled black.
class CDivElement : public Element {
 public:
  int SelPaint(CDC* dc, LONG x, LONG y) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CDivElement)
};

// hr: a line across the content width in a box of 2 × size + 2.
class CHRElement : public Element {
 public:
  LONG size = 7;

  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  // The box width (0 for a percentage width) and height.
  void GetMinSize(SIZE& size) override;
  int SelPaint(CDC* dc, LONG x, LONG y) override;
  // Selects the rule alone: 1 when it was not selected before.
  BOOL OnClick(LONG x, LONG y, POINT& point, LONG& height, BOOL& changed) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CHRElement)
};

// center: the base layout across the content width, the content centred.
class CCenterElement : public Element {
 public:
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CCenterElement)
};

// q: draws its quotation marks, double ones outside any q, apostrophes inside one; a q split
// over lines opens on its first piece and closes on its last.
class CQElement : public Element {
 public:
  LONG markWidth = 0;
  LONG markHeight = 0;
  BOOL opens = FALSE;
  BOOL closes = FALSE;

  void CalcTagMarkers(CDC* dc) override;
  int CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) override;
  // The base minimum with room for the marks, and 30.
  void GetMinSize(SIZE& size) override;
  int SelPaint(CDC* dc, LONG x, LONG y) override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CQElement)

 private:
  // The marks this piece draws, from its piece status.
  void TakeMarkFlags();
};
