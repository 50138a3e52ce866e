#pragma once
#include "platform/cstring.h"
#include "platform/windows_types.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_node.h"

// The XML helpers every configuration loader, web-service client and the document loader go
// through. Text in and out is UTF-8; the code-page arguments are kept for the callers and change
// nothing. Null nodes and documents give the failure value, never a crash.

// The identifiers of the XML classes, for the callers that name them.
constexpr const char* CLSID_DOMDocument40 = "{88D969C0-F192-11D4-A65F-0040963251E5}";
constexpr const char* CLSID_FreeThreadedDOMDocument40 = "{88D969C1-F192-11D4-A65F-0040963251E5}";
constexpr const char* CLSID_XSLTemplate40 = "{88D969C3-F192-11D4-A65F-0040963251E5}";
constexpr const char* IID_IXMLDOMDocument2 = "{2933BF95-7B36-11D2-B20E-00C04F983E60}";
constexpr const char* IID_IXSLTemplate = "{2933BF93-7B36-11D2-B20E-00C04F983E60}";

// Makes a new document, whitespace kept and XPath selection, and parses text from memory:
// UTF-16LE after FF FE, otherwise UTF-8 unless the XML declaration names another encoding.
// 1 when loaded. On failure the document is still handed out (empty) and errorText, when given,
// is "Incorrect XML<br />Reason: ...<br />Line: n<br />Position:n<br />source line".
BOOL LoadXMLDocument(XmlDocument& document, const CString& text, CString* errorText = nullptr);

// 1 when the expression selects a node; out is the first one in document order, else null.
BOOL SelectSingleNode(const XmlNode& node, const char* xpath, XmlNode& out);
BOOL SelectSingleNodeChecked(const XmlNode& node, const char* xpath, XmlNode& out);
// 1 when the expression gives a node list (possibly empty); 0 for a bad expression.
BOOL SelectNodes(const XmlNode& node, const char* xpath, XmlNodeList& out);
// 0 for a null node, else as SelectNodes: a bad expression gives no list, and answering 1 for it
// would tell the caller the query worked.
BOOL SelectNodesChecked(const XmlNode& node, const char* xpath, XmlNodeList& out);

// The first child whose local name equals name exactly; 1 when found.
BOOL FindXmlChildNode(const XmlNode& node, const char* name, XmlNode& out);
// The text of the first node the expression selects; text is emptied first. 1 when found.
BOOL GetXmlNodeText(const char* xpath, CString& text, const XmlNode& document, UINT codePage = 0);
// nodeName and text of the node, both trimmed on both sides when trim is set.
void GetNodeNameAndText(const XmlNode& node, CString& name, CString& text, BOOL trim, UINT codePage = 0);
// The value of the first attribute whose qualified name equals name exactly (case-sensitive).
// 0 for a null node or a node without attributes; value is left alone when nothing matches.
BOOL GetNodeAttribute(const char* name, CString& value, const XmlNode& node);
// out becomes "<" + local name + ( name="value")* + ">"; values are escaped (& < > ") so the tag
// re-parses with the values the node holds. Nothing happens for a null node.
void BuildStartTag(const XmlNode& node, CString& out);
// Replaces by "-" the first colon of every element name and attribute name in markup text;
// colons in text, attribute values, comments and declarations stay.
void ReplacePrefixColons(CString& markup);

// Drops the caller's reference; answers the references that remain.
template <class Interface>
long ReleaseInterface(Interface& object) {
  return object.Release();
}
