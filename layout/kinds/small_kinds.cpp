#include "layout/kinds/small_kinds.h"

#include "foundation/text_helpers.h"
#include "platform/xml/xml_node.h"

namespace {
// Resources of the component's bitmaps.
constexpr int kAnchorBitmap = 324;
constexpr int kLineBreakBitmap = 275;
constexpr int kCommentBitmap = 272;
constexpr int kUnknownObjectBitmap = 271;
constexpr int kScriptBitmap = 269;
void LoadContentAsText(Element& element, const XmlNode& node, BOOL skipAttributes) {
  element.Element::LoadFromNode(node, TRUE, skipAttributes);
  if (!node) return;
  CString markup(node.xml());
  if (markup.Find("//") >= 0) markup.Insert(0, "//");
  markup.Trim(" \t\r\n");
  StripOuterTag(markup, 0);
  markup.Trim(" \t\r\n");
  element.text = markup.GetString();
}

}  // namespace

void CCommentElement::LoadFromNode(const XmlNode& node, BOOL, BOOL skipAttributes) {
  LoadContentAsText(*this, node, skipAttributes);
}

void CIconElement::LoadFromNode(const XmlNode& node, BOOL, BOOL skipAttributes) {
  LoadContentAsText(*this, node, skipAttributes);
}

void CScriptElement::LoadFromNode(const XmlNode& node, BOOL, BOOL skipAttributes) {
  LoadContentAsText(*this, node, skipAttributes);
}

CAElement::CAElement(void* context) : CIconKind(context, kAnchorBitmap) {}

CBRElement::CBRElement(void* context) : CIconKind(context, kLineBreakBitmap) {
  selectionUnit = TRUE;
  splitWhenEmpty = FALSE;
  cursorKind = 0;
}

CCommentElement::CCommentElement(void* context) : CIconKind(context, kCommentBitmap) {
  selectionUnit = TRUE;
  isScriptOrComment = TRUE;
  cursorKind = 0;
}

CIconElement::CIconElement(void* context) : CIconKind(context, kUnknownObjectBitmap) {
  selectionUnit = TRUE;
  cursorKind = 0;
}

CScriptElement::CScriptElement(void* context) : CIconKind(context, kScriptBitmap) {
  selectionUnit = TRUE;
  isScriptOrComment = TRUE;
  cursorKind = 0;
}

CCustomElement::CCustomElement(void* context) : Element(context) {
  selectionUnit = TRUE;
  cursorKind = 0;
}

CDivElement::CDivElement(void* context) : Element(context) {
  selectionUnit = TRUE;
  cursorKind = 0;
}

CHRElement::CHRElement(void* context) : Element(context) {
  ownLine = TRUE;
  selfClosing = TRUE;
  centred = 0x20;
  selectionUnit = TRUE;
  styleGuard = TRUE;
  splitWhenEmpty = FALSE;
  cursorKind = 0;
}

CCenterElement::CCenterElement(void* context) : Element(context) {
  cursorKind = 0;
}

CQElement::CQElement(void* context) : Element(context) {
  cursorKind = 0;
}
