/*
 * Walks a parsed service answer without recursion and pulls out what the clients need. NextElement
 * is the shared step: SetSoapNamespaces uses it to find the prefixes for later XPath queries,
 * GetSoapFault to find the fault. FirstChildTexts looks only at an element's direct children and
 * keeps their texts for lookup by name.
 */
#include "net/soap/soap_answer.h"

#include <string>

#include "foundation/xml_helpers.h"
#include "net/soap/soap_envelope.h"

namespace {

std::string Declaration(const std::string& prefix, std::string_view uri) {
  return "xmlns:" + prefix + "='" + std::string(uri) + "'";
}

}  // namespace

XmlNode NextElement(const XmlNode& from, const XmlNode& top) {
  XmlNode at = from;
  for (;;) {
    XmlNode next = at.nodeType() == NODE_ELEMENT ? at.firstChild() : XmlNode();
    // With no child to enter, climbs until some ancestor has a next sibling. Stopping at top
    // before asking for its sibling keeps the walk inside the subtree, also when from is top
    // itself and has no children.
    for (XmlNode up = at; !next && up && !(up == top); up = up.parentNode()) next = up.nextSibling();
    if (!next || next.nodeType() == NODE_ELEMENT) return next;
    // A text, comment or other node is only a stepping stone: in "<a><b/>x<c/></a>" the walk from
    // b passes over "x" and returns c.
    at = next;
  }
}

void SetSoapNamespaces(XmlDocument& document, XmlNode& node, CString& prefix) {
  node = XmlNode();
  prefix.Empty();
  std::string servicePrefix, envelopePrefix, envelopeNamespace;
  bool envelopeSeen = false;
  for (XmlNode e = document.documentElement(); e; e = NextElement(e)) {
    const std::string uri = e.namespaceURI();
    if (!node && uri == kServiceNamespace) {
      node = e;
      servicePrefix = e.prefix();
      if (servicePrefix.empty()) servicePrefix = "quillnote";
    } else if (!envelopeSeen && (uri == kSoap12EnvelopeNamespace || uri == kSoap11EnvelopeNamespace)) {
      envelopeSeen = true;
      envelopePrefix = e.prefix();
      envelopeNamespace = uri;
    }
    if (node && envelopeSeen) break;
  }
  // Leaves the document's SelectionNamespaces as they were; callers have to check the node before
  // using the prefix in a query.
  if (!node) return;
  std::string declarations = Declaration(servicePrefix, kServiceNamespace);
  if (envelopeSeen) {
    if (envelopePrefix.empty()) envelopePrefix = "env";
    // One prefix cannot name two namespaces; the service's wins.
    if (envelopePrefix != servicePrefix)
      declarations += " " + Declaration(envelopePrefix, envelopeNamespace);
  }
  document.setProperty("SelectionNamespaces", declarations);
  prefix = servicePrefix + ":";
}

void GetSoapFault(const XmlDocument& document, CString& code, CString& text) {
  code.Empty();
  text.Empty();
  for (XmlNode e = document.documentElement(); e; e = NextElement(e)) {
    // Only a match reads its text: every element's text would cost the answer's size each.
    const std::string name = e.nodeName();
    const bool isCode = name == "faultcode" || name == "soap:Value";
    if (!isCode && name != "faultstring" && name != "soap:Text") continue;
    CString unusedName, value;
    GetNodeNameAndText(e, unusedName, value, TRUE);
    (isCode ? code : text) = value;
  }
}

// wanted_ keeps views of the names, so their characters must outlive this object; string literals
// do.
FirstChildTexts::FirstChildTexts(const XmlNode& element, std::string_view ns,
                                 std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) wanted_.push_back({name});
  for (XmlNode c = element.firstChild(); c; c = c.nextSibling()) {
    if (c.nodeType() != NODE_ELEMENT) continue;
    const std::string name = c.baseName();
    for (Wanted& w : wanted_) {
      // The flag is needed because the first child may be empty: it still counts, and a later one
      // of the same name does not replace it.
      if (w.found || w.name != name || c.namespaceURI() != ns) continue;
      w.found = true;
      w.text = c.text();
    }
  }
}

// A name not given to the constructor reads as empty, just like a missing child, so each name read
// must also be listed there.
CString FirstChildTexts::operator[](std::string_view name) const {
  for (const Wanted& w : wanted_)
    if (w.name == name) return CString(w.text);
  return CString();
}
