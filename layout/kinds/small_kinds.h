#pragma once
#include "layout/tree/element.h"

// The small element kinds: each gives a tag a look or behaviour of its own in the editing view.
// Here they carry what the factory sets; their layout and painting come with their own
// operations.

#define QN_ELEMENT_KIND_CONSTRUCTOR(Kind)                                                  \
 protected:                                                                                \
  explicit Kind(void* context);                                                            \
  friend Element* CreateElement(const CString& tagName, void* context, Element* root,      \
                                ElementHost* owner);

// A kind drawn as a bitmap resource of the component.
class CIconKind : public Element {
 public:
  int iconResource = 0;
  LONG iconWidth = 0;
  LONG iconHeight = 0;

 protected:
  CIconKind(void* context, int resource) : Element(context), iconResource(resource) {}
};

class CAElement : public CIconKind {
  QN_ELEMENT_KIND_CONSTRUCTOR(CAElement)
};

class CBRElement : public CIconKind {
  QN_ELEMENT_KIND_CONSTRUCTOR(CBRElement)
};

// The kinds below keep their content as text: loading them from the DOM makes no children,
// and their text becomes the node's inner markup, marked with a leading "//" when the markup
// holds "//" (the writer drops the mark again).
class CCommentElement : public CIconKind {
 public:
  void LoadFromNode(const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes) override;
  // "<!-- " + the text + " -->", the text's "--" written "- -" so that the comment stays one.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CCommentElement)
};

// map and object.
class CIconElement : public CIconKind {
 public:
  void LoadFromNode(const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes) override;
  // The start tag, the content as kept (markup, written as it stands, without the load's "//"
  // mark) and the end tag.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CIconElement)
};

// script and noscript.
class CScriptElement : public CIconKind {
 public:
  void LoadFromNode(const XmlNode& node, BOOL attributesOnly, BOOL skipAttributes) override;
  // The start tag, the content as kept (markup, written as it stands, without the load's "//"
  // mark) and the end tag.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CScriptElement)
};

// Any name the factory does not know.
class CCustomElement : public Element {
 public:
  BOOL emptyElement = FALSE;  // keeps no children of its own
  BOOL errorShown = FALSE;
  BOOL contentBlank = FALSE;
  BOOL placeholderResolved = FALSE;
  BOOL pictureFound = FALSE;
  BOOL subdocumentLoaded = FALSE;
  // The attributes as they were when the subdocument was last asked for.
  AttributeMap subdocumentSnapshot;

  // Asks the document for this element's subdocument when none was asked for yet or its id
  // attribute changed, and takes the answer in (custom_subdocument.cpp): cleaned as a paste is,
  // loaded as the element's content, which is then read-only (contentOnly). Content holding
  // blocks is refused inside an inline element, a p or a heading. Each failure's box shows once
  // for the element. Called by DOCUMENT::LoadSubdocuments alone, never from layout or restyle.
  void RefreshSubdocument();

  // Holding a loaded sub-document (content-only) the element writes its empty tag, and its
  // content only with kSubdocumentContent; otherwise it is written as any element.
  void WriteMarkup(StrBuf& out, int level, int flags) const override;
  bool WritesItself(int flags) const override;

  QN_ELEMENT_KIND_CONSTRUCTOR(CCustomElement)
};

// div, form and fieldset.
class CDivElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CDivElement)
};

class CHRElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CHRElement)
};

class CCenterElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CCenterElement)
};

class CQElement : public Element {
  QN_ELEMENT_KIND_CONSTRUCTOR(CQElement)
};
