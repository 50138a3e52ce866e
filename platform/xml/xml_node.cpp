/*
 * Reads, queries and edits a libxml2 tree through small handles. A handle pairs a raw node with a
 * share in the ownership of its tree. libxml2 keeps namespace declarations apart from attributes,
 * so a handle to one stores the element that carries it plus the xmlNs, and the queries test
 * nsDecl_ before they look at the node. Navigation and selectNodes pass the same tree on to the
 * handles they create. appendChild and discard change the links in place, so other handles see the
 * result at once, and transformNode hands its work to XslTemplate and XslProcessor.
 */
#include "platform/xml/xml_node.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "platform/xml/xml_escape.h"
#include "platform/xml/xml_library.h"
#include "platform/xml/xsl_template.h"

using qnxml::ToString;

namespace {

// Borrows the string's buffer, so the string must outlive the call that uses the pointer. Callers
// that hold a string_view copy it into a std::string first, which also supplies the terminating
// zero libxml2 relies on.
const xmlChar* X(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// libxml2 keeps the prefix in the xmlNs and the local name in the node: "x" and "e" give "x:e",
// while a default namespace has a null prefix and gives plain "e".
std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
  std::string result;
  if (ns && ns->prefix) result = ToString(ns->prefix) + ":";
  return result + ToString(name);
}

std::string Serialise(xmlNodePtr node) {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return {};
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  std::string result;
  if (save) {
    xmlSaveTree(save, node);
    // Closing flushes pending output into the buffer, so the content is read after it, and it is
    // copied before xmlBufferFree releases it.
    xmlSaveClose(save);
    result = ToString(xmlBufferContent(buffer));
  }
  xmlBufferFree(buffer);
  return result;
}

bool IsContainer(xmlNodePtr node) {
  return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE ||
         node->type == XML_DOCUMENT_FRAG_NODE;
}

// The kinds appendChild accepts. Documents, fragments and declarations fall to the default, and so
// do attributes, which libxml2 links in an element's properties and not among its children.
bool IsChildKind(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A null node drops the tree as well, so a step past the last sibling yields a null handle that
// keeps no document alive.
XmlNode::XmlNode(std::shared_ptr<qnxml::XmlTree> tree, _xmlNode* node, _xmlNs* nsDecl)
    : tree_(node ? std::move(tree) : nullptr), node_(node), nsDecl_(node ? nsDecl : nullptr) {}

// The namespace declaration is tested first because node_ is then the element that carries it,
// whose own type would answer NODE_ELEMENT.
DOMNodeType XmlNode::nodeType() const {
  if (!node_) return NODE_INVALID;
  if (nsDecl_) return NODE_ATTRIBUTE;
  switch (node_->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DTD_NODE:
    case XML_DOCUMENT_TYPE_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
  }
}

std::string XmlNode::nodeName() const {
  if (!node_) return {};
  if (nsDecl_) return nsDecl_->prefix ? "xmlns:" + ToString(nsDecl_->prefix) : "xmlns";
  switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return QualifiedName(node_->ns, node_->name);
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    default: return ToString(node_->name);
  }
}

std::string XmlNode::baseName() const {
  if (!node_) return {};
  if (nsDecl_) return nsDecl_->prefix ? ToString(nsDecl_->prefix) : "xmlns";
  switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
      std::string name = ToString(node_->name);
      size_t colon = name.find(':');  // a node made with a prefix but no namespace
      // With a namespace set the stored name is already local and is returned whole. Without one,
      // "x:e" has its colon at index 1 and substr(2) leaves "e".
      return node_->ns || colon == std::string::npos ? name : name.substr(colon + 1);
    }
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_DTD_NODE: return ToString(node_->name);
    default: return {};
  }
}

// The counterpart of baseName: a node with an xmlNs answers from that alone, and one without it is
// split at the colon, so a stored "x:e" gives "x".
std::string XmlNode::prefix() const {
  if (!node_) return {};
  if (nsDecl_) return nsDecl_->prefix ? "xmlns" : "";
  if (node_->type != XML_ELEMENT_NODE && node_->type != XML_ATTRIBUTE_NODE) return {};
  if (node_->ns) return ToString(node_->ns->prefix);
  std::string name = ToString(node_->name);
  size_t colon = name.find(':');
  return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

std::string XmlNode::namespaceURI() const {
  if (!node_) return {};
  if (nsDecl_) return "http://www.w3.org/2000/xmlns/";
  if ((node_->type == XML_ELEMENT_NODE || node_->type == XML_ATTRIBUTE_NODE) && node_->ns)
    return ToString(node_->ns->href);
  return {};
}

std::string XmlNode::text() const {
  if (!node_) return {};
  if (nsDecl_) return ToString(nsDecl_->href);
  if (node_->type == XML_DTD_NODE || node_->type == XML_ENTITY_DECL) return {};
  // A text, a comment or an instruction holds its content itself: read without the copy
  // xmlNodeGetContent makes of it.
  if (node_->type == XML_TEXT_NODE || node_->type == XML_CDATA_SECTION_NODE ||
      node_->type == XML_COMMENT_NODE || node_->type == XML_PI_NODE)
    return ToString(node_->content);
  // For an element this gathers the text of its descendants into a newly allocated string, which
  // the caller owns and must release with xmlFree.
  xmlChar* content = xmlNodeGetContent(node_);
  std::string result = ToString(content);
  xmlFree(content);
  return result;
}

// The view points into the node itself and takes its length from the terminating zero, so changing
// the content or discarding the node ends its validity.
std::string_view XmlNode::storedText() const {
  if (!node_ || nsDecl_ || !node_->content) return {};
  switch (node_->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE: return reinterpret_cast<const char*>(node_->content);
    default: return {};
  }
}

std::string XmlNode::xml() const {
  if (!node_) return {};
  // text() has already replaced the references, so the value is escaped again here: a stored a&b
  // is written as a&amp;b.
  if (nsDecl_) return nodeName() + "=\"" + EscapeXmlAttributeValue(text()) + "\"";
  if (node_->type == XML_ATTRIBUTE_NODE) return nodeName() + "=\"" + EscapeXmlAttributeValue(text()) + "\"";
  if (node_->type == XML_DOCUMENT_NODE || node_->type == XML_DOCUMENT_FRAG_NODE) {
    std::string result;
    for (xmlNodePtr child = node_->children; child; child = child->next) {
      if (!result.empty()) result += '\n';
      result += Serialise(child);
    }
    return result;
  }
  return Serialise(node_);
}

// libxml2 does link an attribute to its element through parent; the test hides that link. The
// parent of the document element is the document node.
XmlNode XmlNode::parentNode() const {
  if (!node_ || nsDecl_ || node_->type == XML_ATTRIBUTE_NODE) return {};
  return XmlNode(tree_, node_->parent);
}

// An attribute's children are the text nodes of its value, and an entity reference's child pointer
// leads to the entity's declaration. Following either would leave the content tree; lastChild
// keeps the same rule.
XmlNode XmlNode::firstChild() const {
  if (!node_ || nsDecl_ || node_->type == XML_ATTRIBUTE_NODE || node_->type == XML_ENTITY_REF_NODE)
    return {};
  return XmlNode(tree_, node_->children);
}

XmlNode XmlNode::lastChild() const {
  if (!node_ || nsDecl_ || node_->type == XML_ATTRIBUTE_NODE || node_->type == XML_ENTITY_REF_NODE)
    return {};
  return XmlNode(tree_, node_->last);
}

// An attribute's next link leads to the element's next attribute, which is no sibling in the DOM.
XmlNode XmlNode::nextSibling() const {
  if (!node_ || nsDecl_ || node_->type == XML_ATTRIBUTE_NODE) return {};
  return XmlNode(tree_, node_->next);
}

XmlNode XmlNode::previousSibling() const {
  if (!node_ || nsDecl_ || node_->type == XML_ATTRIBUTE_NODE) return {};
  return XmlNode(tree_, node_->prev);
}

bool XmlNode::hasChildNodes() const { return static_cast<bool>(firstChild()); }

XmlNodeList XmlNode::childNodes() const {
  std::vector<XmlNode> nodes;
  for (XmlNode child = firstChild(); child; child = child.nextSibling()) nodes.push_back(child);
  return XmlNodeList(std::move(nodes));
}

XmlNodeList XmlNode::attributes() const {
  std::vector<XmlNode> nodes;
  if (node_ && !nsDecl_ && node_->type == XML_ELEMENT_NODE) {
    for (xmlNsPtr ns = node_->nsDef; ns; ns = ns->next) nodes.emplace_back(tree_, node_, ns);
    // In libxml2 an xmlAttr begins with the same fields as an xmlNode, so it can be held as a node
    // as long as its type is checked before other fields are read.
    for (xmlAttrPtr attr = node_->properties; attr; attr = attr->next)
      nodes.emplace_back(tree_, reinterpret_cast<xmlNodePtr>(attr));
  }
  return XmlNodeList(std::move(nodes));
}

void XmlNode::visitAttributes(
    const std::function<void(std::string_view name, std::string_view value)>& visit) const {
  if (!node_ || nsDecl_ || node_->type != XML_ELEMENT_NODE) return;
  for (xmlNsPtr ns = node_->nsDef; ns; ns = ns->next) {
    XmlNode declaration(tree_, node_, ns);
    visit(declaration.nodeName(), declaration.text());
  }
  for (xmlAttrPtr attr = node_->properties; attr; attr = attr->next) {
    const std::string name = QualifiedName(attr->ns, attr->name);
    xmlNodePtr only = attr->children;
    // A value made of one text node is passed in place. One that keeps an entity reference has
    // further children, and an empty one may have none, so those go through text(). The views last
    // just for the call to visit.
    if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE))
      visit(name, only->content ? reinterpret_cast<const char*>(only->content) : "");
    else
      visit(name, XmlNode(tree_, reinterpret_cast<xmlNodePtr>(attr)).text());
  }
}

// value is written on a hit alone, so the return value tells a missing attribute from an empty
// one. The lookup goes through attributes(), so "xmlns:w" is found too.
bool XmlNode::getAttribute(std::string_view name, std::string& value) const {
  XmlNode attribute = attributes().getNamedItem(name);
  if (!attribute) return false;
  value = attribute.text();
  return true;
}

bool XmlNode::setAttribute(std::string_view name, std::string_view value) {
  if (!node_ || nsDecl_ || node_->type != XML_ELEMENT_NODE) return false;
  std::string qualified(name), text(value);
  if (xmlValidateQName(X(qualified), 0) != 0) return false;
  size_t colon = qualified.find(':');
  if (colon != std::string::npos) {
    std::string prefix = qualified.substr(0, colon), local = qualified.substr(colon + 1);
    // The prefix is looked up from this element upwards. If it is bound, the attribute is stored
    // under its local name with that namespace; if not, xmlSetProp below keeps the whole "x:a" as
    // the name, the case baseName and prefix split at the colon.
    if (xmlNsPtr ns = xmlSearchNs(node_->doc, node_, X(prefix)))
      return xmlSetNsProp(node_, ns, X(local), X(text)) != nullptr;
  }
  return xmlSetProp(node_, X(qualified), X(text)) != nullptr;
}

std::optional<XmlNodeList> XmlNode::selectNodes(std::string_view xpath) const {
  if (!node_ || nsDecl_ || !node_->doc) return std::nullopt;
  qnxml::EnsureInitialized();
  qnxml::ErrorCapture quiet;
  xmlXPathContextPtr context = xmlXPathNewContext(node_->doc);
  if (!context) return std::nullopt;
  context->node = node_;
  if (tree_ && tree_->settings)
    for (const auto& [prefix, uri] : tree_->settings->selectionNamespaces)
      xmlXPathRegisterNs(context, X(prefix), X(uri));
  std::string expression(xpath);
  xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expression), context);
  std::optional<XmlNodeList> list;
  // A string, number or boolean result leaves list without a value, as a bad expression does,
  // while a node set with no members still gives an empty list.
  if (result && result->type == XPATH_NODESET) {
    std::vector<XmlNode> nodes;
    if (xmlNodeSetPtr set = result->nodesetval) {
      // Evaluation does not promise document order, and selectSingleNode relies on item 0 being
      // the first node in the document.
      xmlXPathNodeSetSort(set);
      for (int i = 0; i < set->nodeNr; ++i) {
        // A namespace node in the set is really an xmlNs seen through an xmlNode pointer: its type
        // can be read, but it is freed with the result, so a handle to it would dangle.
        xmlNodePtr found = set->nodeTab[i];
        // Namespace nodes of the namespace axis are no DOM nodes.
        if (found && found->type != XML_NAMESPACE_DECL) nodes.emplace_back(tree_, found);
      }
    }
    list = XmlNodeList(std::move(nodes));
  }
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(context);
  return list;
}

XmlNode XmlNode::selectSingleNode(std::string_view xpath) const {
  std::optional<XmlNodeList> list = selectNodes(xpath);
  return list ? list->item(0) : XmlNode();
}

void XmlNode::discard() {
  if (!node_ || nsDecl_ || node_->type == XML_DOCUMENT_NODE || node_->type == XML_ATTRIBUTE_NODE)
    return;
  // Nodes the document made are freed with the tree unless linked: those in the subtree go now.
  if (tree_)
    std::erase_if(tree_->created, [this](xmlNodePtr made) {
      // Climbs from the made node towards the root and matches if it meets node_. This must run
      // before the free, which destroys the parent links; a pointer left in created would refer to
      // freed memory.
      for (xmlNodePtr up = made; up; up = up->parent)
        if (up == node_) return true;
      return false;
    });
  // xmlFreeNode frees the subtree but does not repair the neighbours' links, so the node is
  // unlinked first.
  xmlUnlinkNode(node_);
  xmlFreeNode(node_);
  node_ = nullptr;
}

// The checks are finished before the first link changes, so a refused call leaves the tree as it
// was.
XmlNode XmlNode::appendChild(const XmlNode& child) {
  xmlNodePtr parent = node_;
  xmlNodePtr moved = child.node_;
  if (!parent || nsDecl_ || !moved || child.nsDecl_ || !IsContainer(parent) || !IsChildKind(moved))
    return {};
  if (moved->doc != parent->doc && !(parent->type == XML_DOCUMENT_NODE &&
                                     moved->doc == reinterpret_cast<xmlDocPtr>(parent)))
    return {};
  // Moving a node below itself would close a loop in the tree. The climb starts at parent, so
  // appending a node to itself is refused as well.
  for (xmlNodePtr up = parent; up; up = up->parent)
    if (up == moved) return {};
  if (parent->type == XML_DOCUMENT_NODE) {
    if (moved->type == XML_TEXT_NODE || moved->type == XML_CDATA_SECTION_NODE ||
        moved->type == XML_ENTITY_REF_NODE)
      return {};
    if (moved->type == XML_ELEMENT_NODE) {
      xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
      // Appending the present root again is allowed and moves it behind the other top-level nodes.
      if (root && root != moved) return {};  // one document element only
    }
  }
  // This must precede the read of parent->last. With children a and b and b being moved, last
  // becomes a and b.prev is set to a; without the unlink, b would be linked to itself.
  xmlUnlinkNode(moved);
  // Linked by hand: xmlAddChild merges adjacent text nodes and frees the appended one, which
  // would leave the caller's handle dangling.
  moved->parent = parent;
  moved->prev = parent->last;
  moved->next = nullptr;
  if (parent->last)
    parent->last->next = moved;
  else
    parent->children = moved;
  parent->last = moved;
  return child;
}

// Compiles the stylesheet anew on each call. output is assigned on success alone, and error takes
// the reason from whichever step failed.
bool XmlNode::transformNode(const XmlNode& stylesheet, std::string& output, std::string* error) const {
  XslTemplate xslt = XslTemplate::Create();
  if (!xslt.setStylesheet(stylesheet, error)) return false;
  XslProcessor processor = xslt.createProcessor();
  processor.setInput(*this);
  if (!processor.transform()) {
    if (error) *error = processor.error();
    return false;
  }
  output = processor.output();
  return true;
}

// The count is read before the reset and includes this handle, so with three owners the answer is
// 2.
long XmlNode::Release() {
  long remaining = tree_ ? tree_.use_count() - 1 : 0;
  tree_.reset();
  node_ = nullptr;
  nsDecl_ = nullptr;
  return remaining;
}

XmlNode XmlNodeList::item(long index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) return {};
  return nodes_[static_cast<std::size_t>(index)];
}

// At the end it answers null without moving on, so further calls stay null until reset().
XmlNode XmlNodeList::nextNode() {
  if (next_ >= nodes_.size()) return {};
  return nodes_[next_++];
}

XmlNode XmlNodeList::getNamedItem(std::string_view name) const {
  for (const XmlNode& node : nodes_)
    if (node.nodeName() == name) return node;
  return {};
}
