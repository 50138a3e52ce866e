#include <new>
#include <string>
#include <vector>

#include "editing/document/document.h"
#include "editing/document/document_cleanup.h"
#include "editing/markup/character_references.h"
#include "editing/markup/later_bodies.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "foundation/xml_helpers.h"
#include "layout/css/style_rule.h"
#include "layout/kinds/element_factory.h"
#include "layout/style/style_block.h"
#include "layout/tree/dom_load.h"
#include "layout/tree/element.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_encoding.h"
#include "platform/xml/xml_document.h"

namespace {

// The html start tag a text without its own is wrapped in.
CString HtmlStartTag(const ControlServices* control) {
  CString tag = "<html";
  if (control && control->IsRightToLeft()) tag += " dir='rtl'";
  if (control && !control->GetNamespaces().IsEmpty()) tag += " " + control->GetNamespaces();
  return tag + ">";
}

XmlNode FindPagePart(const XmlDocument& dom, const char* path, const char* name) {
  XmlNode found;
  if (SelectSingleNode(dom.node(), path, found)) return found;
  FindXmlChildNode(dom.documentElement(), name, found);
  return found;
}

struct PageParts {
  XmlNode html, body, head;
};

bool IsElementNamed(const XmlNode& node, const char* name) {
  return node.nodeType() == NODE_ELEMENT && AsciiEqualsNoCase(node.baseName(), name);
}

PageParts FindPageParts(const XmlDocument& dom) {
  PageParts page{dom.documentElement(), FindPagePart(dom, "html/body", "body"),
                 FindPagePart(dom, "html/head", "head")};
  JoinLaterBodies(page.html, page.body);
  // A head written in capitals is the head all the same.
  for (XmlNode c = page.html.firstChild(); c && !page.head; c = c.nextSibling())
    if (IsElementNamed(c, "head")) page.head = c;
  return page;
}

bool BelongsInHead(const XmlNode& node) {
  for (const char* tag : {"title", "base", "link", "meta", "style", "script"})
    if (IsElementNamed(node, tag)) return true;
  return false;
}

// Head elements standing directly in the html element (a title without a head is common) join
// the head, which is made when the page has none, so that the output keeps them.
void GatherHeadElements(XmlDocument& dom, PageParts& page) {
  std::vector<XmlNode> loose;
  for (XmlNode c = page.html.firstChild(); c; c = c.nextSibling())
    if (!(c == page.head) && BelongsInHead(c)) loose.push_back(c);
  if (loose.empty()) return;
  if (!page.head) {
    XmlNode head = dom.createElement("head");
    if (!head || !page.html.appendChild(head)) return;
    page.head = head;
  }
  for (const XmlNode& element : loose) page.head.appendChild(element);
}

bool IsPageRightToLeft(const XmlNode& html) {
  for (const XmlNode& attribute : html.attributes()) {
    if (CString(attribute.nodeName()).CompareNoCase("dir") == 0)
      return CString(attribute.text()).CompareNoCase("rtl") == 0;
  }
  return false;
}

// The head's markup without one of its children: its start tag (which ends at the first ">",
// since attribute values escape it), the other children and its end tag.
std::string MarkupWithout(const XmlNode& element, const XmlNode& left) {
  std::string whole = element.xml();
  std::string::size_type end = whole.find('>');
  if (end == std::string::npos || !left) return whole;
  std::string markup = whole.substr(0, end + 1);
  if (markup.size() >= 2 && markup[markup.size() - 2] == '/') return whole;
  for (XmlNode c = element.firstChild(); c; c = c.nextSibling()) {
    if (!(c == left)) markup += c.xml();
  }
  return markup + "</" + element.nodeName() + ">";
}

// An empty head written "<head/>" becomes "<head></head>" (in the head's own spelling).
void OpenEmptyHead(StrBuf& markup, const std::string& name) {
  markup.Trim();
  const char* text = markup.GetBuffer();
  int length = markup.GetLength();
  for (int at = markup.Find("/>"); at >= 0; at = markup.Find("/>", at + 1)) {
    bool onlyBlanksAfter = true;
    for (int i = at + 2; i < length && onlyBlanksAfter; ++i)
      onlyBlanksAfter = static_cast<unsigned char>(text[i]) <= 32;
    if (!onlyBlanksAfter) continue;
    markup.Delete(at, 1);
    markup.Append(("</" + name + ">").c_str());
    break;
  }
  markup.Trim();
}

}  // namespace

void DOCUMENT::ResetLoadState() {
  FreePatternBrushes();
  hoverElement = nullptr;
  cursorElement = nullptr;
  scrollPos = POINT{};
  lastDragPoint = POINT{-1, -1};
  htmlStartTag.Empty();
  headStartTag.Empty();
  headMarkup.Empty();
  styleMarkup.Empty();
  selectionActive = FALSE;
  // Nothing of a press, a hover or a handle on the page replaced carries over to the new one:
  // a cursor kind left standing would make the next press start a resize.
  hoverCursorKind = 0;
  for (int& value : resizeState) value = 0;
  resizeElement = nullptr;
  dragStarted = dragState = dragPending = FALSE;
  mouseTracking = FALSE;
  buttonDown = FALSE;
}

void DOCUMENT::ReplaceTree() {
  DeleteTree();
  FreeStyleClass(1);
  imageCache.Clear();
  vScrollShown = FALSE;
  scrollPos = POINT{};
}

void DOCUMENT::MakeBody() {
  if (!(usingDefaultCSS && activeRules && !activeRules->IsEmpty()))
    CopyStyles(masterRules, activeRules, TRUE);
  root = CreateElement("body", activeRules, nullptr, owner);
  if (!root) return;
  if (root->Extra().baseURL) *root->Extra().baseURL = baseURL;
  GiveRootTheView();
  root->SetBoxSpacing(10, 15, 10, 16);
}

void DOCUMENT::GiveEmptyBodyItsRun() {
  if (root->firstChild) return;
  if (Element* run = CreateElement("", activeRules, root, owner)) {
    if (!root->InsertChild(run, 0, FALSE)) delete run;
  }
}

BOOL DOCUMENT::LoadDocument(const CString& given, BOOL newContent) {
  return Guarded("DOCUMENT::LoadDocument", FALSE, [&]() -> BOOL {
    loadError.Empty();
    const ControlServices* control = owner ? owner->control : nullptr;
    const CString htmlTag = HtmlStartTag(control);

    CString text = given;
    DropByteOrderMark(text);
    const BOOL givenHadBody = text.Find("<body") >= 0 && text.Find("</body>") >= 0;
    if (!givenHadBody)
      text = htmlTag + "<body>" + (text.IsEmpty() ? CString("<p></p>") : text) + "</body></html>";
    // A hard space stays one for the callers that did not clean the markup first.
    text = ReplaceHardSpaceReferences(text.str());

    // Nothing of the page changes until the new one is known to have a body.
    bool parsed = false;
    PageParts page;
    XmlDocument dom = XmlDocument::Create();
    if (!dom) {
      MessageBox(nullptr, "Please install MSXML 4!", "Missing XML Component!", MB_ICONERROR);
    } else {
      dom.setPreserveWhiteSpace(true);
      dom.setValidateOnParse(false);
      parsed = dom.loadXML(text.str());
      if (!parsed) loadError = dom.parseError().reason;
      // Only the first load of a document falls back on an empty page.
      if (parsed || (!root && dom.loadXML((htmlTag + "<body></body></html>").str())))
        page = FindPageParts(dom);
      if (parsed && !page.body) loadError = "The document has no body element.";
    }
    const BOOL result = parsed && page.body;
    if (!page.body && root) return result;

    // The page is replaced from here on.
    NoteReplacement(newContent);
    ResetLoadState();
    hadBodyTag = givenHadBody;
    if (!page.body) {
      MakeBody();
      if (!root) return result;
      DomLoad load;
      GiveEmptyBodyItsRun();
      load.Finish(root);
      return result;
    }
    BuildStartTag(page.html, htmlStartTag);
    rtlPage = IsPageRightToLeft(page.html);
    GatherHeadElements(dom, page);

    ReplaceTree();
    XmlNode style;
    if (page.head && FindXmlChildNode(page.head, "style", style)) {
      LoadStyleSheet(style.text().c_str(), 0, 0, 0);
      styleMarkup = style.xml();
    }
    MakeBody();
    if (!root) return FALSE;

    DomLoad load(/*freesReadNodes=*/true);
    if (page.head) {
      BuildStartTag(page.head, headStartTag);
      XmlNode base;
      CString href;
      if (FindXmlChildNode(page.head, "base", base) && GetNodeAttribute("href", href, base) &&
          !href.Trim().IsEmpty() && root->Extra().baseURL)
        *root->Extra().baseURL = href;
    }
    if (rtlPage) {
      StyleBlock& s = root->MutableStyle();
      s.direction.value = kDirectionRtl;
      s.direction.set = 1;
      s.rtl = 1;
    }
    root->LoadFromNode(page.body, FALSE, FALSE);
    Guarded("DOCUMENT::LoadDocument-body", [&] {
      root->NormalizeChildren();
      int state = 2;
      root->InsertCaretPlaces(state);
      GiveEmptyBodyItsRun();
    }, ReportException);
    load.Finish(root);
    LoadSubdocuments();
    Reformat(0, nullptr);
    undoBaselineCaret = POINT{caretPoint.x - scrollPos.x, caretPoint.y - scrollPos.y - 1};
    undoBaselineScroll = scrollPos;

    if (page.head) {
      headMarkup = MarkupWithout(page.head, style).c_str();
      OpenEmptyHead(headMarkup, page.head.nodeName());
    }
    return result;
  }, ReportException);
}
