#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cstring.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_node.h"

// Reading a service's answer: tying it to the service namespace for XPath, and its fault.

// The element after at in document order, inside top's subtree when top is given (top itself
// excluded); null when none is left. Only elements are entered, so a walk never follows an entity
// reference into its declaration. No recursion: the depth comes from the answer.
XmlNode NextElement(const XmlNode& at, const XmlNode& top = XmlNode());

// Walks the elements in document order. The first in the service namespace becomes the node;
// its prefix (or "quillnote" when it has none) becomes the service prefix. An element in the
// SOAP 1.2 or 1.1 envelope namespace gives the envelope prefix ("env" when it has none). The
// document's "SelectionNamespaces" then binds both, and prefix becomes the service prefix and
// ":", so that callers read "//" + prefix + "name" whatever prefix the service used. An answer
// without an envelope element (a host's own answer) still gets its service prefix bound. Without
// a service element the node stays null and the prefix empty. The walk ends as soon as both
// were seen.
void SetSoapNamespaces(XmlDocument& document, XmlNode& node, CString& prefix);

// The fault of an answer: the text of the last element named (qualified name, exactly)
// "faultcode" or "soap:Value" and of the last one named "faultstring" or "soap:Text", trimmed;
// both empty when there is none. A SOAP 1.2 fault is thus read only when it uses the prefix
// "soap", as the services of the field do.
void GetSoapFault(const XmlDocument& document, CString& code, CString& text);

// The text of the first child element of each wanted name in the namespace, read in one pass
// over the element's children (what "P:name" selects below it, without an XPath query each).
class FirstChildTexts {
 public:
  FirstChildTexts(const XmlNode& element, std::string_view ns,
                  std::initializer_list<std::string_view> names);
  // The text, empty when there is no such child.
  CString operator[](std::string_view name) const;

 private:
  struct Wanted {
    std::string_view name;
    bool found = false;
    std::string text;
  };
  std::vector<Wanted> wanted_;
};
