#include <new>
#include <string>

#include "editing/document/document.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "foundation/xml_helpers.h"
#include "layout/css/style_rule.h"
#include "layout/kinds/element_factory.h"
#include "layout/style/style_block.h"
#include "layout/tree/dom_load.h"
#include "layout/tree/element.h"
#include "layout/tree/writer_flags.h"
#include "platform/dialogs/message_box.h"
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

// An empty head written "<head/>" becomes "<head></head>".
void OpenEmptyHead(StrBuf& markup) {
  markup.Trim();
  const char* text = markup.GetBuffer();
  int length = markup.GetLength();
  for (int at = markup.Find("/>"); at >= 0; at = markup.Find("/>", at + 1)) {
    bool onlyBlanksAfter = true;
    for (int i = at + 2; i < length && onlyBlanksAfter; ++i)
      onlyBlanksAfter = static_cast<unsigned char>(text[i]) <= 32;
    if (!onlyBlanksAfter) continue;
    markup.Delete(at, 1);
    markup.Append("</head>");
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
}

void DOCUMENT::ReplaceTree() {
  delete root;
  root = nullptr;
  // No pointer into the old tree survives it, so none can name a new element that reuses the
  // address.
  dragElement = resizeElement = cellSelectionTable = nullptr;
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
  if (root->baseURL) *root->baseURL = baseURL;
  root->contentArea = viewRect;
  root->containingArea = viewRect;
  root->SetBoxSpacing(10, 15, 10, 16);
}

void DOCUMENT::GiveEmptyBodyItsRun() {
  if (root->firstChild) return;
  if (Element* run = CreateElement("", activeRules, root, owner)) {
    if (!root->InsertChild(run, 0, FALSE)) delete run;
  }
}

BOOL DOCUMENT::LoadDocument(const CString& given) {
  return Guarded("DOCUMENT::LoadDocument", FALSE, [&]() -> BOOL {
    // A failed load keeps the page it failed to replace, its head included.
    const CString keptHtmlStartTag = htmlStartTag, keptHeadStartTag = headStartTag,
                  keptStyleMarkup = styleMarkup;
    const StrBuf keptHeadMarkup = headMarkup;
    const BOOL keptHadBodyTag = hadBodyTag;
    ResetLoadState();
    const ControlServices* control = owner ? owner->control : nullptr;
    const CString htmlTag = HtmlStartTag(control);

    CString text = given;
    hadBodyTag = text.Find("<body") >= 0 && text.Find("</body>") >= 0;
    if (!hadBodyTag)
      text = htmlTag + "<body>" + (text.IsEmpty() ? CString("<p></p>") : text) + "</body></html>";
    // A hard space stays one for the callers that did not clean the markup first.
    text.Replace("&nbsp;", "&#160;");

    bool parsed = false;
    XmlNode body, head;
    XmlDocument dom = XmlDocument::Create();
    if (!dom) {
      MessageBox(nullptr, "Please install MSXML 4!", "Missing XML Component!", MB_ICONERROR);
    } else {
      dom.setPreserveWhiteSpace(true);
      dom.setValidateOnParse(false);
      parsed = dom.loadXML(text.str());
      // Only the first load of a document falls back on an empty page.
      if (parsed || (!root && dom.loadXML((htmlTag + "<body></body></html>").str()))) {
        XmlNode html = dom.documentElement();
        BuildStartTag(html, htmlStartTag);
        rtlPage = IsPageRightToLeft(html);
        body = FindPagePart(dom, "html/body", "body");
        head = FindPagePart(dom, "html/head", "head");
      }
    }
    const BOOL result = parsed && body;

    if (!body) {
      htmlStartTag = keptHtmlStartTag;
      headStartTag = keptHeadStartTag;
      styleMarkup = keptStyleMarkup;
      headMarkup = keptHeadMarkup;
      if (root) {
        // The kept page is still written as it came: as a page or as a fragment.
        hadBodyTag = keptHadBodyTag;
        return result;
      }
      MakeBody();
      if (!root) return result;
      DomLoad load;
      GiveEmptyBodyItsRun();
      load.Finish(root);
      return result;
    }

    ReplaceTree();
    XmlNode style;
    if (head && FindXmlChildNode(head, "style", style)) {
      LoadStyleSheet(style.text().c_str(), 0, 0, 0);
      styleMarkup = style.xml();
    }
    MakeBody();
    if (!root) return FALSE;

    DomLoad load;
    if (head) {
      BuildStartTag(head, headStartTag);
      XmlNode base;
      CString href;
      if (FindXmlChildNode(head, "base", base) && GetNodeAttribute("href", href, base) &&
          !href.Trim().IsEmpty() && root->baseURL)
        *root->baseURL = href;
    }
    if (rtlPage) {
      root->style.direction.value = kDirectionRtl;
      root->style.direction.set = 1;
      root->style.rtl = 1;
    }
    root->LoadFromNode(body, FALSE, FALSE);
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

    if (head) {
      headMarkup = MarkupWithout(head, style).c_str();
      OpenEmptyHead(headMarkup);
    }
    // Written once the head is kept, so that the baseline is what the next output writes.
    GenerateXHTML(undoBaseline, writer_flags::kSnapshot, TRUE);
    return result;
  }, ReportException);
}
