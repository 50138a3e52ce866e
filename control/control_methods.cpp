// The automation methods that act on the live document, and the read-only properties of the
// selection and the caret's path.
#include <memory>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/markup/markup_node.h"
#include "editing/window/xhtml.h"
#include "foundation/dialogs/about_dialog.h"
#include "foundation/str_buf.h"
#include "foundation/xml_helpers.h"
#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "layout/tree/writer_flags.h"
#include "platform/text_encoding.h"

namespace {

constexpr UINT kApplyStyleCommand = 32807;
// A limit in bytes, not characters, for the element name and for each attribute name and value
// that ApplyStyleXML reads.
constexpr size_t kStyleFieldBytes = 50;

CString Cut(const CString& text, size_t bytes) { return CString(std::string(CutUtf8(text.str(), bytes))); }

// A missing node gives an empty text, so the result of a selectSingleNode that found nothing can
// be passed straight in.
CString TrimmedText(const XmlNode& node) {
  CString text(node ? node.text() : std::string());
  text.Trim();
  return text;
}

// Whether the fragment starts with an element that is block content.
bool StartsWithBlock(const CString& markup) {
  static const char* const kBlocks[] = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ul",
                                        "ol", "dl", "table", "blockquote", "pre", "address", "hr"};
  // The name is the run of letters and digits right after the first "<". In "<H2 class='a'>" open
  // is 0 and end stops at the blank, 3, so the name is "h2" and the answer true. "</p>" and "<!--"
  // give an empty name, and so false.
  const int open = markup.Find('<');
  if (open < 0) return false;
  int end = open + 1;
  while (end < markup.GetLength() && (isalnum(static_cast<unsigned char>(markup[end])))) ++end;
  CString name = markup.Mid(open + 1, end - open - 1);
  name.MakeLower();
  for (const char* block : kBlocks)
    if (name == block) return true;
  return false;
}

}  // namespace

// The id is brought to its canonical form and compared without regard to case; the first
// definition that matches is run, and an unknown id does nothing.
void CTarvoXEditorCtrl::CallToolbarButton(const char* id) {
  if (!id || !IsLiveEditor() || viewMode != kWysiwyg) return;
  const CString name = CanonicalButtonId(CString(id));
  for (ToolbarButtonDef& definition : buttonDefinitions) {
    if (definition.key.CompareNoCase(name) != 0) continue;
    // The toolbar's own button, when it shows one, so that its checked state follows.
    ToolbarButtonDef* shown = FindToolbarRecord(definition.key);
    DispatchToolbarButton(shown ? *shown : definition);
    return;
  }
}

// The result points into the band's own button list, so it must not be kept once the bands are
// rebuilt or released. Separators are passed over, and the key must match exactly, which holds for
// a key taken from a definition.
ToolbarButtonDef* CTarvoXEditorCtrl::FindToolbarRecord(const CString& key) {
  for (auto& band : activeBands)
    for (ToolbarButtonDef& button : band->buttons)
      if (button.kind != kKindSeparator && button.key == key) return &button;
  return nullptr;
}

void CTarvoXEditorCtrl::ApplyStyleID(const char* id) {
  if (!id || !*id || styleItems.empty() || !IsLiveEditor() || viewMode != kWysiwyg) return;
  // rows runs parallel to styleItems: rows[i] is the combo row of item i, which need not equal i.
  // CurrentStyles depends on the same pairing.
  const std::vector<int> rows = StyleRows();
  for (size_t i = 0; i < styleItems.size(); ++i) {
    if (styleItems[i].id.CompareNoCase(id) != 0) continue;
    // As if chosen in the style combo at its row.
    SetStyleSelection(rows[i]);
    editor_->SendMessage(WM_COMMAND, kApplyStyleCommand, 0);
    return;
  }
}

// Takes a root "style" with an "elt" child and "attr" children.
// <style><elt>p</elt><attr><name>class</name><value>note</value></attr></style> gives the element
// "p" with one attribute, and className "note". Markup that does not load, or has no "elt",
// changes nothing.
void CTarvoXEditorCtrl::ApplyStyleXML(const char* style) {
  if (!style || !*style || !IsLiveEditor() || viewMode != kWysiwyg) return;
  XmlDocument document;
  if (!LoadXMLDocument(document, CString(style))) return;
  const XmlNode root = document.documentElement();
  const XmlNode elt = root ? root.selectSingleNode("elt") : XmlNode();
  if (!elt) return;
  StyleItem item;
  item.elementName = Cut(TrimmedText(elt), kStyleFieldBytes);
  CString className;
  if (auto attrs = document.selectNodes("style/attr")) {
    for (const XmlNode& attr : *attrs) {
      const CString name = Cut(TrimmedText(attr.selectSingleNode("name")), kStyleFieldBytes);
      const CString value = Cut(TrimmedText(attr.selectSingleNode("value")), kStyleFieldBytes);
      // An attribute needs both parts; one with a blank or missing name or value is left out, and
      // the rest of the style still applies.
      if (name.IsEmpty() || value.IsEmpty()) continue;
      if (name == "class") className = value;
      item.attributes.push_back({name, value});
    }
  }
  // Whether the style is already in force is judged by the element name and the class alone; the
  // other attributes play no part in that test.
  if (ApplyStyleToDocument(item, IsCurrentUnderStyle(item.elementName, className)))
    editor_->DisplayTagBox();
}

void CTarvoXEditorCtrl::InsertXML(const char* markup) {
  if (!markup || !IsLiveEditor() || viewMode != kWysiwyg) return;
  DOCUMENT& document = editor_->document;
  if (document.selectionActive) document.DeleteSelection(FALSE);
  CString text = markup;
  editor_->CleanUpMarkup(text, 0);
  // A fragment of text alone is typed at the caret; one with elements goes in as elements.
  XmlDocument fragment;
  // The added root lets bare text or several siblings load as one document. "a<b>c</b>" has a text
  // child and an element child, so textOnly ends false. Markup that fails to load also takes the
  // element path, because textOnly starts from parsed.
  const bool parsed = LoadXMLDocument(fragment, "<x>" + text + "</x>");
  bool textOnly = parsed;
  for (XmlNode n = parsed ? fragment.documentElement().firstChild() : XmlNode(); n; n = n.nextSibling())
    if (n.nodeType() != NODE_TEXT) textOnly = false;
  if (textOnly)
    document.OnTextInput(CString(fragment.documentElement().text()));
  else
    document.InsertElementAtCursor(text, nullptr, StartsWithBlock(text) ? TRUE : FALSE, FALSE);
  // The order matters: the tree is normalised before it is laid out again, and the anchor is set
  // last because it reads caretPoint, which UpdateCaret must have brought up to date.
  if (document.root) document.root->NormalizeChildren();
  document.Reformat(0, nullptr);
  document.UpdateCaret();
  document.Refresh();
  document.SetAnchorPoint(document.caretPoint.x, document.caretPoint.y);
  editor_->NotifyContentChange(TRUE);
}

void CTarvoXEditorCtrl::InsertText(const char* text) {
  if (!text || !IsLiveEditor() || viewMode != kWysiwyg) return;
  DOCUMENT& document = editor_->document;
  if (document.selectionActive) document.DeleteSelection(FALSE);
  // Each line typed at the caret, a line break between two lines.
  const std::string s = text;
  size_t start = 0;
  // The bound is <= so that a text ending in a line break still gets its last, empty line.
  // "a\r\n\nb" types "a", counts "\r\n" as one break, finds an empty line at 3 and breaks again,
  // then types "b" from 4: two breaks in all.
  while (start <= s.size()) {
    size_t end = s.find_first_of("\r\n", start);
    if (end == std::string::npos) end = s.size();
    if (end > start) document.OnTextInput(CString(s.substr(start, end - start)));
    if (end == s.size()) break;
    if (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n') ++end;
    document.InsertLineBreak();
    start = end + 1;
  }
  document.Reformat(0, nullptr);
  document.UpdateCaret();
  document.EnsureCursorVisible();
  document.Refresh();
  document.SetAnchorPoint(document.caretPoint.x, document.caretPoint.y);
  editor_->NotifyContentChange(TRUE);
}

// Gives the marked styles' ids in list order, joined by commas without blanks. Styles without an
// id cannot be named and are skipped; without a style combo the result is empty.
CString CTarvoXEditorCtrl::CurrentStyles() {
  CString ids;
  if (!GetStyleCombo()) return ids;
  const std::vector<int> rows = StyleRows();
  for (size_t i = 0; i < styleItems.size(); ++i) {
    if (styleItems[i].id.IsEmpty() || !IsStyleMarked(rows[i])) continue;
    if (!ids.IsEmpty()) ids += ",";
    ids += styleItems[i].id;
  }
  return ids;
}

CString CTarvoXEditorCtrl::Fix(const char* markup) {
  if (!markup) return CString();
  // Without an editing window object a window-less one does the work.
  std::unique_ptr<CXHTML> temporary;
  CXHTML* worker = editor_.get();
  if (!worker) {
    temporary = std::make_unique<CXHTML>();
    worker = temporary.get();
  }
  CString text = markup;
  worker->ValidateXML(text, nullptr, FALSE);
  worker->CleanUpMarkup(text, 1);
  // An empty result tells the caller that the text still failed validation after the clean-up;
  // half-repaired markup is not handed back.
  return ValidateSource(text, FALSE) ? text : CString();
}

// Works in either view as long as the editor is live. A path that finds no element returns before
// WillModify, so nothing is reported as changed. StyleChanged comes before Reformat, so that the
// new layout sees the new attribute.
void CTarvoXEditorCtrl::SetAttribute(const char* path, const char* name, const char* value) {
  if (!path || !name || !value || !IsLiveEditor()) return;
  DOCUMENT& document = editor_->document;
  Element* element = document.GetElementByPath(path);
  if (!element) return;
  document.WillModify();
  element->SetAttribute(CString(name), CString(value));
  element->StyleChanged(1);
  if (document.root) document.root->AppendEmptyTextIfNeeded();
  document.Reformat(0, nullptr);
  document.Refresh();
  editor_->NotifyContentChange(FALSE);
  editor_->DisplayTagBox();
}

void CTarvoXEditorCtrl::RemoveAttribute(const char* path, const char* name) {
  // The empty value is not null, so it passes the check in SetAttribute; a null path or name is
  // still turned away there.
  SetAttribute(path, name, "");
}

namespace {

class ControlAboutDialog : public CAboutDialog {
 public:
  using CAboutDialog::CAboutDialog;
  BOOL OnInitDialog() override {
    CAboutDialog::OnInitDialog();
    // Set after the base class has initialised, so that this title is the one that stays.
    SetWindowText((CString("About ") + CTarvoXEditorCtrl::kProductName + " Control").GetString());
    return TRUE;
  }
};

}  // namespace

void CTarvoXEditorCtrl::AboutBox() {
  ControlAboutDialog dialog(this);
  dialog.DoModal();
}

// --- the read-only properties --------------------------------------------------------------------

CString CTarvoXEditorCtrl::GetSelectedXML() {
  CString out;
  if (!IsLiveEditor() || viewMode != kWysiwyg) return out;
  // Without a selection, the whole body.
  if (editor_->document.selectionActive)
    editor_->document.GetSelectioinCode(out, 0);
  else
    editor_->GetDocumentMarkup(out, writer_flags::kSnapshot);
  return out;
}

CString CTarvoXEditorCtrl::GetSelectedText() {
  if (!IsLiveEditor() || viewMode != kWysiwyg) return CString();
  // The wrapper gives the parser one root even when the selection holds several siblings or bare
  // text. With nothing selected GetSelectedXML returns the whole body, so the text is the whole
  // document's. Markup that does not parse gives an empty text.
  const CString markup = "<body>" + GetSelectedXML() + "</body>";
  MarkupNode body("body", editor_.get(), this);
  if (!body.ParseMarkup(markup.str(), 0)) return CString();
  StrBuf text;
  body.Serialize(text, 0, writer_flags::kTextOnly);
  return CString(text.GetBuffer());
}

CString CTarvoXEditorCtrl::GetTagListForm(int form) {
  CString out;
  if (IsLiveEditor() && viewMode == kWysiwyg) editor_->GetTagList(out, form);
  return out;
}
